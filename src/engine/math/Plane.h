#pragma once

#include <cmath>

#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace Engine {

/// A plane as a unit normal and the signed distance of the origin from it:
/// points p with dot(normal, p) + distance = 0 lie on it. A plane made from a
/// zero normal is degenerate: it has no sides and no ray meets it.
struct Plane {
    Vector3 normal{0.0f};
    float distance = 0;

    Plane() = default;
    Plane(Vector3 inNormal, Vector3 point)
        : normal(Math::Normalize(inNormal)), distance(-glm::dot(normal, point)) {}
    Plane(Vector3 inNormal, float d) : normal(Math::Normalize(inNormal)), distance(d) {}

    bool IsDegenerate() const { return normal == Vector3(0.0f); }
    /// Positive on the side the normal points to.
    float GetDistanceToPoint(Vector3 point) const { return glm::dot(normal, point) + distance; }
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0; }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
    Plane Flipped() const { return {-normal, -distance}; }

    /// Where the ray's line meets the plane, as a distance along the ray; false
    /// when the ray runs parallel to the plane (or the plane is degenerate), or
    /// when the meeting point lies behind the ray's origin (then `enter` is
    /// negative).
    bool Raycast(const Ray& ray, float& enter) const {
        float facing = glm::dot(ray.direction, normal);
        if (std::abs(facing) < Math::kEpsilon) {
            enter = 0;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin) / facing;
        return enter > 0;
    }
};

}  // namespace Engine
