#pragma once

#include <functional>

namespace Engine {

/// The engine's clocks. Read on the main thread; the frame loop advances them.
///
/// Game time is scaled by the time scale; unscaled time is not. While fixed
/// steps run, DeltaTime answers the fixed step. A long frame counts as a third
/// of a second at most.
class Time {
public:
    static constexpr double kFixedStep = 0.02;        ///< the default fixed step, seconds of game time
    static constexpr double kMaximumDelta = 1.0 / 3;  ///< longest frame that counts

    static float DeltaTime();
    /// The frame's scaled time, smoothed over the last frames so that one
    /// long frame does not jolt what follows it.
    static float SmoothDeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    /// Sets the length of a fixed step in game seconds (kFixedStep at start);
    /// slow motion shortens it so that physics stays smooth.
    static void SetFixedDeltaTime(float seconds);
    static double GameTime();      ///< scaled seconds since start
    static double UnscaledTime();  ///< unscaled seconds since start
    static double FixedTime();     ///< game time of the current or last fixed step
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static long FrameCount();
    static bool InFixedStep();

    /// Replaces the real clock (seconds, monotonic); for tests that step frames
    /// as fast as they can. Null restores the system clock.
    static void SetClock(std::function<double()> clock);

    // Driven by the frame loop.
    static void BeginFrame();
    static void SetInFixedStep(bool fixed);
    static void AdvanceFixed();
    /// Whether another fixed step is due in this frame.
    static bool FixedStepDue();
};

}  // namespace Engine
