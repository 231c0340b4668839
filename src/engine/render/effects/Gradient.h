#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace Engine {

/// Colours along [0, 1], blended linearly between keys. Without `times` the
/// keys are evenly spaced; with none it is white.
struct Gradient {
    std::vector<Color> colors;
    std::vector<float> times;

    static Gradient Between(Color from, Color to) { return {{from, to}, {}}; }
    Color Evaluate(float t) const;
    bool Empty() const { return colors.empty(); }
};

/// Numbers along [0, 1], evenly spaced keys blended linearly; empty is 1.
float EvaluateCurve(const std::vector<float>& keys, float t);

}  // namespace Engine
