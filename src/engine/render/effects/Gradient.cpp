/*
 * Samples colour and number keys at a position in [0, 1], finding the two neighbouring keys and
 * blending between them.
 */
#include "engine/render/effects/Gradient.h"

#include <algorithm>

namespace Engine {

Color Gradient::Evaluate(float t) const {
    if (colors.empty()) {
        return Color(1.0f);
    }
    t = Math::Clamp01(t);
    std::size_t n = colors.size();
    // A key without a time of its own gets an even one: three keys lie at 0, 0.5 and 1.
    auto timeOf = [&](std::size_t i) {
        return i < times.size() ? times[i]
                                : (n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1));
    };
    if (t <= timeOf(0)) {
        return colors.front();
    }
    for (std::size_t i = 1; i < n; ++i) {
        float t1 = timeOf(i);
        if (t <= t1) {
            float t0 = timeOf(i - 1);
            // Here t is past key i - 1, so with keys at 0, 0.5 and 1, t = 0.75 gives f = 0.5.
            float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            return glm::mix(colors[i - 1], colors[i], f);
        }
    }
    return colors.back();
}

float EvaluateCurve(const std::vector<float>& keys, float t) {
    if (keys.empty()) {
        return 1.0f;
    }
    if (keys.size() == 1) {
        return keys.front();
    }
    float at = Math::Clamp01(t) * static_cast<float>(keys.size() - 1);
    // At t = 1 with three keys, at is 2; the limit keeps i at 1, so i + 1 stays in range and the
    // blend gives the last key.
    std::size_t i = std::min(static_cast<std::size_t>(at), keys.size() - 2);
    return Math::Lerp(keys[i], keys[i + 1], at - static_cast<float>(i));
}

}  // namespace Engine
