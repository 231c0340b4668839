/*
 * Maps each feedback kind to a vibration pattern and plays it once. Play checks the player's
 * switch, then whether a vibrator is present, and only then hands over the pattern.
 */
#include "platform/haptics/Haptics.h"

#include <vector>

#include "platform/haptics/Vibrate.h"

namespace Oru {
namespace {

constexpr int kNoRepeat = -1;

/// Off and on lengths in milliseconds, as the vibrator takes them.
std::vector<std::int64_t> Pattern(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection:
            // The leading 0 is an off length, so the vibration starts at once; odd positions hold
            // the on lengths.
            return {0, 10};
        case HapticTypes::Success:
            return {0, 40, 60, 40};
        case HapticTypes::Warning:
            return {0, 60, 80, 60};
        case HapticTypes::Failure:
            // Three pulses of 80 ms with 60 ms pauses, 360 ms in all.
            return {0, 80, 60, 80, 60, 80};
        case HapticTypes::LightImpact:
            return {0, 20};
        case HapticTypes::MediumImpact:
            return {0, 40};
        case HapticTypes::HeavyImpact:
            return {0, 80};
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return {};
}

}  // namespace

void Haptics::Play(HapticTypes type, bool force) {
    if (!hapticsEnabled && !force) {
        return;
    }
    // Built for each play, so it uses the service that is set at that moment.
    Vibrate vibrator;
    if (vibrator.HasVibrator()) {
        vibrator.DoVibrate(Pattern(type), kNoRepeat);
    }
}

std::string_view Haptics::Name(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection:
            return "Selection";
        case HapticTypes::Success:
            return "Success";
        case HapticTypes::Warning:
            return "Warning";
        case HapticTypes::Failure:
            return "Failure";
        case HapticTypes::LightImpact:
            return "LightImpact";
        case HapticTypes::MediumImpact:
            return "MediumImpact";
        case HapticTypes::HeavyImpact:
            return "HeavyImpact";
    }
    return "None";
}

}  // namespace Oru
