/*
 * Stores a box as centre and half-size, and converts to and from corner form where that is easier
 * to work with.
 */
#pragma once

#include <algorithm>

#include "engine/math/Math.h"

namespace Engine {

/// An axis-aligned box.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    // A default box is the point at the origin, so growing one keeps the origin inside. Start from
    // FromMinMax(p, p) to enclose only given points.
    void Encapsulate(Vector3 point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    // Points on a face count as inside.
    bool Contains(Vector3 point) const {
        Vector3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

}  // namespace Engine
