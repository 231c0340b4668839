#pragma once

#include "engine/math/Math.h"

namespace CommonUtility {

/// A quadratic Bézier curve.
class Bezier2 {
public:
    Bezier2(Engine::Vector3 v0, Engine::Vector3 v1, Engine::Vector3 v2) : p0(v0), p1(v1), p2(v2) {}

    /// (1 - t)² p0 + 2 (1 - t) t p1 + t² p2; t is not clamped.
    Engine::Vector3 GetPointAtTime(float t) const {
        return p0 + t * t * (p0 - 2.0f * p1 + p2) + 2.0f * t * (p1 - p0);
    }

    Engine::Vector3 p0;
    Engine::Vector3 p1;
    Engine::Vector3 p2;
};

}  // namespace CommonUtility
