#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Math.h"
#include "engine/resources/Resources.h"

namespace Engine {

/// What a track of a clip animates.
enum class ClipProperty : std::uint8_t { Position, Rotation, Scale, Float };

enum class Interpolation : std::uint8_t { Step, Linear, CubicSpline };

/// The keys of one animated property of one node.
struct ClipTrack {
    /// Names from the animated node down ("lid/handle"); empty for the node itself.
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::string component;  ///< for Float: the described component type on that node
    std::string field;      ///< for Float: its float field
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    /// One value per key: a local position or scale, a local rotation as a
    /// quaternion (x, y, z, w), or a float in x. CubicSpline keeps three per
    /// key: in-tangent, value, out-tangent.
    std::vector<Vector4> values;

    /// The value at `time` seconds; the first and last keys hold outside them.
    Vector4 Sample(float time) const;
    float EndTime() const { return times.empty() ? 0 : times.back(); }
};

/// A named event at a time of a clip: the animator sends it as a message by
/// name (with the argument, when there is one) to the components of its node.
struct ClipEvent {
    float time = 0;
    std::string name;
    Value argument;
};

/// Keyframed placements (and float fields) of a node tree, shared content.
///
/// Loaded by path: a glTF 2 file ("models/customer.gltf#idle" names one of its
/// animations; without a name, its first) or a JSON clip:
/// {"name", "length" (defaults to the last key), "loop", "tracks": [{"path",
/// "property": "position"|"rotation"|"scale"|"Type.field", "interpolation":
/// "linear"|"step", "keys": [[time, values...], ...]}], "events": [{"time",
/// "name", "argument"}]}. Rotations are Euler degrees (three values) or a
/// quaternion x, y, z, w (four).
class AnimationClip : public Resource {
public:
    std::string name;
    float length = 0;   ///< seconds
    bool loop = false;  ///< the default for states that play it
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  ///< by time

    /// Reads a JSON clip; throws ResourceError naming `path` when it is malformed.
    static std::shared_ptr<AnimationClip> Parse(std::string_view path, std::string_view text);
    /// The loader behind Resources::Load<AnimationClip>.
    static std::shared_ptr<AnimationClip> Load(std::string_view path);

    void SortEvents();
};

}  // namespace Engine
