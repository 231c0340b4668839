#pragma once

#include <cstdint>

namespace Engine {

/// The shape of a tween's progress over its duration. "In" starts slowly,
/// "Out" ends slowly, "InOut" does both.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Easing {

/// The eased progress for `t` in [0, 1]; 0 at 0 and 1 at 1 (elastic and back
/// eases overshoot in between).
float Apply(Ease ease, float t);

}  // namespace Easing
}  // namespace Engine
