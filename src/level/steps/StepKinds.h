#pragma once

#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "level/steps/BaseStep.h"

namespace Oru {

/// Hands an action id to its listener with "EventStep"; the listener finishes it.
class EventStep : public BaseStep {
public:
    int eventID = 0;

    void StartCarryOut() override;

    static void Describe(Engine::TypeBuilder<EventStep>& type);
};

/// Payload of "ConditionStep".
struct ConditionData {
    int conditionID = 0;
    int skip = 1;
    std::string parameters;

    static void Describe(Engine::TypeBuilder<ConditionData>& type);
};

/// Asks a listener to check a condition with "ConditionStep".
class ConditionStep : public BaseStep {
public:
    int conditionID = 0;
    int skip = 1;
    std::string parameters;

    void StartCarryOut() override;

    static void Describe(Engine::TypeBuilder<ConditionStep>& type);
};

/// Payload of "MoveMouldStep".
struct MoveMouldData {
    std::string action;
    Engine::Ref<Engine::Node> target;

    static void Describe(Engine::TypeBuilder<MoveMouldData>& type);
};

/// Asks a listener to play an animation of a model with "MoveMouldStep".
class MoveMouldStep : public BaseStep {
public:
    static constexpr const char* kNoAnimation = "没有任何动画";

    std::string action;
    Engine::Ref<Engine::Node> target;

    void StartCarryOut() override;
    /// The editor's choices for `action`: the target's clip names.
    std::vector<std::string> GetTargetAction() const;

    static void Describe(Engine::TypeBuilder<MoveMouldStep>& type);
};

/// Flies the main camera to the step's node: to where the node is when the
/// step starts, turning to the angles it had when the machine started.
class MoveCameraStep : public BaseStep {
public:
    std::vector<Engine::Tween> m_tweenList;
    float delay = 0;       ///< seconds before the camera moves
    float moveTime = 0.5;  ///< seconds of the move and of the turn
    Engine::Curve animationCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    bool autoFinish = true;              ///< publish "NextStep" when the move ends
    Engine::Ref<Engine::Node> m_target;  ///< looked at during the move when set
    Engine::Vector3 m_targetRot{0};

    void Init() override;
    void StartCarryOut() override;

    static void Describe(Engine::TypeBuilder<MoveCameraStep>& type);

private:
    void OnDestroy() override;
};

}  // namespace Oru
