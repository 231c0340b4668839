/*
 * Computes eased progress from plain formulas, with no state between calls. Apply picks the
 * formula; many Out forms are the In form turned about the centre, 1 - In(1 - t), and many InOut
 * forms squeeze the two into half the time and half the height each, meeting at 0.5. Input is not
 * clamped, so callers must keep t within 0 to 1: the circular eases take the root of a negative
 * number outside it.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine::Easing {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;             ///< overshoot of the back eases, about 10 %
constexpr float kBackInOut = kBack * 1.525f;  ///< the same overshoot on each half
constexpr float kElasticPeriod = 0.3f;        ///< of the elastic swing, in units of the duration
constexpr float kElasticPeriodInOut = 0.45f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int power) {
    float result = 1;
    for (int i = 0; i < power; ++i) {
        result *= t;
    }
    return result;
}

float In(float t, int power) {
    return Power(t, power);
}
float Out(float t, int power) {
    return 1 - Power(1 - t, power);
}
// Both halves give 0.5 in the middle. With power 3, t = 0.25 gives 0.5 cubed / 2 = 0.0625 and t =
// 0.75 gives 0.9375.
float InOut(float t, int power) {
    return t < 0.5f ? Power(2 * t, power) / 2 : 1 - Power(2 - 2 * t, power) / 2;
}

float Elastic(float t, float period) {
    // The ease-in form; the others are built from it.
    if (t <= 0 || t >= 1) {
        // The formula below does not quite reach 0 at the start, so the ends are returned exactly.
        return t <= 0 ? 0 : 1;
    }
    // A quarter period puts the sine at -1 when t is 1, so the negated product ends at 1.
    float shift = period / 4;
    return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * kPi / period);
}

}  // namespace

float Apply(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return In(t, 2);
        case Ease::OutQuad:
            return Out(t, 2);
        case Ease::InOutQuad:
            return InOut(t, 2);
        case Ease::InCubic:
            return In(t, 3);
        case Ease::OutCubic:
            return Out(t, 3);
        case Ease::InOutCubic:
            return InOut(t, 3);
        case Ease::InQuart:
            return In(t, 4);
        case Ease::OutQuart:
            return Out(t, 4);
        case Ease::InOutQuart:
            return InOut(t, 4);
        case Ease::InQuint:
            return In(t, 5);
        case Ease::OutQuint:
            return Out(t, 5);
        case Ease::InOutQuint:
            return InOut(t, 5);
        case Ease::InExpo:
            // At 0 the power would still be 2^-10, about 0.001, hence the exact 0.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1) {
                return t <= 0 ? 0 : 1;
            }
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InElastic:
            return Elastic(t, kElasticPeriod);
        case Ease::OutElastic:
            return 1 - Elastic(1 - t, kElasticPeriod);
        case Ease::InOutElastic:
            return t < 0.5f ? Elastic(2 * t, kElasticPeriodInOut) / 2
                            : 1 - Elastic(2 - 2 * t, kElasticPeriodInOut) / 2;
        case Ease::InBack:
            // Negative until t passes kBack / (kBack + 1), about 0.63; t = 0.5 gives about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (u < 1) {
                return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            }
            // Moves the second half to -1 to 0, where the mirrored polynomial climbs past the end
            // value and settles on it.
            u -= 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumeration, which is then treated as linear.
    return t;
}

}  // namespace Engine::Easing
