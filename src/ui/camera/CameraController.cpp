/*
 * Turns two-finger touches into a zoom or an orbit of the main camera. Each frame Update resets
 * the operating flag, finds a target and passes the touches to Analyse, which picks DoScale,
 * DoMove or neither from the angle between the two finger movements. The orbit works through two
 * helper nodes made in Awake, posTarget and its child posCamera. Debug text gathers in sb during
 * Update and is logged once in LateUpdate.
 */
#include "ui/camera/CameraController.h"

#include "core/log/Console.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

using Engine::Input;
using Engine::Vector2;
using Engine::Vector3;

namespace CameraCtrl {
namespace {

constexpr float kApartDegrees = 120;
constexpr float kTogetherDegrees = 60;

float AngleBetween(Vector2 a, Vector2 b) {
    return Engine::Math::Angle(Vector3(a, 0.0f), Vector3(b, 0.0f));
}

}  // namespace

void CameraController::SetEnable(bool enable) {
    // A repeated call must stop here: a second switch-on would save the already enabled
    // multi-touch state over the one to be restored.
    if (enable == s_isEnable) {
        return;
    }
    s_isEnable = enable;
    if (enable) {
        multiTouchEnableBak = Input::MultiTouchEnabled();
        Input::SetMultiTouchEnabled(true);
        if (!s_inst) {
            Engine::Node::Create("CameraController")->AddComponent<CameraController>();
        }
    } else if (s_inst) {
        Input::SetMultiTouchEnabled(multiTouchEnableBak);
    }
}

void CameraController::Awake() {
    // A second instance removes its whole node and leaves s_inst pointing at the first.
    if (s_inst && s_inst.Get() != this) {
        Engine::Destroy(&GetNode());
        return;
    }
    s_inst = this;
    Engine::DontDestroyOnLoad(&GetNode());
    Engine::Node* target = Engine::Node::Create("target", &GetNode());
    posTarget = target;
    // Being a child of posTarget, this node is carried along when DoMove turns its parent.
    posCamera = Engine::Node::Create("posCamera", target);
}

Engine::Camera* CameraController::mainCamera() {
    if (!m_mainCamera) {
        SetMainCamera(Engine::Camera::main());
    }
    return m_mainCamera.Get();
}

void CameraController::SetMainCamera(Engine::Camera* camera) {
    m_mainCamera = camera;
    m_mainCameraTrans = camera ? &camera->GetNode() : nullptr;
}

Engine::Node* CameraController::mainCameraTrans() {
    // mainCamera() runs first because it may refresh m_mainCameraTrans along with the camera.
    return mainCamera() ? m_mainCameraTrans.Get() : nullptr;
}

template <class... Parts>
void CameraController::Trace(const Parts&... parts) {
    if (DebugLog) {
        ((sb << parts), ...);
        sb << '\n';
    }
}

void CameraController::Update() {
    if (!s_isEnable) {
        return;
    }
    s_isOperating = false;
    m_traced = Input::TouchCount() >= 2;
    if (!m_traced) {
        return;
    }
    if (DebugLog) {
        sb.str("");
    }
    Trace("Input.touchCount: ", Input::TouchCount());
    if (FindTarget()) {
        s_isOperating = true;
        Analyse();
    } else {
        Trace("没有找到目标");
    }
}

void CameraController::LateUpdate() {
    if (s_isEnable && m_traced && DebugLog) {
        message = sb.str();
        Oru::Console::Info(message);
    }
}

bool CameraController::FindTarget() {
    // A target is kept while it lives, even when the camera no longer faces it. A new ray is cast
    // only once it is gone or being destroyed.
    if (currTargetCollider && !currTargetCollider->GetNode().IsDestroying()) {
        return true;
    }
    currTargetCollider = nullptr;
    // Dropping the cached camera makes the next call look up the current main camera, so the ray
    // starts from that one.
    SetMainCamera(nullptr);
    Engine::Camera* camera = mainCamera();
    if (!camera) {
        return false;
    }
    Engine::Node& eye = camera->GetNode();
    if (auto hit = Engine::Physics::Raycast(eye.Position(), eye.Forward())) {
        currTargetCollider = hit->collider;
    }
    return static_cast<bool>(currTargetCollider);
}

void CameraController::Analyse() {
    const Engine::Touch& first = Input::GetTouch(0);
    const Engine::Touch& second = Input::GetTouch(1);
    Vector2 d1 = first.deltaPosition;
    Vector2 d2 = second.deltaPosition;
    float angle = AngleBetween(d1, d2);
    Trace("DeltaPositions : ", d1.x, ",", d1.y, "  ", d2.x, ",", d2.y);
    Trace("Angle : ", angle);
    if (angle > kApartDegrees) {
        // Compares the first finger's movement with the direction to the second finger. If the
        // first is on the left and moves (-10, 0) while the second moves (10, 0), both angles are
        // 180, so the fingers are parting and DoScale gets 20. Angles from 60 to 120 count as no
        // gesture.
        float towards = AngleBetween(d1, second.position - first.position);
        float amount = glm::length(d1) + glm::length(d2);
        if (towards > kApartDegrees) {
            DoScale(amount);
        } else if (towards < kTogetherDegrees) {
            DoScale(-amount);
        }
    } else if (angle < kTogetherDegrees) {
        DoMove(d1 + d2);
    }
}

void CameraController::DoScale(float deltaScale) {
    Trace("doScale : ", deltaScale);
    Engine::Camera* camera = mainCamera();
    if (!camera) {
        return;
    }
    float dpi = Engine::Screen::dpi() > 0 ? Engine::Screen::dpi() : kFallbackDpi;
    // Dividing by the dpi ties the zoom to finger travel on the glass, not to pixels. An amount of
    // 20 at 160 dpi gives 20 * 10 / 160 = 1.25, taken off the field of view or the orthographic
    // size, so parting fingers zoom in.
    float change = deltaScale * scaleRate / dpi;
    if (camera->orthographic) {
        camera->orthographicSize -= change;
        return;
    }
    camera->fieldOfView -= change;
    fieldOfView_cam = camera->fieldOfView;
    OnCameraChanged(camera);
}

void CameraController::DoMove(Vector2 deltaDir) {
    Trace("doMove : ", deltaDir.x, ",", deltaDir.y);
    // Needs the target that FindTarget has just confirmed. The parent is placed and turned before
    // posCamera takes the camera's pose, since moving the parent afterwards would drag the child
    // away from it.
    posTarget->SetPosition(currTargetCollider->GetBounds().center);
    Engine::Camera* camera = mainCamera();
    if (!camera) {
        return;
    }
    Engine::Node& eye = camera->GetNode();
    posTarget->SetRotation(eye.Rotation());
    posCamera->SetPosition(eye.Position());
    posCamera->SetRotation(eye.Rotation());
    // Turning the parent swings posCamera around the target's centre at an unchanged distance. Two
    // fingers each moving 10 pixels sideways give a sum of 20, hence 4 degrees.
    posTarget->Rotate(Vector3(deltaDir.y * -moveRate, deltaDir.x * moveRate, 0));
    eye.SetPosition(posCamera->Position());
    eye.SetRotation(posCamera->Rotation());
    OnCameraChanged(camera);
}

void CameraController::Describe(Engine::TypeBuilder<CameraController>& type) {
    type.Base<Engine::Component>()
        .Field("currTargetCollider", &CameraController::currTargetCollider)
        .Field("posTarget", &CameraController::posTarget)
        .Field("posCamera", &CameraController::posCamera);
}

}  // namespace CameraCtrl
