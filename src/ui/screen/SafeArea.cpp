/*
 * Converts the screen's safe area from pixels to fractions, which serve as anchors for a UI
 * rectangle and as viewports for cameras. Cameras enter the manager's list through Register, which
 * fits them at once; AdjustViewports fits them again. Changing an edge flag moves no viewport by
 * itself, so AdjustViewports must run afterwards.
 */
#include "ui/screen/SafeArea.h"

#include <algorithm>

#include "engine/gui/core/RectTransform.h"
#include "engine/os/Screen.h"
#include "engine/scene/Node.h"

namespace Oru {

void SafeArea::Awake() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) {
        return;
    }
    Engine::Rect safe = Engine::Screen::safeArea();
    Engine::Vector2 screen = Engine::Screen::Size();
    // On a 1000 x 2000 screen with a safe area from (0, 100) to (1000, 1900), the anchors become
    // (0, 0.05) and (1, 0.95).
    rect->SetAnchors(safe.min() / screen, safe.max() / screen);
}

void SafeArea::Describe(Engine::TypeBuilder<SafeArea>& type) {
    type.Base<Engine::Component>();
}

}  // namespace Oru

void SafeAreaMgr::Init() {
    Engine::Node* node = Engine::Node::Create(kBackgroundCameraName, &GetNode());
    node->SetLocalPosition(Engine::Vector3(0.0f));
    node->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    node->SetLocalScale(Engine::Vector3(1.0f));
    auto* camera = node->AddComponent<Engine::Camera>();
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Engine::Color(0.0f);
    // An empty mask makes this camera clear without drawing objects, and the low depth puts it
    // ahead of cameras of higher depth. Shrunken viewports leave strips that their own cameras do
    // not clear.
    camera->cullingMask = 0;
    camera->depth = kBackgroundDepth;
}

void SafeAreaMgr::Start() {
    m_width = Engine::Screen::width();
    m_height = Engine::Screen::height();
    // Cameras registered earlier were fitted with the fields' initial size, so the real size is
    // stored first and they are fitted again.
    AdjustViewports();
}

void SafeAreaMgr::Register(Engine::Camera* camera) {
    // Keeping one entry per camera lets Unregister stop at the first match.
    if (!camera || std::find(m_cameras.begin(), m_cameras.end(), Engine::Ref<Engine::Camera>(camera)) !=
                       m_cameras.end()) {
        return;
    }
    Engine::Rect fit = GetAdjustRect();
    camera->rect = {fit.x, fit.y, fit.width, fit.height};
    m_cameras.emplace_back(camera);
}

void SafeAreaMgr::Unregister(Engine::Camera* camera) {
    if (!camera) {
        return;
    }
    auto found = std::find(m_cameras.begin(), m_cameras.end(), Engine::Ref<Engine::Camera>(camera));
    if (found != m_cameras.end()) {
        m_cameras.erase(found);
    }
}

void SafeAreaMgr::AdjustViewports() {
    Engine::Rect fit = GetAdjustRect();
    // Empty references must go before the loop dereferences the rest.
    std::erase_if(m_cameras, [](const Engine::Ref<Engine::Camera>& camera) { return !camera; });
    for (const auto& camera : m_cameras) {
        camera->rect = {fit.x, fit.y, fit.width, fit.height};
    }
}

Engine::Rect SafeAreaMgr::GetAdjustRect() const {
    // Viewports, like the safe area, count from the screen's lower edge: the
    // bottom flag raises the viewport's lower edge to the safe area's, the
    // top flag lowers its upper edge to the safe area's top. Measuring the
    // edges from the top instead, as a top-left origin would, mirrors them:
    // the bottom flag alone would then push the viewport past the top edge.
    Engine::Rect safe = Engine::Screen::safeArea();
    float bottom = isBottomEnable ? safe.y / m_height : 0.0f;
    float top = isTopEnable ? (safe.y + safe.height) / m_height : 1.0f;
    // With height 2000 and a safe area from 100 to 1900, both flags give (0, 0.05, 1, 0.9) and no
    // flag gives the full screen. Insets at the sides are ignored.
    return {0, bottom, 1, top - bottom};
}

void SafeAreaMgr::Describe(Engine::TypeBuilder<SafeAreaMgr>& type) {
    type.Base<Engine::Component>()
        .Field("isTopEnable", &SafeAreaMgr::isTopEnable)
        .Field("isBottomEnable", &SafeAreaMgr::isBottomEnable)
        .Method("Register", &SafeAreaMgr::Register)
        .Method("Unregister", &SafeAreaMgr::Unregister)
        .Method("AdjustViewports", &SafeAreaMgr::AdjustViewports);
}

void SafeAreaCamera::Start() {
    m_camera = GetComponent<Engine::Camera>();
    if (m_camera && SafeAreaMgr::Instance()) {
        SafeAreaMgr::Instance()->Register(m_camera.Get());
    }
}

void SafeAreaCamera::OnDestroy() {
    // If the camera was destroyed first, its empty entry stays listed until the next
    // AdjustViewports.
    if (m_camera && SafeAreaMgr::Instance()) {
        SafeAreaMgr::Instance()->Unregister(m_camera.Get());
    }
}

void SafeAreaCamera::Describe(Engine::TypeBuilder<SafeAreaCamera>& type) {
    type.Base<Engine::Component>();
}
