#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

/// The sound device and its mix. Sounds are mixed as 16-bit stereo at
/// kFrequency. Main thread only, except the tap's reads, which any thread may
/// make.
///
/// Without a device (none found, or SDL_AUDIODRIVER names none that works)
/// everything stays silent, but audio sources still keep time.
class Audio {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    /// Opens the device on first use; false when there is none.
    static bool Open();
    static bool IsOpen();
    /// Silences every sound and lets the device go; runs by itself at exit.
    /// Sources keep time, and the next sound started opens the device again.
    static void Close();

    /// The overall volume, 0 to 1.
    static void SetVolume(float volume);
    static float Volume();

    /// Starts keeping the last `seconds` of the mixed output, as the device
    /// receives it (for tests and level meters).
    static void StartOutputTap(double seconds);
    static void StopOutputTap();
    /// Frames (one sample per channel) mixed since the tap started.
    static std::uint64_t TapFrames();
    /// The interleaved samples of frames from `from` on, `count` at most, of
    /// those the tap still holds.
    static std::vector<std::int16_t> ReadTap(std::uint64_t from, std::size_t count);

    /// Registers clips, sources and the sources' clock with the engine.
    static void Register();
};

}  // namespace Engine
