#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class NavMeshAgent;
}  // namespace Engine

namespace Oru {

/// Walks its node along the path of its navigation agent itself (the agent
/// only plans) and switches its animator between the triggers "walk" and
/// "wait" as the smoothed speed rises above or falls below half a unit per
/// second, or the agent arrives within its radius. Main thread only.
class NavAgentLocomotion : public Engine::Component {
public:
    static constexpr float kSmoothingSeconds = 0.15f;
    static constexpr float kWalkSpeed = 0.5f;  ///< units per second

    Engine::Ref<Engine::Animator> anim;
    Engine::Ref<Engine::NavMeshAgent> agent;
    Engine::Vector2 smoothDeltaPosition{0.0f};  ///< right, forward
    Engine::Vector2 velocity{0.0f};             ///< units per second, right and forward
    bool isMove = false;

    static void Describe(Engine::TypeBuilder<NavAgentLocomotion>& type);

private:
    void Start() override;
    void Update() override;
};

}  // namespace Oru
