#pragma once

#include <vector>

#include "engine/math/Math.h"

/// Curve and frame helpers of the waypoint path and its tube mesh. Vectors
/// normalise only above a length of 0.00001, rotations interpolate with the
/// fraction clamped to [0, 1], and angles are degrees.
class MathUtils {
public:
    /// The cubic Bernstein sum; `t` is not clamped.
    static Engine::Vector3 Vector3Bezier(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                         Engine::Vector3 p3, float t);
    static float FloatBezier(float p0, float p1, float p2, float p3, float t);
    /// A smooth turn from `p` (at 0) to `nextP` (at 1). The neighbours are
    /// taken for the shape of the call but, the inner fractions being
    /// clamped, do not change the result.
    static Engine::Quaternion QuaternionBezier(Engine::Quaternion p, Engine::Quaternion prevP,
                                               Engine::Quaternion nextP, Engine::Quaternion nextNextP,
                                               float stepPos);
    /// Unit length; the identity for a zero or non-numeric length.
    static Engine::Quaternion QuaternionNormalize(Engine::Quaternion q);
    /// Fills normal, tangent and bitangent per knot of a sampled path. With
    /// fewer than two knots the lists are left as they are.
    static void CalcVectors(const std::vector<Engine::Vector3>& actKnotList,
                            std::vector<Engine::Vector3>& normalList,
                            std::vector<Engine::Vector3>& tangentList,
                            std::vector<Engine::Vector3>& bitangentList);
    /// Where the ray from `point` along `direct` meets the plane; a ray
    /// parallel to the plane gives non-numbers.
    static Engine::Vector3 RayPlaneIntersect(Engine::Vector3 point, Engine::Vector3 direct,
                                             Engine::Vector3 planeNormal, Engine::Vector3 planePoint);
    static float PointLineDistance(Engine::Vector3 point, Engine::Vector3 linePoint1,
                                   Engine::Vector3 linePoint2);
    static Engine::Vector3 RotateAround(Engine::Vector3 position, Engine::Vector3 center,
                                        Engine::Vector3 axis, float angle);
};
