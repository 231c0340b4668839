#pragma once

#include "engine/math/Math.h"

namespace Engine {

/// A half-line from `origin` along `direction` (of length 1).
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
