/*
 * Drives the knife along the points of `pointInfoList`, one leg per point, while the pointer is
 * held. StartMove turns the knife and passes on to Travel, whose tween ends in EndLeg; that has
 * the page cut and starts the next leg if the button is still down. `m_index` counts the legs
 * begun, and `m_isMoveing` keeps a press from starting a second leg during one. The component also
 * changes the global time scale while in use and puts it back when disabled or destroyed.
 */
#include "tools/knife/KnifeCtrl.h"

#include "core/events/EventBuses.h"
#include "core/scene/AniWrapper.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "level/book/HierarchyCtrl.h"
#include "level/director/StepLevel01.h"
#include "level/service/LvMgr.h"
#include "tools/ToolKit.h"

using Engine::Vector3;
using Oru::CrossCtxEvtManager;
using Oru::LvMgr;
using Tutorial = Oru::BaseStep::EnumTutorialType;
using Tip = Oru::BaseStep::EnumTipType;

namespace {
constexpr int kCutHaptic = 701;
}

void PointInfo::Describe(Engine::TypeBuilder<PointInfo>& type) {
    type.Constructor().Field("pos", &PointInfo::pos).Field("rot", &PointInfo::rot);
}

void KnifeCtrl::Start() {
    // Lets OnEnable and RestoreTimeScale touch the time scale only once this component has set it.
    m_started = true;
    Engine::Time::SetTimeScale(curTimeScale);
    m_isCanMove = false;
    CrossCtxEvtManager::PubEvt(ToolKit::kFinishBtnStatesEvent, true);
    CrossCtxEvtManager::AddEvtListener(ToolKit::kFinishStepEvent, {this, &KnifeCtrl::FinishStep});
    CrossCtxEvtManager::PubEvt(ToolKit::kCutToolEvent, true);
    hierarchyCtrl->CheckPlayType();
}

void KnifeCtrl::OnEnable() {
    // Back in use with legs still to run: the knife's speed again.
    if (m_started && m_index < static_cast<int>(pointInfoList.size())) {
        Engine::Time::SetTimeScale(curTimeScale);
    }
}

// Gives the time scale back while the knife is out of use; OnEnable sets it again if legs remain.
void KnifeCtrl::OnDisable() {
    LvMgr::HideTutorial(Tutorial::kHoldCut, false, Tip::kNone);
    RestoreTimeScale();
}

void KnifeCtrl::OnDestroy() {
    // The listener was added in Start, not OnEnable, so it stays through disabling and is removed
    // only here.
    CrossCtxEvtManager::RemoveEvtListener(ToolKit::kFinishStepEvent, {this, &KnifeCtrl::FinishStep});
    ToolKit::KillTweens(m_lsTween);
    RestoreTimeScale();
}

// Resets the scale only if it still has the knife's value, so a different one set elsewhere in the
// meantime is kept.
void KnifeCtrl::RestoreTimeScale() {
    if (m_started && Engine::Time::TimeScale() == curTimeScale) {
        Engine::Time::SetTimeScale(1);
    }
}

// The first confirmation allows cutting and shows the tutorial; each one, the first included,
// shows the model last named through OnShowKnife.
void KnifeCtrl::FinishStep(const Engine::Value&) {
    if (!m_isCanMove) {
        m_isCanMove = true;
        LvMgr::ShowTutorial(Tutorial::kHoldCut, false);
    }
    OnRefreshKnife();
    CrossCtxEvtManager::PubEvt(ToolKit::kCutToolEvent, false);
}

// Only a fresh press starts a leg here; a pointer that stays down is picked up by EndLeg. Letting
// go does not stop a running leg, it only keeps the next from following.
void KnifeCtrl::Update() {
    if (m_isCanMove && Engine::Input::GetMouseButtonDown(0) && !m_isMoveing) {
        StartMove();
    }
}

// Returns the first model that is switched on, or null before one is shown; PlayModel and
// StartMove both allow for null.
Engine::Node* KnifeCtrl::GetKnife() const {
    for (const Engine::Ref<Engine::Node>& model : m_objKnife) {
        if (Engine::Node* node = model.Get(); node && node->ActiveSelf()) {
            return node;
        }
    }
    return nullptr;
}

void KnifeCtrl::OnShowKnife(const std::string& name) {
    strKnifeName = name;
}

void KnifeCtrl::OnRefreshKnife() {
    for (const Engine::Ref<Engine::Node>& model : m_objKnife) {
        if (Engine::Node* node = model.Get()) {
            node->SetActive(node->Name() == strKnifeName);
        }
    }
}

void KnifeCtrl::PlayEmojiFx(const std::string& name, Vector3 position) {
    ToolKit::PlayEmojiFx(name, position);
}

void KnifeCtrl::PlayModel(const std::string& state, bool fromStart) {
    Engine::Node* knife = GetKnife();
    AniWrapper* wrapper = knife ? knife->GetComponent<AniWrapper>() : nullptr;
    if (!wrapper) {
        return;
    }
    if (fromStart) {
        wrapper->Play(state, 0.0f, Engine::Action());
    } else {
        wrapper->Play(state, Engine::Action());
    }
}

// Begins the leg at `m_index`, or puts the knife away when none is left. After the last leg that
// happens at once if the button is still held, otherwise on the next press.
void KnifeCtrl::StartMove() {
    if (m_index == static_cast<int>(pointInfoList.size())) {
        Engine::Time::SetTimeScale(1);
        GetNode().SetActive(false);
        return;
    }
    LvMgr::HideTutorial(Tutorial::kHoldCut, true, Tip::kNone);
    m_moveTween = {};
    m_rotTween = {};
    m_isMoveing = true;
    PlayModel("attack", m_index > 0);
    // Without a knife model shown there is nothing to animate or burst from;
    // the leg still runs, so the page is still cut.
    if (Engine::Node* knife = GetKnife()) {
        ToolKit::PlayEmojiBurst(knife->Position());
    }
    const PointInfo& point = *pointInfoList.at(m_index);
    // The first leg has no corner before it, so the knife travels straight away and the first
    // point's `rot` is not used.
    if (m_index == 0) {
        Travel(point.pos);
        return;
    }
    StepRoundCorner();
    // Copied because the completion below runs after this call has returned.
    Vector3 to = point.pos;
    m_rotTween = Engine::Tweens::LocalRotate(GetNode(), point.rot, rotTime)
                     .SetEasing(Engine::Ease::Linear)
                     .OnComplete({this, "travel", [this, to] { Travel(to); }});
    m_lsTween.push_back(m_rotTween);
}

// Shifts the knife sideways while it turns, in the same `rotTime`. Legs 1, 2 and 3 step towards
// -x, +z and +x; for other indices the offset is zero.
void KnifeCtrl::StepRoundCorner() {
    Vector3 offset(0.0f);
    switch (m_index) {
        case 1:
            offset.x = -kCornerStep;
            break;
        case 2:
            offset.z = kCornerStep;
            break;
        case 3:
            offset.x = kCornerStep;
            break;
        default:
            break;
    }
    m_lsTween.push_back(Engine::Tweens::Move(GetNode(), GetNode().Position() + offset, rotTime));
}

void KnifeCtrl::Travel(Vector3 to) {
    float distance = glm::distance(to, GetNode().Position());
    m_moveTween = Engine::Tweens::Move(GetNode(), to, speed > 0 ? distance / speed : 0)
                      .SetEasing(Engine::Ease::Linear)
                      .OnUpdate({this, "cutting",
                                 [] {
                                     LvMgr::PlaySound(kKnifeSound, true, false);
                                     LvMgr::DoVantrelShake(kCutHaptic, LvMgr::kHeavyImpact, true);
                                 }})
                      .OnComplete({this, &KnifeCtrl::EndLeg});
    m_lsTween.push_back(m_moveTween);
    // Counted at the start of the leg, so the bar already runs towards this leg's share while the
    // knife is cutting: in the second leg the target is 2 × `kLegProgress`.
    ++m_index;
    SendProgress();
}

// `m_isMoveing` must be false before the test at the end, or a held button would not lead into the
// next leg. The cut for this leg is made before the next one begins.
void KnifeCtrl::EndLeg() {
    LvMgr::StopSound(kKnifeSound);
    m_isMoveing = false;
    PlayModel("idle", false);
    if (Oru::StepLevel01* director = stepLevel01.Get()) {
        director->KnifeCutMesh();
    }
    if (m_isCanMove && Engine::Input::GetMouseButton(0) && !m_isMoveing) {
        StartMove();
    }
}

// Starts from `m_preVal`, which takes the new value only when the run is complete.
void KnifeCtrl::SendProgress() {
    float target = m_index * kLegProgress;
    m_lsTween.push_back(
        Engine::Tweens::Virtual<float>(
            m_preVal, target, kProgressTime,
            {this, "progress",
             [](float value) { CrossCtxEvtManager::PubEvt(ToolKit::kShowProgressEvent, value); }})
            .OnComplete({this, "progress reached", [this, target] { m_preVal = target; }}));
}

// The methods are registered by name beside the fields, among them OnShowKnife, which sets the
// name that FinishStep applies.
void KnifeCtrl::Describe(Engine::TypeBuilder<KnifeCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("pointInfoList", &KnifeCtrl::pointInfoList)
        .Field("speed", &KnifeCtrl::speed)
        .Field("rotTime", &KnifeCtrl::rotTime)
        .Field("curTimeScale", &KnifeCtrl::curTimeScale)
        .Field("m_objKnife", &KnifeCtrl::m_objKnife)
        .Field("stepLevel01", &KnifeCtrl::stepLevel01)
        .Field("hierarchyCtrl", &KnifeCtrl::hierarchyCtrl)
        .Field("strKnifeName", &KnifeCtrl::strKnifeName)
        .Field("m_index", &KnifeCtrl::m_index)
        .Field("m_isCanMove", &KnifeCtrl::m_isCanMove)
        .Field("m_isMoveing", &KnifeCtrl::m_isMoveing)
        .Field("m_preVal", &KnifeCtrl::m_preVal)
        .Method("StartMove", &KnifeCtrl::StartMove)
        .Method("SendProgress", &KnifeCtrl::SendProgress)
        .Method("GetKnife", &KnifeCtrl::GetKnife)
        .Method("OnShowKnife", &KnifeCtrl::OnShowKnife)
        .Method("OnRefreshKnife", &KnifeCtrl::OnRefreshKnife)
        .Method("FinishStep", &KnifeCtrl::FinishStep)
        .Method("PlayEmojiFx", &KnifeCtrl::PlayEmojiFx);
}
