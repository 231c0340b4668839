#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneEvent.h"
#include "engine/tween/Tween.h"

/// One point of a path, in the local space of the path's node.
struct Waypoint {
    Engine::Vector3 position{0.0f};
    Engine::Vector3 rotation{0.0f};  ///< Euler degrees
    /// When set, the waypoint faces this node instead of using `rotation`.
    Engine::Ref<Engine::Node> lookAt;
    Engine::Vector3 inTangent{0, 0, -1};  ///< incoming control point, from `position`
    Engine::Vector3 outTangent{0, 0, 1};  ///< outgoing control point, from `position`
    /// Seconds of the segment that starts here when played; when stepped by
    /// frames, a speed factor (larger is faster).
    float duration = 1;
    /// Raised when the follower enters the segment that starts here.
    Engine::SceneEvent reached;

    static void Describe(Engine::TypeBuilder<Waypoint>& type);
};

/// Carries `target` along cubic Bezier segments through `waypoints`, turning
/// it between the waypoints' rotations (or towards `globalLookAt`). The path
/// parameter runs from 0 at the first waypoint to 1 at the last one (back at
/// the first with `loop`). `Play` hands the motion to a tween sequence, one
/// tween of the waypoint's `duration` per waypoint; a host that wants motion
/// by speed calls `DoUpdate()` every frame instead. The path is in the local
/// space of this node, the target is placed in world space. Main thread only.
class RqPathMagic : public Engine::Component {
public:
    /// Kept with the component; neither mode makes the ticks move the target.
    enum class UpdateMode { OnUpdate = 0, OnFixedUpdate = 1 };

    static constexpr int kSampleCount = 100;

    std::vector<Engine::Vector3> normalList;
    std::vector<Engine::Vector3> tangentList;
    std::vector<Engine::Vector3> bitangentList;
    std::vector<std::shared_ptr<Waypoint>> waypoints;
    Engine::Ref<Engine::Node> target;
    Engine::Ref<Engine::Node> globalLookAt;
    UpdateMode updateMode = UpdateMode::OnUpdate;
    bool loop = false;
    bool autoStart = true;
    float velocityBias = 1;  ///< speed factor when stepped by frames
    float currentPos = 0;    ///< the parameter when stepped by frames
    bool isPlaying = false;
    /// Raised with the index of the segment just entered.
    Engine::SceneEvent waypointChanged;
    int _lastPassedWayponint = 0;  ///< the segment reported last
    Engine::Sequence seq;          ///< made by the last Play; earlier ones run on

    /// Plays the path as a new sequence, without stopping an earlier one.
    void Play();
    void Pause();
    void Resume();
    /// Pauses and puts the target back at the start.
    void Stop();
    /// Back to parameter 0, without moving the target.
    void Rewind();
    /// Places the target at parameter `prog`: the sequence's per-value callback.
    void DoUpdate(float prog);
    /// One frame of motion by speed from `currentPos`.
    void DoUpdate();

    Engine::Vector3 computePositionAtPos(float pos) const;
    Engine::Quaternion computeRotationAtPos(float pos) const;
    float computeVelocityAtPos(float pos) const;
    Engine::Quaternion GetWaypointRotation(int index) const;
    /// The segment that holds `pos`; 0 for an empty path.
    int GetWaypointFromPos(float pos) const;
    int GetCurrentWaypoint() const { return GetWaypointFromPos(currentPos); }
    void UpdateTarget(Engine::Vector3 position, Engine::Quaternion rotation);

    /// The path at parameters 0, 0.01, ..., 0.99.
    std::vector<Engine::Vector3> GetWaypointPos() const;
    /// The frame vectors at those samples, recomputed by each call.
    const std::vector<Engine::Vector3>& GetNormal();
    const std::vector<Engine::Vector3>& GetTangent();
    const std::vector<Engine::Vector3>& GetBitangent();

    static void Describe(Engine::TypeBuilder<RqPathMagic>& type);

private:
    void Start() override;

    int WaypointCount() const { return static_cast<int>(waypoints.size()); }
    /// The index brought into [0, n) the way the segments count.
    int Wrap(int index) const;
    /// The waypoint at the wrapped index; throws for an empty entry, which a
    /// script's list may hold. Not for an empty path.
    const Waypoint& At(int index) const;
    /// The segment length in path parameter.
    float SegmentWidth() const;
    /// The segment of `pos` and the fraction into it.
    int Segment(float pos, float& t) const;
    void RaiseSegmentEvents(float pos);
    void RecomputeFrames();
};
