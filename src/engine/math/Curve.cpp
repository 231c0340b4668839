/*
 * Reads curves from scene values and evaluates them as piecewise cubics. FromValue accepts both
 * list forms through the helpers and hands the keys to the constructor, which sorts them by time;
 * AddKey keeps that order. Evaluate relies on it: WrapTime folds the time into the keyed range,
 * then a binary search picks the two neighbouring keys for Interpolate. ToValue boxes a curve
 * whole, and FromValue takes that form back too.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {
namespace {

/// A JSON object arrives as a list of [name, value] pairs.
bool IsObjectForm(const Value& value) {
    // An empty list is no object, so [] reads as a curve without keys. A plain list of keys fails
    // the test below because its items do not start with a string.
    if (value.GetKind() != Value::Kind::List || value.AsList().empty()) {
        return false;
    }
    return std::all_of(value.AsList().begin(), value.AsList().end(), [](const Value& item) {
        return item.GetKind() == Value::Kind::List && item.AsList().size() == 2 &&
               item.AsList()[0].GetKind() == Value::Kind::String;
    });
}

// Call only on a value that passed IsObjectForm, as the pairs are indexed unchecked. The first of
// two equal names wins, null means absent, and the pointer reaches into `object`, so it must not
// outlive it.
const Value* Member(const Value& object, std::string_view name) {
    for (const Value& pair : object.AsList()) {
        if (pair.AsList()[0].AsString() == name) {
            return &pair.AsList()[1];
        }
    }
    return nullptr;
}

float Number(const Value* value, float fallback) {
    return value ? static_cast<float>(value->AsDouble()) : fallback;
}

Keyframe ReadKey(const Value& value) {
    if (IsObjectForm(value)) {
        const Value* time = Member(value, "time");
        const Value* at = Member(value, "value");
        if (!time || !at) {
            throw std::invalid_argument("a curve key wants \"time\" and \"value\"");
        }
        return {Number(time, 0), Number(at, 0), Number(Member(value, "inTangent"), 0),
                Number(Member(value, "outTangent"), 0)};
    }
    if (value.GetKind() != Value::Kind::List) {
        throw std::invalid_argument("a curve key is [time, value, inTangent, outTangent]");
    }
    const ValueList& numbers = value.AsList();
    if (numbers.size() < 2 || numbers.size() > 4) {
        throw std::invalid_argument("a curve key is [time, value, inTangent, outTangent]");
    }
    // Left-out tangents stay 0, so [1, 5] is a flat key of value 5 at time 1.
    Keyframe key{static_cast<float>(numbers[0].AsDouble()), static_cast<float>(numbers[1].AsDouble())};
    if (numbers.size() > 2) {
        key.inTangent = static_cast<float>(numbers[2].AsDouble());
    }
    if (numbers.size() > 3) {
        key.outTangent = static_cast<float>(numbers[3].AsDouble());
    }
    return key;
}

CurveWrap ReadWrap(const Value* value) {
    if (!value) {
        return CurveWrap::Clamp;
    }
    const std::string& name = value->AsString();
    if (name == "clamp") {
        return CurveWrap::Clamp;
    }
    if (name == "loop") {
        return CurveWrap::Loop;
    }
    if (name == "pingPong") {
        return CurveWrap::PingPong;
    }
    throw std::invalid_argument("a curve wraps by \"clamp\", \"loop\" or \"pingPong\", not \"" + name + "\"");
}

/// Cubic Hermite between two keys; an infinite tangent holds the left value.
float Interpolate(const Keyframe& a, const Keyframe& b, float time) {
    float span = b.time - a.time;
    if (span <= 0) {
        return b.value;
    }
    // An infinite slope would turn the sum below into infinity or NaN, so one on either side makes
    // the segment a step.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) {
        return a.value;
    }
    float t = (time - a.time) / span;
    float t2 = t * t;
    float t3 = t2 * t;
    // Tangents are slopes per unit of time, hence the scaling by span. With flat tangents from 0
    // to 10, t = 0.25 gives h01 = 0.15625 and a result of 1.5625.
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : m_keys(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order and form a jump: the curve runs up to
    // the first one's value and leaves from the last one's.
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void Curve::AddKey(Keyframe key) {
    // Finds the first key not earlier than the new one: either the key to replace or the one to
    // insert before.
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (at != m_keys.end() && at->time == key.time) {
        *at = key;
    } else {
        m_keys.insert(at, key);
    }
}

float Curve::WrapTime(float time) const {
    float start = StartTime();
    float end = EndTime();
    float span = end - start;
    // Both ends count as inside, so a loop asked at exactly its end answers the last key, not the
    // first.
    if (span <= 0 || (time >= start && time <= end)) {
        return time;
    }
    CurveWrap wrap = time < start ? preWrap : postWrap;
    switch (wrap) {
        case CurveWrap::Clamp:
            return std::clamp(time, start, end);
        case CurveWrap::Loop:
            // With keys from 1 to 3, time 3.5 gives 1 + Repeat(2.5, 2) = 1.5.
            return start + Math::Repeat(time - start, span);
        case CurveWrap::PingPong: {
            // One period runs there and back. With keys from 1 to 3, time 3.5 gives t = 2.5,
            // mirrored to 4 - 2.5 = 1.5, so the answer is 2.5.
            float t = Math::Repeat(time - start, span * 2);
            return start + (t > span ? span * 2 - t : t);
        }
    }
    return time;
}

float Curve::Evaluate(float time) const {
    if (m_keys.empty()) {
        return 0;
    }
    if (m_keys.size() == 1) {
        return m_keys.front().value;
    }
    time = WrapTime(time);
    if (time <= m_keys.front().time) {
        return m_keys.front().value;
    }
    if (time >= m_keys.back().time) {
        return m_keys.back().value;
    }
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return Interpolate(*(next - 1), *next, time);
}

Curve Curve::FromValue(const Value& value) {
    if (value.IsNone()) {
        return {};
    }
    if (value.GetBoxed()) {
        return *value.AsRecord<Curve>();
    }
    if (value.GetKind() != Value::Kind::List) {
        throw std::invalid_argument("a curve is an array of keys or {\"keys\": [...]}");
    }
    const Value* keys = &value;
    Curve curve;
    if (IsObjectForm(value)) {
        keys = Member(value, "keys");
        if (!keys) {
            throw std::invalid_argument("a curve object wants \"keys\"");
        }
        curve.preWrap = ReadWrap(Member(value, "preWrap"));
        curve.postWrap = ReadWrap(Member(value, "postWrap"));
    }
    std::vector<Keyframe> read;
    for (const Value& key : keys->AsList()) {
        read.push_back(ReadKey(key));
    }
    // The assignment below replaces the whole curve, wrap modes included, so they are saved first
    // and put back after.
    CurveWrap pre = curve.preWrap;
    CurveWrap post = curve.postWrap;
    curve = Curve(std::move(read));
    curve.preWrap = pre;
    curve.postWrap = post;
    return curve;
}

Value Curve::ToValue() const {
    // Boxes a copy, so later edits to this curve do not reach the value.
    return Value(std::make_shared<Curve>(*this));
}

void Curve::Describe(TypeBuilder<Curve>& type) {
    type.Constructor().Method("Evaluate", &Curve::Evaluate).Property("keyCount", &Curve::KeyCount);
}

}  // namespace Engine
