/*
 * Implements rotation, interpolation and smoothing helpers on top of glm, converting between the
 * degrees callers use and the radians glm expects. The functions keep no state of their own;
 * SmoothDamp carries its speed from step to step in a variable the caller owns. Several degenerate
 * inputs, such as a zero vector or equal bounds, get a fixed answer instead of a division by zero.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Math {

Quaternion Euler(Vector3 degrees) {
    Vector3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign, so -90 needs the shift to become 270. A tiny negative such as -1e-9
    // rounds to 360 when shifted, which the last line turns into 0.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) {
        wrapped += 360.0f;
    }
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
}  // namespace

Vector3 EulerAngles(Quaternion rotation) {
    Quaternion q = rotation;
    // Inverse of Euler: the rotation matrix is Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Column-major: m[col][row]. Row 1, column 2 is -sin(x).
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so y
    // takes the whole turn and z is 0.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    return glm::angleAxis(glm::radians(degrees), Normalize(axis));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = Normalize(forward);
    if (glm::dot(f, f) == 0.0f) {
        return kIdentity;
    }
    Vector3 r = glm::cross(up, f);
    // An `up` that is zero or parallel to forward yields no right axis, so another is substituted:
    // y, or x when forward is itself nearly vertical.
    if (glm::dot(r, r) < 1e-10f) {
        r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

Vector3 Normalize(Vector3 v) {
    float length = glm::length(v);
    return length > kEpsilon ? v / length : Vector3(0.0f);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

float Angle(Vector3 a, Vector3 b) {
    float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the cosine slightly past 1, where acos would give NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)));
}

bool Approximately(Vector3 a, Vector3 b) {
    Vector3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

float Repeat(float t, float length) {
    // Rounding down folds negatives upward: Repeat(-1, 3) is -1 + 3 = 2.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Within reach it lands exactly on the target, so repeated steps do not swing around it.
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float length = glm::length(d);
    if (length <= maxDistance || length == 0.0f) {
        return target;
    }
    return current + d / length * maxDistance;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of exp(-x); for x of 0 or more it stays between 0 and 1, so a long
    // step does not blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = (result - target) / deltaTime;
    }
    return result;
}

}  // namespace Engine::Math
