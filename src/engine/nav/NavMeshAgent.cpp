/*
 * Steers a node along a nav mesh path, one step per Update. SetDestination plans the path and
 * picks the first corner; Update then derives a speed from DesiredVelocity, lets Advance use up
 * that much of the path, writes the position to the node and turns it with Face. `m_position` is
 * the simulated place, but with `updatePosition` on the node's own position wins whenever the two
 * differ. While there is a path, `m_corner` must be a valid index into its corners.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace Engine {
namespace {

/// How far from the nav mesh an agent's place may be and still be taken onto it.
constexpr float kPlaceReach = 2;

}  // namespace

// With `updatePosition` off, this is the one time the agent reads its node's position.
void NavMeshAgent::OnEnable() {
    m_position = GetNode().Position();
}

// Plans at once and replaces the old path. On failure the old path is dropped as well, while
// `m_destination` keeps the new target.
bool NavMeshAgent::SetDestination(Vector3 target) {
    m_destination = target;
    if (updatePosition) {
        m_position = GetNode().Position();  // it may have been placed since the last frame
    }
    NavMeshPath path;
    if (!NavMesh::CalculatePath(m_position, target, path)) {
        m_path = {};
        m_path.status = NavMeshPathStatus::PathInvalid;
        return false;
    }
    m_path = std::move(path);
    // Corner 0 is the starting point itself, so walking begins towards corner 1. A path of one
    // corner keeps index 0, which stays in range.
    m_corner = m_path.corners.size() > 1 ? 1 : 0;
    return true;
}

// Leaves the velocity alone; Update brakes it over the next frames.
void NavMeshAgent::ResetPath() {
    m_path = {};
    m_corner = 0;
}

// Snaps to a nav mesh within kPlaceReach, else takes the position as given and returns false. The
// node moves in both cases, even with `updatePosition` off.
bool NavMeshAgent::Warp(Vector3 position) {
    NavMeshHit hit;
    bool onMesh = NavMesh::SamplePosition(position, hit, kPlaceReach);
    m_position = onMesh ? hit.position : position;
    m_velocity = Vector3(0.0f);
    ResetPath();
    GetNode().SetPosition(m_position);
    return onMesh;
}

float NavMeshAgent::RemainingDistance() const {
    if (!HasPath()) {
        return 0;
    }
    // First the piece to the current corner, then the whole pieces after it: from (0, 0, 0) with
    // corners (3, 0, 0) and (3, 0, 4) ahead, 3 + 4 = 7.
    float distance = glm::length(m_path.corners[m_corner] - m_position);
    for (std::size_t i = m_corner + 1; i < m_path.corners.size(); ++i) {
        distance += glm::length(m_path.corners[i] - m_path.corners[i - 1]);
    }
    return distance;
}

Vector3 NavMeshAgent::SteeringTarget() const {
    return HasPath() ? m_path.corners[m_corner] : m_position;
}

Vector3 NavMeshAgent::DesiredVelocity() const {
    if (!HasPath() || m_stopped) {
        return Vector3(0.0f);
    }
    float remaining = RemainingDistance() - stoppingDistance;
    if (remaining <= 0) {
        return Vector3(0.0f);
    }
    float pace = speed;
    // With an acceleration of 8 and 0.25 units left, sqrt(2 * 8 * 0.25) = 2 caps the default speed
    // of 3.5, which is allowed in full from about 0.77 units out.
    if (autoBraking) {
        // The speed from which the agent can still stop in the distance left.
        pace = std::min(pace, std::sqrt(2 * acceleration * remaining));
    }
    return Math::Normalize(SteeringTarget() - m_position) * pace;
}

void NavMeshAgent::Update() {
    float dt = Time::DeltaTime();
    // The velocity is found below by dividing by `dt`, so a paused frame must end here.
    if (dt <= 0) {
        return;
    }
    // This also means that a place given through SetNextPosition lasts only with `updatePosition`
    // off.
    if (updatePosition && GetNode().Position() != m_position) {
        m_position = GetNode().Position();  // moved by hand since the last frame
    }
    Vector3 desired = DesiredVelocity();
    float speedNow = glm::length(m_velocity);
    float speedWanted = glm::length(desired);
    // Speeding up is limited to acceleration * dt, 0.16 per frame at 8 and 0.02 seconds. Slowing
    // down has the same limit when braking, stopped or without a path; otherwise the speed drops
    // to the wanted one at once.
    float nextSpeed = speedWanted > speedNow ? std::min(speedWanted, speedNow + acceleration * dt)
                      : autoBraking || m_stopped || !HasPath()
                          ? std::max(speedWanted, speedNow - acceleration * dt)
                          : speedWanted;
    if (HasPath() && !m_stopped) {
        float remaining = RemainingDistance() - stoppingDistance;
        // Clamped to what is left, so that a long frame cannot carry the agent past its stopping
        // distance.
        float step = std::min(nextSpeed * dt, std::max(remaining, 0.0f));
        Vector3 before = m_position;
        Advance(step);
        // Measured from the real movement, so it is lower than the planned speed where the step
        // was clamped or went round a corner.
        m_velocity = (m_position - before) / dt;
        if (RemainingDistance() - stoppingDistance <= Math::kEpsilon) {
            // Arrived: the path is done and the agent stands.
            m_velocity = Vector3(0.0f);
            ResetPath();
            // Must follow ResetPath, which puts the status back to PathInvalid.
            m_path.status = NavMeshPathStatus::PathComplete;
        }
    } else {
        // Without a path, or when stopped, the agent coasts on in its last direction while the
        // speed falls. The test keeps a zero vector from being normalized.
        m_velocity = glm::length(m_velocity) > 0 ? Math::Normalize(m_velocity) * nextSpeed : m_velocity;
        m_position += m_velocity * dt;
    }
    if (updatePosition) {
        GetNode().SetPosition(m_position);
    }
    if (updateRotation) {
        Face(m_velocity, dt);
    }
}

// Carries what is left of the step over to the next corner: with 5 to go and a corner 3 away, it
// moves to that corner and 2 further towards the one after.
void NavMeshAgent::Advance(float distance) {
    while (distance > 0 && m_corner < m_path.corners.size()) {
        Vector3 to = m_path.corners[m_corner];
        float left = glm::length(to - m_position);
        if (left > distance) {
            m_position += (to - m_position) / left * distance;
            return;
        }
        m_position = to;
        distance -= left;
        // `m_corner` stays on the last corner and does not run past it, since RemainingDistance
        // and SteeringTarget index with it.
        if (m_corner + 1 == m_path.corners.size()) {
            return;
        }
        ++m_corner;
    }
}

void NavMeshAgent::Face(Vector3 direction, float dt) {
    // Height is dropped so that the agent stays upright on slopes; with no sideways movement it
    // keeps its rotation.
    Vector3 flat(direction.x, 0, direction.z);
    if (glm::length(flat) <= Math::kEpsilon) {
        return;
    }
    Quaternion from = GetNode().Rotation();
    Quaternion to = Math::LookRotation(flat);
    float angle = Math::Angle(from * Math::kForward, to * Math::kForward);
    // The share of the turn that fits into this frame: at 120 degrees per second, 0.1 seconds and
    // 90 degrees to go, 12 / 90 is about 0.13. A zero angle takes the target outright, avoiding
    // the division.
    float turn = angle <= 0 ? 1.0f : std::min(1.0f, angularSpeed * dt / angle);
    GetNode().SetRotation(Math::Slerp(from, to, turn));
}

// From `destination` on, the properties are registered with a getter alone; a new target goes
// through SetDestination, which also plans the path.
void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& type) {
    type.Base<Component>()
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Property("isStopped", &NavMeshAgent::IsStopped, &NavMeshAgent::SetStopped)
        .Property("nextPosition", &NavMeshAgent::NextPosition, &NavMeshAgent::SetNextPosition)
        .Property("destination", &NavMeshAgent::Destination)
        .Property("remainingDistance", &NavMeshAgent::RemainingDistance)
        .Property("velocity", &NavMeshAgent::Velocity)
        .Property("desiredVelocity", &NavMeshAgent::DesiredVelocity)
        .Property("steeringTarget", &NavMeshAgent::SteeringTarget)
        .Property("hasPath", &NavMeshAgent::HasPath)
        .Property("pathStatus", &NavMeshAgent::PathStatus)
        .Method("SetDestination", &NavMeshAgent::SetDestination)
        .Method("ResetPath", &NavMeshAgent::ResetPath)
        .Method("Warp", &NavMeshAgent::Warp);
}

}  // namespace Engine
