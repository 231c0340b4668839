/*
 * Maps a path parameter to a segment and a fraction, and from these to a position, a rotation and
 * a speed, all in the node's local space until UpdateTarget converts them. Two drivers share this:
 * the tweens made by Play call DoUpdate(float) with their own parameter, while the DoUpdate
 * without arguments advances currentPos. Both do nothing unless isPlaying is set, and both end by
 * raising the segment events. The frame getters sample the same curve for code that builds
 * geometry along it.
 */
#include "ui/path/RqPathMagic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "ui/path/MathUtils.h"

using namespace Engine;

namespace {

/// Motion by speed covers half the speed factor per second.
constexpr float kStepGain = 0.5f;

}  // namespace

int RqPathMagic::Wrap(int index) const {
    int n = WaypointCount();
    if (n == 0) {
        return 0;
    }
    // The remainder keeps the sign of the index: with four waypoints, -1 gives -1 and becomes 3.
    int wrapped = index % n;
    return wrapped < 0 ? wrapped + n : wrapped;
}

const Waypoint& RqPathMagic::At(int index) const {
    const std::shared_ptr<Waypoint>& waypoint = waypoints[static_cast<std::size_t>(Wrap(index))];
    if (!waypoint) {
        throw DeadReference("waypoint " + std::to_string(Wrap(index)) + " of the path is empty");
    }
    return *waypoint;
}

float RqPathMagic::SegmentWidth() const {
    // Four waypoints make three segments of a third each, or with loop four of 0.25, the last
    // leading back to the first.
    int segments = loop ? WaypointCount() : WaypointCount() - 1;
    return 1.0f / static_cast<float>(segments);
}

int RqPathMagic::GetWaypointFromPos(float pos) const {
    // A path of one waypoint has no segment, and a script may pass any number:
    // only a finite cell in int's range is converted.
    float cell = std::floor(pos / SegmentWidth());
    if (!std::isfinite(cell)) {
        return 0;
    }
    // A power of two converts to float exactly, so the clamped value is sure to fit an int.
    constexpr float kLimit = 1 << 30;
    return Wrap(static_cast<int>(std::clamp(cell, -kLimit, kLimit)));
}

int RqPathMagic::Segment(float pos, float& t) const {
    int a = GetWaypointFromPos(pos);
    float w = SegmentWidth();
    // Five waypoints on an open path give a width of 0.25, so pos 0.6 lies in segment 2 with t =
    // (0.6 - 0.5) / 0.25 = 0.4. The index is wrapped but pos is not, so t is a fraction only for a
    // pos within the path's range.
    t = (pos - w * static_cast<float>(a)) / w;
    return a;
}

Vector3 RqPathMagic::computePositionAtPos(float pos) const {
    if (waypoints.empty()) {
        return Vector3(0.0f);
    }
    if (waypoints.size() == 1) {
        return At(0).position;
    }
    float t = 0;
    int a = Segment(pos, t);
    const Waypoint& from = At(a);
    // The index wraps, which closes a looped path. At the end of an open path t is 0, and the
    // first waypoint fetched here has no weight.
    const Waypoint& to = At(a + 1);
    return MathUtils::Vector3Bezier(from.position, from.position + from.outTangent,
                                    to.position + to.inTangent, to.position, t);
}

Quaternion RqPathMagic::GetWaypointRotation(int index) const {
    int n = WaypointCount();
    if (n == 0) {
        return Math::kIdentity;
    }
    const Waypoint& waypoint = At(index);
    if (!waypoint.lookAt) {
        return Math::Euler(waypoint.rotation);
    }
    // Waypoint positions are local, so the node looked at is brought into the same space before
    // subtracting. The result is a local rotation too.
    Vector3 seen = GetNode().InverseTransformPoint(waypoint.lookAt->Position());
    return Math::LookRotation(seen - waypoint.position);
}

Quaternion RqPathMagic::computeRotationAtPos(float pos) const {
    // Tested before the waypoint count: a global target overrides the waypoints' rotations, and an
    // empty path looks at it from the local origin.
    if (globalLookAt) {
        Vector3 seen = GetNode().InverseTransformPoint(globalLookAt->Position());
        return Math::LookRotation(seen - computePositionAtPos(pos));
    }
    if (waypoints.empty()) {
        return Math::kIdentity;
    }
    if (waypoints.size() == 1) {
        return GetWaypointRotation(0);
    }
    float t = 0;
    int a = Segment(pos, t);
    return MathUtils::QuaternionBezier(GetWaypointRotation(a), GetWaypointRotation(Wrap(a - 1)),
                                       GetWaypointRotation(Wrap(a + 1)), GetWaypointRotation(Wrap(a + 2)), t);
}

float RqPathMagic::computeVelocityAtPos(float pos) const {
    if (waypoints.empty()) {
        return 1;
    }
    if (waypoints.size() == 1) {
        return At(0).duration;
    }
    float t = 0;
    int a = Segment(pos, t);
    float here = At(a).duration;
    float next = At(a + 1).duration;
    // Doubling both end values makes the speed level off at each waypoint. Between 1 and 3 it is 2
    // in the middle, but only 1.3125 at a quarter of the way.
    return MathUtils::FloatBezier(here, here, next, next, t);
}

void RqPathMagic::UpdateTarget(Vector3 position, Quaternion rotation) {
    if (!target) {
        return;
    }
    target->SetPosition(GetNode().TransformPoint(position));
    target->SetRotation(GetNode().Rotation() * rotation);
}

// The flag has to be set for the tweens to have an effect, since DoUpdate ignores values while it
// is false.
void RqPathMagic::Play() {
    isPlaying = true;
    // One waypoint is a path of no length, on which every parameter is the same place.
    float step = WaypointCount() > 1 ? 1.0f / static_cast<float>(WaypointCount() - 1) : 0.0f;
    seq = Tweens::NewSequence();
    seq.SetOwner(this);
    float from = 0;
    for (int i = 0; i < WaypointCount(); ++i) {
        Delegate<void(float)> place(this, "DoUpdate", [this](float prog) { DoUpdate(prog); });
        // Each tween moves the parameter on by the same step, so the durations alone set the pace.
        // With five waypoints the first runs from 0 to 0.25 and the fifth begins at 1, a value at
        // which DoUpdate stops an open path.
        seq.Append(Tweens::Virtual<float>(from, from + step, At(i).duration, place).SetEasing(Ease::Linear));
        from += step;
    }
}

// The sequence and the flag change together: the flag also holds back a host that steps the path
// by frames.
void RqPathMagic::Pause() {
    seq.Pause();
    isPlaying = false;
}

void RqPathMagic::Resume() {
    isPlaying = true;
    seq.Play();
}

void RqPathMagic::Stop() {
    seq.Pause();
    isPlaying = false;
    currentPos = 0;
    UpdateTarget(computePositionAtPos(0), computeRotationAtPos(0));
}

// A sequence made by Play carries its own parameter and is not rewound by this.
void RqPathMagic::Rewind() {
    currentPos = 0;
}

// Does not store prog in currentPos, so GetCurrentWaypoint does not follow motion driven by the
// sequence.
void RqPathMagic::DoUpdate(float prog) {
    if (!isPlaying) {
        return;
    }
    if (prog >= 1) {
        if (loop) {
            prog -= 1;
        } else {
            Stop();
        }
    } else if (prog <= 0) {
        if (loop) {
            prog += 1;
        } else {
            Stop();
        }
    }
    UpdateTarget(computePositionAtPos(prog), computeRotationAtPos(prog));
    RaiseSegmentEvents(prog);
}

void RqPathMagic::DoUpdate() {
    if (!isPlaying) {
        return;
    }
    float speed = computeVelocityAtPos(currentPos);
    // With factors of 1, a frame of 0.02 s adds 0.01, which makes two seconds for the whole path.
    // The remainder keeps a step shorter than one lap, so a single correction by 1 below is
    // enough. A negative velocityBias runs the path backwards.
    currentPos += std::fmod(velocityBias * kStepGain * speed * Time::DeltaTime(), 1.0f);
    if (currentPos >= 1) {
        if (loop) {
            currentPos -= 1;
        } else {
            // Stop sets currentPos to 0, so the lines below place the target at the start.
            Stop();
        }
    } else if (currentPos <= 0) {
        if (loop) {
            currentPos += 1;
        } else {
            Stop();
        }
    }
    UpdateTarget(computePositionAtPos(currentPos), computeRotationAtPos(currentPos));
    RaiseSegmentEvents(currentPos);
}

void RqPathMagic::RaiseSegmentEvents(float pos) {
    int k = GetWaypointFromPos(pos);
    // Compares with the segment reported last, which begins as 0: a first run does not report
    // segment 0 on setting out. A step that jumps over several segments reports just the one it
    // lands in.
    if (k != _lastPassedWayponint) {
        waypointChanged.Invoke(Value(k));
        // False only for an empty path, where At has no entry to return.
        if (k < WaypointCount()) {
            At(k).reached.Invoke();
        }
    }
    // Written after the events, so that handlers can still read the previous segment here.
    _lastPassedWayponint = k;
}

std::vector<Vector3> RqPathMagic::GetWaypointPos() const {
    std::vector<Vector3> samples;
    samples.reserve(kSampleCount);
    for (int i = 0; i < kSampleCount; ++i) {
        samples.push_back(computePositionAtPos(static_cast<float>(i) / kSampleCount));
    }
    return samples;
}

// One call rewrites all three lists. The getters below return references to them, so a vector list
// obtained earlier changes with the next call of any getter.
void RqPathMagic::RecomputeFrames() {
    MathUtils::CalcVectors(GetWaypointPos(), normalList, tangentList, bitangentList);
}

const std::vector<Vector3>& RqPathMagic::GetNormal() {
    normalList.clear();
    RecomputeFrames();
    return normalList;
}

const std::vector<Vector3>& RqPathMagic::GetTangent() {
    tangentList.clear();
    RecomputeFrames();
    return tangentList;
}

const std::vector<Vector3>& RqPathMagic::GetBitangent() {
    bitangentList.clear();
    RecomputeFrames();
    return bitangentList;
}

void RqPathMagic::Start() {
    // Whatever isPlaying held before is replaced by autoStart.
    isPlaying = autoStart;
    if (autoStart) {
        Play();
    }
}

void Waypoint::Describe(TypeBuilder<Waypoint>& type) {
    type.Field("position", &Waypoint::position)
        .Field("rotation", &Waypoint::rotation)
        .Field("lookAt", &Waypoint::lookAt)
        .Field("inTangent", &Waypoint::inTangent)
        .Field("outTangent", &Waypoint::outTangent)
        .Field("duration", &Waypoint::duration)
        .Field("reached", &Waypoint::reached)
        .Constructor();
}

// Both DoUpdate overloads are registered under one name; the casts select which is meant.
void RqPathMagic::Describe(TypeBuilder<RqPathMagic>& type) {
    type.Base<Component>()
        .Field("waypoints", &RqPathMagic::waypoints)
        .Field("target", &RqPathMagic::target)
        .Field("globalLookAt", &RqPathMagic::globalLookAt)
        .Field("updateMode", &RqPathMagic::updateMode)
        .Field("loop", &RqPathMagic::loop)
        .Field("autoStart", &RqPathMagic::autoStart)
        .Field("velocityBias", &RqPathMagic::velocityBias)
        .Field("currentPos", &RqPathMagic::currentPos)
        .Field("isPlaying", &RqPathMagic::isPlaying)
        .Field("waypointChanged", &RqPathMagic::waypointChanged)
        .Field("_lastPassedWayponint", &RqPathMagic::_lastPassedWayponint)
        .Method("Play", &RqPathMagic::Play)
        .Method("Pause", &RqPathMagic::Pause)
        .Method("Resume", &RqPathMagic::Resume)
        .Method("Stop", &RqPathMagic::Stop)
        .Method("Rewind", &RqPathMagic::Rewind)
        .Method("DoUpdate", static_cast<void (RqPathMagic::*)(float)>(&RqPathMagic::DoUpdate))
        .Method("DoUpdate", static_cast<void (RqPathMagic::*)()>(&RqPathMagic::DoUpdate))
        .Method("computePositionAtPos", &RqPathMagic::computePositionAtPos)
        .Method("computeRotationAtPos", &RqPathMagic::computeRotationAtPos)
        .Method("computeVelocityAtPos", &RqPathMagic::computeVelocityAtPos)
        .Method("GetWaypointRotation", &RqPathMagic::GetWaypointRotation)
        .Method("GetWaypointFromPos", &RqPathMagic::GetWaypointFromPos)
        .Method("GetCurrentWaypoint", &RqPathMagic::GetCurrentWaypoint)
        .Method("UpdateTarget", &RqPathMagic::UpdateTarget)
        .Method("GetWaypointPos", &RqPathMagic::GetWaypointPos);
}
