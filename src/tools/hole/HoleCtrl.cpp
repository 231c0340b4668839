/*
 * Runs the punching as a chain of callbacks: the end of the page lift raises the holes and calls
 * MakeHole, and each tap ends in Punched, which advances `m_index` and calls MakeHole again. Two
 * flags gate the tap: `m_isCanHole`, set by the first FinishStep, and `m_isMayDown`, set when the
 * puncher arrives and cleared by the punch. The choice of shape comes in separately through
 * HoleSelectCallback. Once `m_index` reaches the number of holes, MakeHole hands over to
 * ReturnHome and the closing callbacks.
 */
#include "tools/hole/HoleCtrl.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/events/EventBuses.h"
#include "core/log/Log.h"
#include "core/scene/AniWrapper.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "level/book/BookAniCtrl.h"
#include "level/director/StepLevel01.h"
#include "level/service/LvMgr.h"
#include "tools/ToolKit.h"
#include "tools/hole/HoleTrigger.h"
#include "ui/input/GameInputManager.h"

using Engine::Vector3;
using Oru::CrossCtxEvtManager;
using Oru::GameInputManager;
using Oru::LvMgr;
using Tutorial = Oru::BaseStep::EnumTutorialType;
using Tip = Oru::BaseStep::EnumTipType;

namespace {

constexpr const char* kPunchSound = "stapler";
constexpr int kPunchHaptic = 801;
/// How far a binding hole lies above the highest thing on the merged page.
constexpr float kHoleClearance = 0.0004f;

}  // namespace

void HoleInfo::Describe(Engine::TypeBuilder<HoleInfo>& type) {
    type.Constructor().Field("holeName", &HoleInfo::holeName).Field("puncherName", &HoleInfo::puncherName);
}

int HoleCtrl::HoleCount() const {
    return static_cast<int>(bookAniCtrl->holeTranList.size());
}

// The callers use the node without a null test, so the entry at `index` must refer to an existing
// node.
Engine::Node* HoleCtrl::Hole(int index) const {
    return bookAniCtrl->holeTranList.at(index).Get();
}

void HoleCtrl::OnEnable() {
    CrossCtxEvtManager::AddEvtListener(kShapeShowEvent, {this, &HoleCtrl::HoleSelectCallback});
    CrossCtxEvtManager::AddEvtListener(ToolKit::kFinishStepEvent, {this, &HoleCtrl::FinishStep});
    m_index = 0;
    // Read before Start first moves the puncher; ReturnHome later brings it back to this x.
    m_initPos = puncher->Position();
    // Both listeners are in place before these events go out, so an answer sent straight back
    // finds them.
    CrossCtxEvtManager::PubEvt(ToolKit::kFinishBtnStatesEvent, true);
    CrossCtxEvtManager::PubEvt(kShapeEvent, true);
}

void HoleCtrl::OnDisable() {
    CrossCtxEvtManager::RemoveEvtListener(kShapeShowEvent, {this, &HoleCtrl::HoleSelectCallback});
    CrossCtxEvtManager::RemoveEvtListener(ToolKit::kFinishStepEvent, {this, &HoleCtrl::FinishStep});
}

// Stops the lift, travel and return tweens, whose completions call back into this component.
void HoleCtrl::OnDestroy() {
    ToolKit::KillTweens(m_tweenList);
}

// Lines the puncher up with the first hole in y and z but keeps its starting x, so that the
// approach runs along x. Needs at least one hole in the list.
void HoleCtrl::Start() {
    Vector3 first = Hole(0)->Position();
    puncher->SetPosition({m_initPos.x, first.y, first.z});
    CrossCtxEvtManager::PubEvt(kBarShowEvent, "0/" + std::to_string(HoleCount()));
    LiftPage();
}

void HoleCtrl::LiftPage() {
    Engine::Node& page = *bookPage;
    Engine::Tween lift = Engine::Tweens::MoveY(page, page.Position().y + moveY, moveTime)
                             .SetEasing(Engine::Ease::Linear)
                             .OnComplete({this, "lifted", [this] {
                                              // The holes are raised first because MakeHole takes
                                              // the puncher's target from the hole's position.
                                              RaiseHoles();
                                              MakeHole();
                                          }});
    m_tweenList.push_back(lift);
    Oru::StepLevel01* director = stepLevel.Get();
    if (Engine::Node* merged = director ? director->runTimeMeshCombiner.Get() : nullptr) {
        Engine::Tweens::LocalMoveY(*merged, 0, moveTime);
    }
}

// Finds the top of the merged page in world space and moves up each hole whose lowest rendered
// point lies under that top plus the clearance. With the top at 1.2000 the floor is 1.2004: a hole
// reaching down to 1.1990 rises by 0.0014, one at 1.2010 stays. Without an active merged page, a
// renderer or bounds, the holes keep their places.
void HoleCtrl::RaiseHoles() {
    Oru::StepLevel01* director = stepLevel.Get();
    Engine::Node* merged = director ? director->runTimeMeshCombiner.Get() : nullptr;
    auto* renderer =
        merged && merged->ActiveInHierarchy() ? merged->GetComponent<Engine::MeshRenderer>() : nullptr;
    if (!renderer) {
        return;
    }
    // Where the lift takes the merged page, should its tween not have run its last frame yet.
    Vector3 local = merged->LocalPosition();
    merged->SetLocalPosition({local.x, 0, local.z});
    std::optional<Engine::Bounds> page = renderer->WorldBounds();
    if (!page) {
        return;
    }
    const float floor = page->Max().y + kHoleClearance;
    for (int i = 0; i < HoleCount(); ++i) {
        Engine::Node* hole = Hole(i);
        // A hole whose shapes give no bounds keeps this infinity, fails the test against the floor
        // and is not moved.
        float lowest = std::numeric_limits<float>::infinity();
        for (Engine::MeshRenderer* shape : hole->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            if (std::optional<Engine::Bounds> bounds = shape->WorldBounds()) {
                lowest = std::min(lowest, bounds->Min().y);
            }
        }
        if (lowest < floor) {
            hole->SetPosition(hole->Position() + Vector3(0, floor - lowest, 0));
        }
    }
}

// Applies a new choice to the outlines at once, while the puncher models wait for FinishStep. A
// payload that is not a HoleInfo throws before anything has changed.
void HoleCtrl::HoleSelectCallback(const Engine::Value& payload) {
    auto info = payload.AsRecord<HoleInfo>();
    if (!info) {
        throw Engine::BadValueCast("\"HoleShapeShow\" wants a HoleInfo");
    }
    // Holds the node name of the puncher model, not the shape: OnRefreshSelectHole compares it
    // with the models' names.
    m_holeName = info->puncherName;
    for (const Engine::Ref<Engine::Node>& hole : bookAniCtrl->holeTranList) {
        if (HoleTrigger* trigger = hole ? hole->GetComponent<HoleTrigger>() : nullptr) {
            trigger->SelectHole(info->holeName);
        }
    }
    // Hidden models are searched too, as the chosen one may not be shown yet. If no name matches,
    // the previous wrapper stays.
    for (const Engine::Ref<Engine::Node>& model : pincherList) {
        if (Engine::Node* node = model.Get(); node && node->Name() == info->puncherName) {
            m_aniWrapper = node->GetComponent<AniWrapper>();
        }
    }
}

// Only the first confirmation unlocks tapping and shows the tutorial; later ones bring the shown
// model in line with the latest choice.
void HoleCtrl::FinishStep(const Engine::Value&) {
    if (!m_isCanHole) {
        m_isCanHole = true;
        LvMgr::ShowTutorial(Tutorial::kTapPunch, false);
    }
    OnRefreshSelectHole();
    CrossCtxEvtManager::PubEvt(ToolKit::kCutToolEvent, false);
}

void HoleCtrl::OnRefreshSelectHole() {
    for (const Engine::Ref<Engine::Node>& model : pincherList) {
        if (Engine::Node* node = model.Get()) {
            node->SetActive(node->Name() == m_holeName);
        }
    }
}

void HoleCtrl::PlayEmojiFx(const std::string& name, Vector3 position) {
    ToolKit::PlayEmojiFx(name, position);
}

void HoleCtrl::MakeHole() {
    const int count = HoleCount();
    if (m_index >= count) {
        ReturnHome();
        return;
    }
    Engine::Node& tool = *puncher;
    Vector3 hole = Hole(m_index)->Position();
    Engine::Tween move;
    if (m_index == 0) {
        // RaiseHoles may have lifted the hole since Start lined the puncher up, so y and z are set
        // again. A hole at x 0.10 makes the puncher stop at 0.12.
        tool.SetPosition({m_initPos.x, hole.y, hole.z});
        move = Engine::Tweens::MoveX(tool, hole.x + kHoleOffsetX, moveToHoleTime);
    } else {
        move = Engine::Tweens::Move(tool, hole + Vector3(kHoleOffsetX, 0, 0), moveToHoleTime);
    }
    move.SetEasing(Engine::Ease::Linear).OnComplete({this, "ready", [this] { m_isMayDown = true; }});
    m_tweenList.push_back(move);
}

// `m_isMayDown` stays false after the last punch, so a tap on the way home does not reach Punch
// with an `m_index` past the last hole.
void HoleCtrl::ReturnHome() {
    LvMgr::HideTutorial(Tutorial::kTapPunch, false, Tip::kNone);
    m_tweenList.push_back(Engine::Tweens::MoveX(*puncher, m_initPos.x, moveToHoleTime)
                              .SetEasing(Engine::Ease::Linear)
                              .OnComplete({this, &HoleCtrl::Returned}));
}

// The key reward is passed on as a callback, so it waits for the advert hook to report back.
void HoleCtrl::Returned() {
    Log::KT("=====打孔结束插屏广告点");
    LvMgr::Instance()->ShowInterstitialAd(kAdPlacement, true, {this, &HoleCtrl::HandOverKey});
}

void HoleCtrl::HandOverKey() {
    puncher->SetActive(false);
    LvMgr::Instance()->ShowGetKey(
        {this, "next step", [] { CrossCtxEvtManager::PubNoArgEvt(kNextStepEvent); }});
}

void HoleCtrl::Update() {
    if (m_isCanHole && m_isMayDown && GameInputManager::IsTouchBegin() && !GameInputManager::IsTouchedUI()) {
        Punch();
    }
}

// The hole is fetched before Punched can run inside this call and advance `m_index`, so the burst
// still appears at the hole just punched.
void HoleCtrl::Punch() {
    LvMgr::HideTutorial(Tutorial::kTapPunch, true, Tip::kNone);
    Engine::Node* hole = Hole(m_index);
    if (HoleTrigger* trigger = hole->GetComponent<HoleTrigger>()) {
        trigger->SetHoleStatus();
    }
    // This tap's share of the bar, fixed before a punch without animation
    // moves on to the next hole.
    const float target = static_cast<float>(m_index + 1) / HoleCount();
    // Cleared before the animation starts, so further taps are ignored until the puncher arrives
    // at the next hole.
    m_isMayDown = false;
    // A model chosen again but not yet confirmed is still hidden, and a hidden
    // model plays nothing: the tap then waits for no animation, as without one.
    AniWrapper* wrapper = m_aniWrapper.Get();
    if (wrapper && wrapper->GetNode().ActiveInHierarchy()) {
        wrapper->Play("attack", {this, &HoleCtrl::Punched});
    } else {
        Punched();
    }
    ToolKit::PlayEmojiBurst(hole->Position());
    // The second of four taps runs the bar from 0.25 to 0.5. `m_preVal` follows only at the end of
    // the run, ready as the start of the next one.
    Engine::Tweens::Virtual<float>(
        m_preVal, target, kProgressTime,
        {this, "progress",
         [](float value) { CrossCtxEvtManager::PubEvt(ToolKit::kShowProgressEvent, value); }})
        .OnComplete({this, "progress reached", [this, target] { m_preVal = target; }});
}

// `m_index` goes up before the text and MakeHole read it: after the second of four punches the
// text is "2/4" and the puncher heads for index 2; after the fourth, MakeHole sends it home.
void HoleCtrl::Punched() {
    LvMgr::PlaySound(kPunchSound, false, true);
    LvMgr::DoVantrelShake(kPunchHaptic, LvMgr::kHeavyImpact, true);
    if (AniWrapper* wrapper = m_aniWrapper.Get()) {
        wrapper->Play("idle", Engine::Action());
    }
    ++m_index;
    CrossCtxEvtManager::PubEvt(kBarTextEvent, std::to_string(m_index) + "/" + std::to_string(HoleCount()));
    MakeHole();
}

// Running state such as `m_index` is registered beside the settings. The strings are separate from
// the C++ names, so renaming a member does not change them.
void HoleCtrl::Describe(Engine::TypeBuilder<HoleCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("stepLevel", &HoleCtrl::stepLevel)
        .Field("bookAniCtrl", &HoleCtrl::bookAniCtrl)
        .Field("bookPage", &HoleCtrl::bookPage)
        .Field("puncher", &HoleCtrl::puncher)
        .Field("pincherList", &HoleCtrl::pincherList)
        .Field("moveY", &HoleCtrl::moveY)
        .Field("moveTime", &HoleCtrl::moveTime)
        .Field("moveToHoleTime", &HoleCtrl::moveToHoleTime)
        .Field("m_index", &HoleCtrl::m_index)
        .Field("m_initPos", &HoleCtrl::m_initPos)
        .Field("m_aniWrapper", &HoleCtrl::m_aniWrapper)
        .Field("m_holeName", &HoleCtrl::m_holeName)
        .Field("m_isCanHole", &HoleCtrl::m_isCanHole)
        .Field("m_isMayDown", &HoleCtrl::m_isMayDown)
        .Field("m_preVal", &HoleCtrl::m_preVal)
        .Method("HoleSelectCallback", &HoleCtrl::HoleSelectCallback)
        .Method("FinishStep", &HoleCtrl::FinishStep)
        .Method("OnRefreshSelectHole", &HoleCtrl::OnRefreshSelectHole)
        .Method("PlayEmojiFx", &HoleCtrl::PlayEmojiFx)
        .Method("MakeHole", &HoleCtrl::MakeHole);
}
