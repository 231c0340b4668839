/*
 * Supplies the mathematics of the path: Bezier blends for positions, numbers and rotations, a
 * frame of three perpendicular vectors for each sampled knot, and a few ray, line and rotation
 * helpers. The functions keep no state; CalcVectors builds its frames on the tangents that
 * TangentAt estimates from neighbouring knots.
 */
#include "ui/path/MathUtils.h"

#include <cmath>

using namespace Engine;

namespace {

/// Knots whose tangent points straight up or down take this up vector, so
/// that the normal (up × tangent) does not vanish.
const Vector3 kTiltedUp{0, 1, 0.01f};
const Vector3 kDown{0, -1, 0};

/// Beyond the last knot, and the fraction that reaches past the middle rotation.
constexpr float kOvershoot = 2;
constexpr float kHalf = 0.5f;

// Needs at least two knots. An inner knot averages the unit directions of its two sides, so a long
// side weighs no more than a short one.
Vector3 TangentAt(const std::vector<Vector3>& knots, std::size_t i) {
    std::size_t n = knots.size();
    Vector3 t1;
    Vector3 t2;
    if (i == 0) {
        t1 = t2 = knots[1] - knots[0];
    } else if (i == n - 1) {
        t1 = t2 = knots[i] - knots[i - 1];
    } else {
        t1 = Math::Normalize(knots[i] - knots[i - 1]);
        t2 = Math::Normalize(knots[i + 1] - knots[i]);
    }
    // Where the path doubles back the two directions cancel out, so the outgoing one is taken.
    Vector3 tangent = Math::Approximately(t1, -t2) ? t2 : Math::Normalize(t1 + t2);
    // Coinciding knots give a zero tangent; the search then looks ahead for the first knot that
    // lies elsewhere. If knots 0 and 1 coincide, knot 0 takes its direction from knot 2.
    for (std::size_t k = i + 2; glm::length(tangent) == 0 && k < n; ++k) {
        tangent = Math::Normalize(knots[k] - knots[i]);
    }
    return tangent;
}

}  // namespace

Vector3 MathUtils::Vector3Bezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

float MathUtils::FloatBezier(float p0, float p1, float p2, float p3, float t) {
    float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

Quaternion MathUtils::QuaternionBezier(Quaternion p, Quaternion prevP, Quaternion nextP, Quaternion nextNextP,
                                       float stepPos) {
    // With the fraction 2 clamped to 1, a is halfway between p and nextP, and b below equals
    // nextP. A turn of 90 degrees about one axis thus blends 0, 45, 90 and 90 degrees, and stands
    // at 61.875 degrees when stepPos is 0.5.
    Quaternion a = QuaternionNormalize(Math::Slerp(Math::Slerp(prevP, p, kOvershoot), nextP, kHalf));
    Quaternion c = QuaternionNormalize(Math::Slerp(Math::Slerp(p, nextP, kOvershoot), nextNextP, kHalf));
    Quaternion b = QuaternionNormalize(Math::Slerp(c, nextP, kOvershoot));
    float t = stepPos;
    Quaternion q1 = Math::Slerp(p, a, t);
    Quaternion q2 = Math::Slerp(a, b, t);
    Quaternion q3 = Math::Slerp(b, nextP, t);
    return Math::Slerp(Math::Slerp(q1, q2, t), Math::Slerp(q2, q3, t), t);
}

Quaternion MathUtils::QuaternionNormalize(Quaternion q) {
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 0)) {
        return Math::kIdentity;
    }
    return Quaternion(q.w / length, q.x / length, q.y / length, q.z / length);
}

void MathUtils::CalcVectors(const std::vector<Vector3>& actKnotList, std::vector<Vector3>& normalList,
                            std::vector<Vector3>& tangentList, std::vector<Vector3>& bitangentList) {
    if (actKnotList.size() < 2) {
        return;
    }
    normalList.clear();
    tangentList.clear();
    bitangentList.clear();
    for (std::size_t i = 0; i < actKnotList.size(); ++i) {
        Vector3 tangent = TangentAt(actKnotList, i);
        bool vertical = Math::Approximately(tangent, Math::kUp) || Math::Approximately(tangent, kDown);
        // On a level path along +z the normal is +x and the bitangent +y, so the bitangent is the
        // upward side of the frame.
        Vector3 normal = Math::Normalize(glm::cross(vertical ? kTiltedUp : Math::kUp, tangent));
        normalList.push_back(normal);
        tangentList.push_back(tangent);
        bitangentList.push_back(glm::cross(tangent, normal));
    }
}

Vector3 MathUtils::RayPlaneIntersect(Vector3 point, Vector3 direct, Vector3 planeNormal, Vector3 planePoint) {
    // The factor may be negative, so a plane behind the point is met as well. The length of direct
    // cancels out.
    return point + direct * (glm::dot(planePoint - point, planeNormal) / glm::dot(direct, planeNormal));
}

float MathUtils::PointLineDistance(Vector3 point, Vector3 linePoint1, Vector3 linePoint2) {
    // Pythagoras: the squared distance to linePoint1 less the squared part along the line. The
    // order of the two line points does not matter.
    Vector3 v = point - linePoint1;
    Vector3 e = Math::Normalize(linePoint1 - linePoint2);
    float along = glm::dot(v, e);
    return std::sqrt(glm::dot(v, v) - along * along);
}

Vector3 MathUtils::RotateAround(Vector3 position, Vector3 center, Vector3 axis, float angle) {
    return center + Math::AngleAxis(angle, Math::Normalize(axis)) * (position - center);
}
