#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  ///< linear RGBA in [0, 1]

/// Space is left-handed: x right, y up, z forward. Angles are in degrees.
namespace Math {

constexpr float kEpsilon = 1e-5f;

inline const Vector3 kRight{1, 0, 0};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kForward{0, 0, 1};
inline const Quaternion kIdentity{1, 0, 0, 0};

/// The rotation that applies z, then x, then y (degrees).
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3{x, y, z});
}
/// The Euler angles of a rotation, each in [0, 360).
Vector3 EulerAngles(Quaternion rotation);
/// A turn of `degrees` about `axis`; a positive turn about y takes +x to -z.
Quaternion AngleAxis(float degrees, Vector3 axis);
/// The rotation whose forward is `forward` and whose up is as near `up` as it can be.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);
/// `v` scaled to length 1, or zero when its length is 1e-5 or less.
Vector3 Normalize(Vector3 v);
/// Spherical interpolation with the fraction clamped to [0, 1].
Quaternion Slerp(Quaternion a, Quaternion b, float t);
/// Angle in degrees between two directions.
float Angle(Vector3 a, Vector3 b);
/// Equal when the squared length of the difference is below 1e-10.
bool Approximately(Vector3 a, Vector3 b);
float Repeat(float t, float length);
float Clamp01(float t);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace Math
}  // namespace Engine
