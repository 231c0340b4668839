#pragma once

#include "engine/scene/Node.h"

/// Range tests from one node to another, in world space. The sector and the
/// rectangle open along `self`'s forward axis.
class AttackHelper {
public:
    /// Within `angle` / 2 degrees of forward and nearer than `radius`; both bounds exclusive.
    static bool IsInSector(const Engine::Node& self, const Engine::Node& target, float angle, float radius);
    /// Ahead by more than 0 and at most `forwardDistance`, and less than
    /// `rightDistance` (a half width) to either side.
    static bool IsInRect(const Engine::Node& self, const Engine::Node& target, float forwardDistance,
                         float rightDistance);
    /// At most `radius` away.
    static bool IsInCircle(const Engine::Node& self, const Engine::Node& target, float radius);
};
