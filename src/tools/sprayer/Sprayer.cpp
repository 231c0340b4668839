/*
 * Drives a spray nozzle or blower from the pointer. Update switches emission and the sound and
 * moves the node, while the finger handlers, subscribed only while enabled, shift the paint input
 * to the nozzle's own paint point. The two paths meet in the effect's emission flag, which decides
 * whether paint is redirected.
 */
#include "tools/sprayer/Sprayer.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "ui/input/GameInputManager.h"
#include "ui/sound/SoundMgr.h"

using namespace Engine;

void Sprayer::Awake() {
    // Overrides the effect's initial setting, so nothing sprays before the first press.
    SetEmission(false);
}

void Sprayer::OnEnable() {
    PaintInput::AddFingerDown(PaintInput::FingerHandler(this, &Sprayer::AimPaint));
    PaintInput::AddFingerUpdate(PaintInput::FingerHandler(this, &Sprayer::AimPaint));
}

void Sprayer::OnDisable() {
    // Update does not see a release while disabled, so emission is cut here.
    SetEmission(false);
    PaintInput::RemoveFingerDown(PaintInput::FingerHandler(this, &Sprayer::AimPaint));
    PaintInput::RemoveFingerUpdate(PaintInput::FingerHandler(this, &Sprayer::AimPaint));
}

void Sprayer::SetEmission(bool on) {
    if (m_effect) {
        m_effect->emissionEnabled = on;
    }
}

std::string Sprayer::SoundName() const {
    return node()->Name() == kBlowerName ? kBlowerSound : kSpraySound;
}

void Sprayer::Update() {
    bool overUi = Oru::GameInputManager::IsTouchedUI();
    if (Input::GetMouseButtonDown(0) && !overUi) {
        SetEmission(true);
        SoundMgr::Instance()->PlayAudio(SoundName(), 1, true);
    }
    if (Input::GetMouseButton(0) && !overUi) {
        if (Camera* camera = Camera::main()) {
            // The pointer has no depth of its own, so the nozzle's current one is reused and it
            // keeps its depth from the camera.
            float depth = camera->WorldToScreenPoint(node()->Position()).z;
            Vector3 pointer = Input::MousePosition();
            node()->SetPosition(camera->ScreenToWorldPoint({pointer.x, pointer.y, depth}));
        }
    }
    // A release over a button still stops the spray.
    if (Input::GetMouseButtonUp(0)) {
        SetEmission(false);
        SoundMgr::Instance()->StopAudio(SoundName());
    }
}

void Sprayer::AimPaint(PaintFinger& finger) {
    Camera* camera = Camera::main();
    // When not spraying, the finger keeps its real position.
    if (m_paintFinger && IsSpraying() && camera) {
        finger.screenPosition = Vector2(camera->WorldToScreenPoint(m_paintFinger->Position()));
    }
}

void Sprayer::Describe(TypeBuilder<Sprayer>& type) {
    type.Base<Component>()
        .Field("m_effect", &Sprayer::m_effect)
        .Field("m_paintFinger", &Sprayer::m_paintFinger)
        .Property("isSpraying", &Sprayer::IsSpraying);
}
