#pragma once

#include "engine/math/Math.h"

namespace Engine {

/// A half-line in world space. The direction is kept at length 1 (zero when
/// it was given as zero), so `GetPoint(d)` lies `d` units from the origin.
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f};

    Ray() = default;
    Ray(Vector3 from, Vector3 towards) : origin(from), direction(Math::Normalize(towards)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
