/*
 * Implements the step kinds that a level's groups are built from. Three of them just publish a
 * request on the cross-context bus and send no "NextStep" themselves. The camera step does its own
 * work with two tweens and can publish "NextStep" on the main bus when its move completes.
 */
#include "level/steps/StepKinds.h"

#include <memory>

#include "core/events/EventBuses.h"
#include "engine/anim/Animator.h"
#include "engine/render/camera/Camera.h"
#include "engine/tween/Tweens.h"
#include "level/steps/StepManager.h"

namespace Oru {

void EventStep::StartCarryOut() {
    CrossCtxEvtManager::PubEvt(StepMacro::EVENT_STEP, eventID);
}

// The payload is a new record holding copies, so a listener that keeps it is not affected by later
// changes to this step.
void ConditionStep::StartCarryOut() {
    auto data = std::make_shared<ConditionData>();
    data->conditionID = conditionID;
    data->skip = skip;
    data->parameters = parameters;
    CrossCtxEvtManager::PubEvt(StepMacro::CONDITION_STEP, data);
}

void MoveMouldStep::StartCarryOut() {
    auto data = std::make_shared<MoveMouldData>();
    data->action = action;
    data->target = target;
    CrossCtxEvtManager::PubEvt(StepMacro::MOVE_MOULD_STEP, data);
}

// Without a target, or when the target has no Animator, the list holds just the placeholder text.
std::vector<std::string> MoveMouldStep::GetTargetAction() const {
    if (target) {
        if (auto* animator = target->GetComponent<Engine::Animator>()) {
            return animator->ClipNames();
        }
    }
    return {kNoAnimation};
}

// StepManager::StartSteps calls this before the first group starts, which fixes the angles. The
// position is read later, in StartCarryOut, so moving the node in between changes where the camera
// ends but not its turn.
void MoveCameraStep::Init() {
    m_targetRot = GetNode().EulerAngles();
}

void MoveCameraStep::StartCarryOut() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return;
    }
    Engine::Node& eye = camera->GetNode();
    Engine::Tween turn = Engine::Tweens::Rotate(eye, m_targetRot, moveTime);
    turn.SetDelay(delay).SetEasing(animationCurve);
    Engine::Tween move = Engine::Tweens::Move(eye, GetNode().Position(), moveTime);
    move.SetDelay(delay).SetEasing(animationCurve);
    Engine::Ref<Engine::Node> eyeRef(&eye);
    // The camera node is not this step's own, so the callback keeps a Ref and tests it on each
    // update.
    move.OnUpdate(Engine::Action(this, "LookAtTarget", [this, eyeRef] {
        if (m_target && eyeRef) {
            eyeRef->LookAt(m_target->Position());
        }
    }));
    // Only the move reports the end, since a report from the turn as well would count as two
    // finished steps. With delay 1 and moveTime 0.5 it comes after 1.5 seconds. With autoFinish
    // off, "NextStep" has to come from elsewhere.
    move.OnComplete(Engine::Action(this, "MoveEnd", [this] {
        if (autoFinish) {
            MainCtxEvtManager::PubEvt(StepMacro::NEXT_STEP);
        }
    }));
    m_tweenList.push_back(turn);
    m_tweenList.push_back(move);
}

// The tweens act on the camera and their callbacks capture this step, so they must not outlive it.
void MoveCameraStep::OnDestroy() {
    for (Engine::Tween& tween : m_tweenList) {
        tween.Kill();
    }
    m_tweenList.clear();
}

void EventStep::Describe(Engine::TypeBuilder<EventStep>& type) {
    type.Base<BaseStep>().Field("eventID", &EventStep::eventID);
}

void ConditionData::Describe(Engine::TypeBuilder<ConditionData>& type) {
    type.Constructor()
        .Field("conditionID", &ConditionData::conditionID)
        .Field("skip", &ConditionData::skip)
        .Field("parameters", &ConditionData::parameters);
}

void ConditionStep::Describe(Engine::TypeBuilder<ConditionStep>& type) {
    type.Base<BaseStep>()
        .Field("conditionID", &ConditionStep::conditionID)
        .Field("skip", &ConditionStep::skip)
        .Field("parameters", &ConditionStep::parameters);
}

void MoveMouldData::Describe(Engine::TypeBuilder<MoveMouldData>& type) {
    type.Constructor().Field("action", &MoveMouldData::action).Field("target", &MoveMouldData::target);
}

void MoveMouldStep::Describe(Engine::TypeBuilder<MoveMouldStep>& type) {
    type.Base<BaseStep>()
        .Field("action", &MoveMouldStep::action)
        .Field("target", &MoveMouldStep::target)
        .Method("GetTargetAction", &MoveMouldStep::GetTargetAction);
}

void MoveCameraStep::Describe(Engine::TypeBuilder<MoveCameraStep>& type) {
    type.Base<BaseStep>()
        .Field("delay", &MoveCameraStep::delay)
        .Field("moveTime", &MoveCameraStep::moveTime)
        .Field("animationCurve", &MoveCameraStep::animationCurve)
        .Field("autoFinish", &MoveCameraStep::autoFinish)
        .Field("m_target", &MoveCameraStep::m_target);
}

}  // namespace Oru
