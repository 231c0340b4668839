/*
 * Tests ranges from world positions and the axes of `self` alone; the target's own size and
 * rotation play no part, and nothing is stored between calls.
 */
#include "core/character/AttackHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"

using Engine::Vector3;

namespace {

constexpr float kNormaliseAbove = 0.00001f;

// Gives zero for a tiny vector instead of dividing by almost nothing. In IsInSector a target on
// the same spot thus has cosine 0, which reads as 90 degrees and passes only when `angle` exceeds
// 180.
Vector3 Normalised(Vector3 v) {
    float length = glm::length(v);
    return length > kNormaliseAbove ? v / length : Vector3(0.0f);
}

}  // namespace

bool AttackHelper::IsInSector(const Engine::Node& self, const Engine::Node& target, float angle,
                              float radius) {
    Vector3 offset = target.Position() - self.Position();
    // Clamped: rounding may push the cosine of a target dead ahead past 1.
    float cosine = std::clamp(glm::dot(Normalised(offset), self.Forward()), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine)) < angle / 2 && glm::length(offset) < radius;
}

bool AttackHelper::IsInRect(const Engine::Node& self, const Engine::Node& target, float forwardDistance,
                            float rightDistance) {
    Vector3 offset = target.Position() - self.Position();
    float ahead = glm::dot(self.Forward(), offset);
    // The offset along the up axis is not tested, so height does not matter.
    return ahead > 0 && ahead <= forwardDistance && std::abs(glm::dot(self.Right(), offset)) < rightDistance;
}

bool AttackHelper::IsInCircle(const Engine::Node& self, const Engine::Node& target, float radius) {
    return glm::distance(self.Position(), target.Position()) <= radius;
}
