/*
 * Scale changes run through SetTimeScale, which clamps the value and then sets the fixed step in
 * proportion. FadeTimeScale feeds it a partial step per call. Pausing and resuming write to the
 * engine directly and leave the fixed step alone.
 */
#include "core/time/RqTimeUtility.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/log/Console.h"
#include "engine/scene/Time.h"

namespace Oru {
namespace {

constexpr float kReferenceFixedStep = 0.02f;
constexpr float kFadeFramesPerSecond = 60.0f;
constexpr float kFadeSnap = 0.01f;

}  // namespace

float RqTimeUtility::TimeScale() {
    return Engine::Time::TimeScale();
}

void RqTimeUtility::SetTimeScale(float value) {
    if (std::isnan(value)) {
        // Not a scale at all: the engine would stand still and refuse the fixed step.
        Console::Warning("Warning: (Gorsk_TimeUtility) TimeScale was not a number and is left as it was.");
        return;
    }
    float scale = ClampTimeScale(value);
    Engine::Time::SetTimeScale(scale);
    // Scales the initial step, not the current one, so repeated calls do not compound: 0.02 at
    // scale 0.5 gives 0.01.
    Engine::Time::SetFixedDeltaTime(InitialFixedTimeStep() * scale);
}

float RqTimeUtility::InitialFixedTimeStep() {
    // Captured once; SetTimeScale reads it before its first overwrite of the engine's step.
    static const float initial = Engine::Time::FixedDeltaTime();
    return initial;
}

float RqTimeUtility::ClampTimeScale(float t) {
    if (t >= m_MinTimeScale && t <= m_MaxTimeScale) {
        return t;
    }
    Console::Warning(fmt::format(
        "Warning: (Gorsk_TimeUtility) TimeScale was clamped to within the supported range ({} - {}).",
        m_MinTimeScale, m_MaxTimeScale));
    return std::clamp(t, m_MinTimeScale, m_MaxTimeScale);
}

float RqTimeUtility::AdjustedTimeScale() {
    return 1.0f / (TimeScale() * (kReferenceFixedStep / Engine::Time::FixedDeltaTime()));
}

void RqTimeUtility::FadeTimeScale(float targetTimeScale, float fadeSpeed) {
    float current = TimeScale();
    if (current == targetTimeScale) {
        return;
    }
    float target = ClampTimeScale(targetTimeScale);
    // With a 1/60 s frame and speed 0.1 the factor is 0.1, so 1 fading to 0.5 moves to 0.95. The
    // cap at 1 prevents overshoot.
    float factor = std::clamp(Engine::Time::DeltaTime() * kFadeFramesPerSecond * fadeSpeed, 0.0f, 1.0f);
    SetTimeScale(current + (target - current) * factor);
    // A proportional step only creeps closer, so the last bit is jumped.
    if (std::fabs(TimeScale() - target) < kFadeSnap) {
        SetTimeScale(target);
    }
}

void RqTimeUtility::SetPaused(bool paused) {
    if (paused && !m_Paused) {
        m_Paused = true;
        m_TimeScaleOnPause = TimeScale();
        // Bypasses ClampTimeScale, which would raise 0 to 0.1.
        Engine::Time::SetTimeScale(0);
    } else if (!paused && m_Paused) {
        m_Paused = false;
        Engine::Time::SetTimeScale(m_TimeScaleOnPause);
        m_TimeScaleOnPause = 1.0f;
    }
}

}  // namespace Oru
