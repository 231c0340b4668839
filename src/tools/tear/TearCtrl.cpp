/*
 * Drives the fold of a sheet from the pointer in two ways. TearCtrl measures the whole drag from
 * its press and adds it to the fold held at that moment, while TearStickerCtrl adds up the upward
 * part of each move. Both end in OnAngleSliderValueChanged of the base, and both leave their
 * commanded turns to its Turn, which writes `progress` and not the drag's own state.
 */
#include "tools/tear/TearCtrl.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "ui/input/GameInputManager.h"

using namespace Engine;

namespace {
bool IsZero(Vector3 v) {
    return glm::length(v) < Math::kEpsilon;
}
}  // namespace

void TearCtrl::TearTip(float fromVal, float toVal, float time) {
    // At most one rocking tween exists. It repeats without end and is not in `m_tweenList`, so the
    // press and OnDestroy have to kill it.
    m_tipTearTween.Kill();
    m_tipTearTween = Tweens::Virtual<float>(fromVal, toVal, time,
                                            Delegate<void(float)>(this, "TearTip",
                                                                  [this](float value) {
                                                                      // Kept up to date so that a press in mid-rock
                                                                      // carries on from the fold then shown.
                                                                      m_curFramePage = value;
                                                                      OnAngleSliderValueChanged(value);
                                                                  }))
                         .Repeat(-1, LoopMode::PingPong)
                         .SetOwner(this);
}

void TearCtrl::AutoTearPage(Action callback) {
    Turn(-rangeVal, rangeVal, turnTime, std::move(callback));
}

void TearCtrl::Update() {
    if (!isOperateTear) {
        return;
    }
    // The press is handled before the drag, so Drag already has this press's start point in the
    // same frame and measures no jump from an older one.
    if (Input::GetMouseButtonDown(0)) {
        m_prePos = Input::MousePosition();
        m_tipTearTween.Kill();
        m_lastFramePage = m_curFramePage;
    }
    if (Input::GetMouseButton(0)) {
        Drag();
    }
    if (Input::GetMouseButtonUp(0)) {
        m_lastFramePage = m_curFramePage;
        // Zero marks that no press is active; Drag returns on it.
        m_prePos = Vector3(0.0f);
    }
}

void TearCtrl::Drag() {
    if (IsZero(m_prePos)) {
        return;
    }
    // The whole way since the press, not since the last frame. With the default direction, 50
    // pixels to the left give 50, which is 0.5 of fold at 100 pixels per unit.
    float advance = glm::dot(m_forwardRightPage, Input::MousePosition() - m_prePos);
    float fold = advance == 0 ? m_lastFramePage : m_lastFramePage + advance / frameRatioPage;
    // Only the lower end is limited: from -1.18, a drag to the right stays at -1.18.
    m_curFramePage = std::max(fold, -rangeVal);
    OnAngleSliderValueChanged(m_curFramePage);
    if (m_curFramePage > limmitFramePage) {
        tearOverCallback();
    }
}

void TearCtrl::Describe(TypeBuilder<TearCtrl>& type) {
    type.Base<SheetFold>()
        .Field("isOperateTear", &TearCtrl::isOperateTear)
        .Field("bothEndndsPosZ", &TearCtrl::bothEndndsPosZ)
        .Field("rangeVal", &TearCtrl::rangeVal)
        .Field("frameRatioPage", &TearCtrl::frameRatioPage)
        .Field("limmitFramePage", &TearCtrl::limmitFramePage)
        .Field("sphereRadius", &TearCtrl::sphereRadius)
        .Field("m_lastFramePage", &TearCtrl::m_lastFramePage)
        .Field("m_curFramePage", &TearCtrl::m_curFramePage)
        .Method("TearTip", &TearCtrl::TearTip)
        .Method("AutoTearPage", &TearCtrl::AutoTearPage);
}

void TearStickerCtrl::BookTurnPage(Action callback) {
    // Leaves `m_liftOffVal` alone, so a later finger lift counts on from the earlier travel.
    Turn(-1, 1, turnTime, std::move(callback));
}

void TearStickerCtrl::PutDownPage(Action callback) {
    Turn(1, -1, turnTime, std::move(callback));
}

void TearStickerCtrl::Update() {
    if (pageType != EnumPageType::kSticker || !m_isLiftOff) {
        return;
    }
    // A new stroke restarts the measure here, so the gap between two strokes adds no travel.
    if (Oru::GameInputManager::IsTouchBegin()) {
        m_prePos = Oru::GameInputManager::TouchPostion();
    }
    if (Oru::GameInputManager::IsTouchMoveing()) {
        Vector3 pointer = Oru::GameInputManager::TouchPostion();
        float rise = pointer.y - m_prePos.y;
        if (rise > 0) {
            m_liftOffVal += rise;
            OnAngleSliderValueChanged(m_liftOffVal / liftOffDis);
        }
        // Follows the pointer down as well, so a fresh rise counts at once: up 50, down 30, up 30
        // gives 80 pixels, a fold of 0.4 at the default 200.
        m_prePos = pointer;
    }
}

void TearStickerCtrl::Describe(TypeBuilder<TearStickerCtrl>& type) {
    type.Base<SheetFold>()
        .Field("pageType", &TearStickerCtrl::pageType)
        .Field("m_isLiftOff", &TearStickerCtrl::m_isLiftOff)
        .Field("liftOffDis", &TearStickerCtrl::liftOffDis)
        .Method("BookTurnPage", &TearStickerCtrl::BookTurnPage)
        .Method("PutDownPage", &TearStickerCtrl::PutDownPage);
}
