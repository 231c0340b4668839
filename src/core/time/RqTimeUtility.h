#pragma once

namespace Oru {

/// The time-scale service: keeps the engine's time scale within 0.1..1,
/// fades it towards a target, pauses and resumes it, and tells the timer
/// scheduler whether to count scaled or unscaled time. Main thread only.
class RqTimeUtility {
public:
    /// When set, the timer scheduler counts unscaled time. Read at each use.
    static inline bool ignoreTimeScale = false;

    static constexpr float m_MinTimeScale = 0.1f;
    static constexpr float m_MaxTimeScale = 1.0f;

    static float TimeScale();
    /// Sets the clamped scale and the fixed step that belongs to it, so that
    /// physics takes as many steps per real second in slow motion.
    static void SetTimeScale(float value);
    /// The engine's fixed step when the service was first used: the step of scale 1.
    static float InitialFixedTimeStep();
    /// The value within the supported range; a console warning when it was outside.
    static float ClampTimeScale(float t);
    /// 1 / (scale × (0.02 / fixed step)).
    static float AdjustedTimeScale();
    /// One step of a fade; call once per frame.
    static void FadeTimeScale(float targetTimeScale, float fadeSpeed);

    static bool Paused() { return m_Paused; }
    /// Pausing sets the scale to 0 and remembers it; resuming restores it.
    static void SetPaused(bool paused);

private:
    static inline bool m_Paused = false;
    static inline float m_TimeScaleOnPause = 1.0f;
};

}  // namespace Oru
