/*
 * Wires a model scene's camera to a raw image through a render texture made in Start, then turns
 * the model from pointer input. Start checks what it needs in order and stops at the first missing
 * piece, so a failed check leaves the later steps, event hooks included, undone. OnDown and OnUp
 * only record the press in m_Click and m_LastX; FixedUpdate reads both and builds up the angle in
 * mX.
 */
#include "ui/avatar/AvatarRenderTextureScript.h"

#include <algorithm>

#include "core/log/Console.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/graphics/RawImage.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/scene/Required.h"
#include "engine/scene/Time.h"
#include "ui/input/EventTriggerListener.h"

using namespace Engine;

namespace {

constexpr const char* kCameraName = "RenderTextureCamera";
constexpr const char* kContainerName = "Container";

}  // namespace

void AvatarRenderTextureScript::Start() {
    m_texture = GetNode().GetComponent<RawImage>();
    if (!m_texture) {
        Oru::Console::Error("脚本需要挂在RawImage组件下面！！！");
        return;
    }
    if (!AvatarRenderGO) {
        Oru::Console::Error("需要投影的场景为空！！！");
        return;
    }
    Node* cameraNode = AvatarRenderGO->FindChild(kCameraName);
    m_camera = cameraNode ? cameraNode->GetComponent<Camera>() : nullptr;
    if (!m_camera) {
        Oru::Console::Error("投影的场景里找不到相机,相机对象必须命名位[RenderTextureCamera]");
        return;
    }
    Rect rect = RequireComponent<RectTransform>(m_texture->GetNode()).rect();
    // Each term is cut to whole pixels on its own: 201.6 x 100 gives 251 x 150.
    int margin = static_cast<int>(rect.width * kMargin);
    m_renderTexture = std::make_shared<RenderTexture>(static_cast<int>(rect.width) + margin,
                                                      static_cast<int>(rect.height) + margin, kDepthBits);
    m_camera->targetTexture = m_renderTexture;
    m_texture->texture = m_renderTexture;
    if (ModelGO && !MountModel()) {
        return;
    }
    // The handlers are hooked only here, so ClickCallBack, CanRotModel and ModelGO must be set
    // before Start runs.
    EventTriggerListener* listener = EventTriggerListener::Get(&GetNode());
    if (ClickCallBack) {
        listener->onClick += {this, &AvatarRenderTextureScript::OnClick};
    }
    if (CanRotModel && ModelGO) {
        listener->onDown += {this, &AvatarRenderTextureScript::OnDown};
        listener->onUp += {this, &AvatarRenderTextureScript::OnUp};
    }
}

bool AvatarRenderTextureScript::MountModel() {
    Node* container = AvatarRenderGO ? AvatarRenderGO->FindChild(kContainerName) : nullptr;
    if (!container) {
        Oru::Console::Error("找不到模型挂载的节点,相机对象必须命名位[Container]");
        return false;
    }
    ModelGO->SetParent(container);
    // Clears whatever placement the model came with. While CanRotModel is on, the next FixedUpdate
    // replaces this rotation with the angle in mX.
    ModelGO->SetLocalPlacement(Vector3(0.0f), Math::kIdentity, Vector3(1.0f));
    return true;
}

void AvatarRenderTextureScript::ResetModle(Node* go) {
    if (ModelGO) {
        Destroy(ModelGO.Get());
    }
    // mX is left alone, so a new model takes over the angle the old one was turned to.
    ModelGO = go;
    if (ModelGO) {
        MountModel();
    }
}

void AvatarRenderTextureScript::Dispose() {
    m_renderTexture.reset();
    if (AvatarRenderGO) {
        Destroy(AvatarRenderGO.Get());
    }
    AvatarRenderGO = nullptr;
    Destroy(this);
}

void AvatarRenderTextureScript::OnClick(Node*) {
    // The model is looked up at click time, so after ResetModle the callback gets the new one.
    ClickCallBack(ModelGO ? ModelGO.Get() : &GetNode());
}

void AvatarRenderTextureScript::OnDown(Node*) {
    m_Click = true;
    // The first step after a press measures from here, so earlier pointer movement adds no turn.
    m_LastX = Input::MousePosition().x;
}

void AvatarRenderTextureScript::OnUp(Node*) {
    m_Click = false;
}

void AvatarRenderTextureScript::FixedUpdate() {
    if (!CanRotModel || !ModelGO) {
        return;
    }
    float change = 0;
    if (Input::TouchCount() == 1 && m_Click) {
        float x = Input::MousePosition().x;
        change = x - m_LastX;
        m_LastX = x;
    }
    // Travel beyond the limit is dropped, not carried over, because m_LastX has already moved on.
    // A jump of 80 pixels counts as 50.
    change = std::clamp(change, -kMaxStepPixels, kMaxStepPixels);
    // With SpeedX at -30 and a fixed step of 0.02 s, a drag of 10 pixels to the right adds -6
    // degrees, taking mX from 180 to 174.
    mX += change * SpeedX * Time::FixedDeltaTime();
    ModelGO->SetRotation(Math::AngleAxis(mX, Math::kUp));
}

void AvatarRenderTextureScript::Describe(TypeBuilder<AvatarRenderTextureScript>& type) {
    type.Base<Component>()
        .Field("AvatarRenderGO", &AvatarRenderTextureScript::AvatarRenderGO)
        .Field("ModelGO", &AvatarRenderTextureScript::ModelGO)
        .Field("ClickCallBack", &AvatarRenderTextureScript::ClickCallBack)
        .Field("CanRotModel", &AvatarRenderTextureScript::CanRotModel)
        .Field("mX", &AvatarRenderTextureScript::mX)
        .Field("SpeedX", &AvatarRenderTextureScript::SpeedX)
        .Method("ResetModle", &AvatarRenderTextureScript::ResetModle)
        .Method("Dispose", &AvatarRenderTextureScript::Dispose);
}
