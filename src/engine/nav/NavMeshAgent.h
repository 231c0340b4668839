#pragma once

#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Walks its node over the nav mesh to a destination, round whatever the nav
/// mesh leaves out, in the frame's Update.
///
/// Setting a destination plans the path at once, from the agent's place on
/// the nav mesh. The agent speeds up by `acceleration` to `speed`, follows the
/// path's corners, slows down before the end when `autoBraking` is set, and
/// stops `stoppingDistance` short of it; then its path is done. With
/// `updatePosition` off it only computes `NextPosition` and leaves its node
/// alone, for code that moves the node itself. Main thread only.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          ///< units per second
    float angularSpeed = 120;    ///< degrees per second
    float acceleration = 8;      ///< units per second squared
    float stoppingDistance = 0;  ///< units short of the destination
    float radius = 0.5f;
    float height = 2;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;

    /// False when no path leads there (the agent keeps still).
    bool SetDestination(Vector3 target);
    Vector3 Destination() const { return m_destination; }
    /// Forgets the path; the agent slows to a stop.
    void ResetPath();
    /// Places the agent (and its node) at once, on the nav mesh when it is near.
    bool Warp(Vector3 position);

    bool IsStopped() const { return m_stopped; }
    void SetStopped(bool stopped) { m_stopped = stopped; }
    bool HasPath() const { return !m_path.corners.empty(); }
    NavMeshPathStatus PathStatus() const { return m_path.status; }
    const NavMeshPath& Path() const { return m_path; }
    /// Along the path from the agent to its end; 0 without a path.
    float RemainingDistance() const;
    Vector3 Velocity() const { return m_velocity; }
    /// The velocity the agent would like: towards the next corner at its speed.
    Vector3 DesiredVelocity() const;
    /// The corner it is heading for; its own place without a path.
    Vector3 SteeringTarget() const;
    /// Where the simulation has the agent; its node follows with `updatePosition`.
    Vector3 NextPosition() const { return m_position; }
    void SetNextPosition(Vector3 position) { m_position = position; }

    static void Describe(TypeBuilder<NavMeshAgent>& type);

private:
    void OnEnable() override;
    void Update() override;
    /// Moves `distance` along the path, dropping the corners passed.
    void Advance(float distance);
    void Face(Vector3 direction, float dt);

    NavMeshPath m_path;
    std::size_t m_corner = 0;  ///< the corner being walked to
    Vector3 m_destination{0.0f};
    Vector3 m_position{0.0f};
    Vector3 m_velocity{0.0f};
    bool m_stopped = false;
};

}  // namespace Engine
