#pragma once

#include <string_view>

namespace Oru {

/// The kinds of haptic feedback the game's screens ask for.
enum class HapticTypes : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6
};

/// Typed haptic feedback, played on the device's vibrator (a controller's
/// rumble on a desktop) as a short pattern per kind. Main thread only.
class Haptics {
public:
    /// The player's switch; a forced play ignores it.
    static inline bool hapticsEnabled = true;

    static void Play(HapticTypes type, bool force = false);
    static std::string_view Name(HapticTypes type);
};

}  // namespace Oru
