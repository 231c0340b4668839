/*
 * Offers the level's shared services: tutorial hints that return after idle time, one tracked
 * sound, vibrations, and the key and advert callbacks. Tutorial, sound and vibration state is
 * static, so those calls need no instance, while the key callback belongs to the instance. A hint
 * moves from shown to waiting in HideTutorial and back to shown in UpdateTutorial, which Update
 * runs each frame. Gesture events feed the same path: they hide the zoom hint and restart its
 * wait.
 */
#include "level/service/LvMgr.h"

#include <array>
#include <memory>

#include "core/events/EventBuses.h"
#include "core/scene/SceneNodeExtention.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"
#include "engine/scene/Time.h"
#include "platform/haptics/ShakeMgr.h"
#include "ui/sound/SoundMgr.h"

namespace Oru {

namespace {

constexpr float kFullVolume = 1;

/// This platform has no typed haptic engine; each kind is a short vibration of
/// its own length, in the vibrator's units of 10 ms.
constexpr std::array<float, 7> kShakeLengths = {
    0.004f,   // success
    0.006f,   // failure
    0.001f,   // selection
    0.005f,   // warning
    0.0015f,  // light impact
    0.0025f,  // medium impact
    0.004f,   // heavy impact
};

// Hint and tip events carry their enum value as decimal text, so 3 is sent as "3".
std::string Number(int value) {
    return std::to_string(value);
}

Engine::GestureKind KindOf(const Engine::Value& payload) {
    return Engine::RequireRecord<Engine::GestureRecord>(payload)->kind;
}

}  // namespace

void LvMgr::Init() {
    SingletonCompBehavior<LvMgr>::Init();
    if (photoCamera) {
        SceneNodeExtention::CustomSetActive(&photoCamera->GetNode(), false);
    }
}

void LvMgr::Start() {
    // The static UpdateTutorial cannot read the instance's field, so the value is copied once
    // here; later changes to the field are not followed.
    s_listenTutorialInterval = tutorialReshowInterval;
}

void LvMgr::OnEnable() {
    CrossCtxEvtManager::AddEvtListener("FingersDrag", ObjEvtListener(this, &LvMgr::OnFingerDrag));
    CrossCtxEvtManager::AddEvtListener("FingersPinch", ObjEvtListener(this, &LvMgr::OnFingersPinch));
    CrossCtxEvtManager::AddEvtListener("FingersTwist", ObjEvtListener(this, &LvMgr::OnFingersTwist));
    CrossCtxEvtManager::AddEvtListener(kGetKeyFinishEvent, ObjEvtListener(this, &LvMgr::OnGetKeyFinish));
}

void LvMgr::OnDisable() {
    CrossCtxEvtManager::RemoveEvtListener("FingersDrag", ObjEvtListener(this, &LvMgr::OnFingerDrag));
    CrossCtxEvtManager::RemoveEvtListener("FingersPinch", ObjEvtListener(this, &LvMgr::OnFingersPinch));
    CrossCtxEvtManager::RemoveEvtListener("FingersTwist", ObjEvtListener(this, &LvMgr::OnFingersTwist));
    CrossCtxEvtManager::RemoveEvtListener(kGetKeyFinishEvent, ObjEvtListener(this, &LvMgr::OnGetKeyFinish));
}

void LvMgr::Update() {
    UpdateTutorial();
}

void LvMgr::ShowTutorial(TutorialType tutorialType, bool isNeedRefresh) {
    // A hint that is waiting to return is not shown early unless a refresh is asked for.
    if (tutorialType == s_listenTutorialType && !isNeedRefresh) {
        return;  // waiting for its idle re-show
    }
    s_showTutorialType = tutorialType;
    s_listenTutorialType = TutorialType::kNone;
    CrossCtxEvtManager::PubEvt(kShowTutorialEvent, Number(static_cast<int>(tutorialType)));
}

// Hiding the current hint with isNeedListen starts its idle wait. s_showTutorialType is kept
// meanwhile, so another hide of the same hint matches again and restarts the wait. Any other call
// cancels the wait, even one that names a different hint. The hide event is published in each
// case.
void LvMgr::HideTutorial(TutorialType tutorialType, bool isNeedListen, TipType tipType) {
    if (tutorialType == s_showTutorialType && isNeedListen) {
        s_listenTutorialType = tutorialType;
        s_listenTipType = tipType;
        s_listenTutorialTime = Engine::Time::GameTime();
    } else {
        if (tutorialType == s_showTutorialType) {
            s_showTutorialType = TutorialType::kNone;
        }
        s_listenTutorialType = TutorialType::kNone;
    }
    CrossCtxEvtManager::PubEvt(kHideTutorialEvent, Number(static_cast<int>(tutorialType)));
}

void LvMgr::UpdateTutorial() {
    if (s_listenTutorialType == TutorialType::kNone) {
        return;
    }
    const double now = Engine::Time::GameTime();
    // A held press counts as activity and pushes the wait back. With an interval of 5, a hint
    // hidden at 10 and a press held until 12 bring the hint back at 17.
    if (Engine::Input::GetMouseButton(0)) {
        s_listenTutorialTime = now;
        return;
    }
    if (now - s_listenTutorialTime < s_listenTutorialInterval) {
        return;
    }
    // The refresh flag is required, since this type is the one being waited for and would
    // otherwise be turned away. The call also ends the wait, so one hide leads to one return.
    ShowTutorial(s_listenTutorialType, true);
    if (s_listenTipType != TipType::kNone) {
        CrossCtxEvtManager::PubEvt(kShowTipEvent, Number(static_cast<int>(s_listenTipType)));
    }
}

// s_audio holds the name last started, not proof that it is still playing. An empty name stops
// that sound; repeating the same name does nothing unless forced. Starting another name replaces
// the record without stopping the earlier sound here.
void LvMgr::PlaySound(const std::string& audio, bool loop, bool force) {
    if (audio.empty()) {
        StopSound(s_audio);
        s_audio.clear();
        return;
    }
    if (audio == s_audio && !force) {
        return;
    }
    s_audio = audio;
    SoundMgr::Instance()->PlayAudio(audio, kFullVolume, loop);
}

void LvMgr::StopSound(const std::string& audio) {
    if (audio.empty() || audio != s_audio) {
        return;
    }
    // Must come before the clear: PlaySound passes s_audio itself by reference, so clearing first
    // would hand over an empty name.
    SoundMgr::Instance()->StopAudio(audio);
    s_audio.clear();
}

// Gives one vibration per change of flag: two calls in a row with flag 3 shake once unless the
// second is forced. The flag is recorded even if the type turns out to be invalid.
void LvMgr::DoVantrelShake(int flag, int type, bool force) {
    if (flag == s_lastShakeFlag && !force) {
        return;
    }
    s_lastShakeFlag = flag;
    VantrelShake(type);
}

void LvMgr::VantrelShake(int type) {
    // The type is an index into kShakeLengths; values outside 0 to 6 are ignored.
    if (type < 0 || type >= static_cast<int>(kShakeLengths.size())) {
        return;
    }
    ShakeMgr::Instance()->SetShake(kShakeLengths[type], 0);
}

void LvMgr::ShowGetKey(Engine::Action callback) {
    // Stored before the event goes out, so a listener that answers at once finds it. A second call
    // replaces the action still waiting.
    m_onKeyFinish = std::move(callback);
    CrossCtxEvtManager::PubEvt(kGetKeyEvent, Engine::Value());
}

// Uses neither the location nor the show flag. The callback runs before this returns, so callers
// must be ready to continue within the call.
void LvMgr::ShowInterstitialAd(const std::string& /*location*/, bool /*show*/,
                               const Engine::Action& callback) {
    if (callback) {
        callback();
    }
}

void LvMgr::OnGetKeyFinish(const Engine::Value& /*payload*/) {
    if (m_onKeyFinish) {
        m_onKeyFinish();
    }
}

void LvMgr::OnFingerDrag(const Engine::Value& payload) {
    if (KindOf(payload) == Engine::GestureKind::Drag) {
        HideTutorial(TutorialType::kPinchZoom, true, TipType::kNone);
    }
}

void LvMgr::OnFingersPinch(const Engine::Value& payload) {
    Engine::GestureKind kind = KindOf(payload);
    // Each pinch step hides the zoom hint and restarts its wait.
    if (kind == Engine::GestureKind::PinchIn || kind == Engine::GestureKind::PinchOut) {
        HideTutorial(TutorialType::kPinchZoom, true, TipType::kNone);
    } else if (kind == Engine::GestureKind::PinchEnd) {
        // The empty name stops whatever sound is current when the fingers lift.
        PlaySound("", false, false);
    }
}

void LvMgr::OnFingersTwist(const Engine::Value& payload) {
    Engine::GestureKind kind = KindOf(payload);
    // A twist counts as having learned the zoom hint too.
    if (kind == Engine::GestureKind::Twist) {
        HideTutorial(TutorialType::kPinchZoom, true, TipType::kNone);
    } else if (kind == Engine::GestureKind::TwistEnd) {
        PlaySound("", false, false);
    }
}

void LvMgr::Describe(Engine::TypeBuilder<LvMgr>& type) {
    type.Base<Engine::Component>()
        .Field("tutorialReshowInterval", &LvMgr::tutorialReshowInterval)
        .Field("photoCamera", &LvMgr::photoCamera)
        .Static("Instance", &LvMgr::Instance)
        .Static("ShowTutorial", &LvMgr::ShowTutorial)
        .Static("HideTutorial", &LvMgr::HideTutorial)
        .Static("UpdateTutorial", &LvMgr::UpdateTutorial)
        .Static("PlaySound", &LvMgr::PlaySound)
        .Static("StopSound", &LvMgr::StopSound)
        .Static("DoVantrelShake", &LvMgr::DoVantrelShake)
        .Static("VantrelShake", &LvMgr::VantrelShake)
        .Static("SelectFlowVantrelShake", &LvMgr::SelectFlowVantrelShake)
        .Static("OpenBoxVantrelShake", &LvMgr::OpenBoxVantrelShake)
        .Static("UndoVantrelShake", &LvMgr::UndoVantrelShake)
        .Method("ShowGetKey", &LvMgr::ShowGetKey)
        .Method("ShowInterstitialAd", &LvMgr::ShowInterstitialAd);
}

}  // namespace Oru
