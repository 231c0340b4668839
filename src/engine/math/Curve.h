#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// One key of a Curve: a value at a time, with the slopes on either side.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   ///< slope arriving at the key; infinite holds the previous value
    float outTangent = 0;  ///< slope leaving the key; infinite holds this value

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// What a Curve answers outside its keys.
enum class CurveWrap : std::uint8_t { Clamp, Loop, PingPong };

/// A float keyed over time, evaluated by cubic Hermite interpolation between
/// keys. An empty curve is 0 everywhere; one key is constant.
///
/// As a scene field a curve is an array of keys `[time, value, inTangent,
/// outTangent]` (tangents may be left out; they are 0), or an object
/// {"keys": [...], "preWrap": "clamp"|"loop"|"pingPong", "postWrap": ...}.
/// A key may also be an object {"time", "value", "inTangent", "outTangent"}.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1) with flat ends: a smooth start and stop.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    /// Adds a key in time order; a key at the time of an existing one replaces it.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    int KeyCount() const { return static_cast<int>(m_keys.size()); }
    bool Empty() const { return m_keys.empty(); }
    float StartTime() const { return m_keys.empty() ? 0 : m_keys.front().time; }
    float EndTime() const { return m_keys.empty() ? 0 : m_keys.back().time; }

    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;

    /// Reads the scene form described above (or a boxed Curve); throws
    /// std::invalid_argument on a malformed one.
    static Curve FromValue(const Value& value);
    Value ToValue() const;

    static void Describe(TypeBuilder<Curve>& type);

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    float WrapTime(float time) const;

    std::vector<Keyframe> m_keys;
};

template <>
struct ValueTraits<Curve> {
    static Value To(const Curve& curve) { return curve.ToValue(); }
    static Curve From(const Value& value) { return Curve::FromValue(value); }
};

}  // namespace Engine
