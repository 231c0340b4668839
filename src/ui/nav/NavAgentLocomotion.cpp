/*
 * Turns the agent's simulated movement into movement and animation of the node. Start stops the
 * agent from writing the node's position, which lets a gap open between the two; Update measures
 * that gap, derives the smoothed velocity from it, picks the trigger and closes the gap last.
 */
#include "ui/nav/NavAgentLocomotion.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace Oru {

namespace {

/// Frames shorter than this keep the last velocity.
constexpr float kMinFrame = 0.00001f;

}  // namespace

void NavAgentLocomotion::Start() {
    anim = GetNode().GetComponentInChildren<Animator>();
    agent = GetNode().GetComponent<NavMeshAgent>();
    if (agent) {
        agent->updatePosition = false;
    }
}

void NavAgentLocomotion::Update() {
    if (!agent) {
        return;
    }
    Node& node = GetNode();
    Vector3 world = agent->NextPosition() - node.Position();
    Vector2 step{glm::dot(world, node.Right()), glm::dot(world, node.Forward())};
    float dt = Time::DeltaTime();
    // A frame of 0.03 s blends in a fifth of the new step, and one of 0.15 s or longer takes it
    // whole; without the cap a slow frame would overshoot.
    smoothDeltaPosition = glm::mix(smoothDeltaPosition, step, std::min(1.0f, dt / kSmoothingSeconds));
    if (dt > kMinFrame) {
        velocity = smoothDeltaPosition / dt;
    }
    bool moving = glm::length(velocity) > kWalkSpeed && agent->RemainingDistance() > agent->radius;
    // Triggers are set on a change of state, not again in every frame.
    if (moving != isMove) {
        if (anim) {
            anim->SetTrigger(moving ? "walk" : "wait");
        }
        isMove = moving;
    }
    // Must come after the measurement above: once the node has moved there is no gap left to read.
    node.SetPosition(agent->NextPosition());
}

void NavAgentLocomotion::Describe(TypeBuilder<NavAgentLocomotion>& type) {
    type.Base<Component>()
        .Field("anim", &NavAgentLocomotion::anim)
        .Field("agent", &NavAgentLocomotion::agent)
        .Field("smoothDeltaPosition", &NavAgentLocomotion::smoothDeltaPosition)
        .Field("velocity", &NavAgentLocomotion::velocity)
        .Field("isMove", &NavAgentLocomotion::isMove);
}

}  // namespace Oru
