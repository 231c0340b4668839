#pragma once

#include <algorithm>

#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= xMax() && p.y <= yMax(); }
    bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    /// The common part; zero-sized when they do not meet.
    Rect Intersect(const Rect& o) const {
        Vector2 lo = glm::max(min(), o.min());
        Vector2 hi = glm::max(lo, glm::min(max(), o.max()));
        return MinMax(lo, hi);
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Insets of a layout group, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

/// Where content sits in its box: texts and layout groups.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The horizontal (0, 0.5, 1) and vertical (1 top, 0.5, 0 bottom) fractions of an anchor.
inline Vector2 AnchorFractions(TextAnchor anchor) {
    int index = static_cast<int>(anchor);
    int column = index % 3;
    int row = index / 3;
    return {column * 0.5f, 1.0f - row * 0.5f};
}

namespace detail {
/// Four numbers from a Vector4 or a list (as scene files write them).
Vector4 FourNumbers(const Value& value);
}  // namespace detail

/// Rects travel as (x, y, width, height).
template <>
struct ValueTraits<Rect> {
    static Value To(const Rect& r) { return Vector4{r.x, r.y, r.width, r.height}; }
    static Rect From(const Value& v) {
        Vector4 n = detail::FourNumbers(v);
        return {n.x, n.y, n.z, n.w};
    }
};

/// Offsets travel as (left, right, top, bottom).
template <>
struct ValueTraits<RectOffset> {
    static Value To(const RectOffset& r) {
        return Vector4{static_cast<float>(r.left), static_cast<float>(r.right), static_cast<float>(r.top),
                       static_cast<float>(r.bottom)};
    }
    static RectOffset From(const Value& v) {
        Vector4 n = detail::FourNumbers(v);
        return {static_cast<int>(n.x), static_cast<int>(n.y), static_cast<int>(n.z), static_cast<int>(n.w)};
    }
};

}  // namespace Engine
