#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Frame.h"

namespace Engine {
namespace {

constexpr int kChunkFrames = 1024;  // about 23 ms of latency
constexpr int kVoices = 32;         // sounds that can be heard at once
// Sources keep time right after the input is read, before any game code runs.
constexpr int kAudioHookOrder = -80;

enum class DeviceState { Untried, Open, Missing };

struct Device {
    DeviceState state = DeviceState::Untried;
    float volume = 1;
};

Device& GetDevice() {
    static Device device;
    return device;
}

/// The last stretch of mixed output; written on the audio thread.
struct Tap {
    std::mutex lock;
    std::vector<std::int16_t> ring;  // interleaved, kChannels per frame
    std::uint64_t frames = 0;
    bool on = false;
};

Tap& GetTap() {
    static Tap tap;
    return tap;
}

void SDLCALL CopyToTap(void*, Uint8* stream, int length) {
    Tap& tap = GetTap();
    std::lock_guard guard(tap.lock);
    if (!tap.on || tap.ring.empty()) {
        return;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    std::size_t count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    std::size_t ringFrames = tap.ring.size() / Audio::kChannels;
    for (std::size_t i = 0; i < count; i += Audio::kChannels) {
        std::size_t slot = (tap.frames % ringFrames) * Audio::kChannels;
        std::copy_n(samples + i, Audio::kChannels, tap.ring.begin() + static_cast<std::ptrdiff_t>(slot));
        ++tap.frames;
    }
}

// Without a sound server SDL opens the card through ALSA, which, when there is no
// card, prints an error of its own for every name it tries before SDL reports the
// one failure we print. Its error handler is global to the library SDL loads (the
// same instance as ours), so a quiet one is set first. The library stays loaded.
void QuietAlsaErrors(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                     const char* /*format*/, ...) {}

void QuietAlsa() {
    using ErrorHandler = decltype(&QuietAlsaErrors);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    if (void* set = dlsym(alsa, "snd_lib_error_set_handler"); set != nullptr) {
        reinterpret_cast<int (*)(ErrorHandler)>(set)(QuietAlsaErrors);
    }
}

void ApplyVolume() {
    Mix_MasterVolume(static_cast<int>(std::lround(GetDevice().volume * MIX_MAX_VOLUME)));
}

// At exit the sources may be gone already; their voices free their chunks
// later, which the mixer allows once closed.
void CloseDevice() {
    Device& device = GetDevice();
    if (device.state == DeviceState::Open) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device.state = DeviceState::Untried;
}

}  // namespace

bool Audio::Open() {
    Device& device = GetDevice();
    if (device.state != DeviceState::Untried) {
        return device.state == DeviceState::Open;
    }
    device.state = DeviceState::Missing;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "No sound device (%s); playing silently\n", SDL_GetError());
        return false;
    }
    // No changes allowed: SDL converts, so the mix format is always ours.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr, 0) != 0) {
        std::fprintf(stderr, "No sound device (%s); playing silently\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device.state = DeviceState::Open;
    Mix_AllocateChannels(kVoices);
    ApplyVolume();
    GetTap();  // made before the exit handler, so it outlives the audio thread
    Mix_SetPostMix(CopyToTap, nullptr);
    static bool closesAtExit = false;
    if (!closesAtExit) {
        closesAtExit = true;
        std::atexit(CloseDevice);
    }
    return true;
}

bool Audio::IsOpen() {
    return GetDevice().state == DeviceState::Open;
}

void Audio::Close() {
    if (IsOpen()) {
        AudioSource::SilenceAll();
    }
    CloseDevice();
}

void Audio::SetVolume(float volume) {
    GetDevice().volume = std::clamp(volume, 0.0f, 1.0f);
    if (IsOpen()) {
        ApplyVolume();
    }
}

float Audio::Volume() {
    return GetDevice().volume;
}

void Audio::StartOutputTap(double seconds) {
    Tap& tap = GetTap();
    std::lock_guard guard(tap.lock);
    auto frames = static_cast<std::size_t>(std::max(1.0, seconds * kFrequency));
    tap.ring.assign(frames * kChannels, 0);
    tap.frames = 0;
    tap.on = true;
}

void Audio::StopOutputTap() {
    Tap& tap = GetTap();
    std::lock_guard guard(tap.lock);
    tap.on = false;
    tap.ring.clear();
}

std::uint64_t Audio::TapFrames() {
    Tap& tap = GetTap();
    std::lock_guard guard(tap.lock);
    return tap.frames;
}

std::vector<std::int16_t> Audio::ReadTap(std::uint64_t from, std::size_t count) {
    Tap& tap = GetTap();
    std::lock_guard guard(tap.lock);
    std::vector<std::int16_t> out;
    std::uint64_t ringFrames = tap.ring.size() / kChannels;
    if (ringFrames == 0) {
        return out;
    }
    std::uint64_t oldest = tap.frames > ringFrames ? tap.frames - ringFrames : 0;
    from = std::max(from, oldest);
    std::uint64_t end = std::min<std::uint64_t>(tap.frames, from + count);
    for (std::uint64_t frame = from; frame < end; ++frame) {
        auto slot = static_cast<std::ptrdiff_t>((frame % ringFrames) * kChannels);
        out.insert(out.end(), tap.ring.begin() + slot, tap.ring.begin() + slot + kChannels);
    }
    return out;
}

void Audio::Register() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    Resources::RegisterLoader<AudioClip>(
        [](std::string_view path) { return AudioClip::FromWav(Resources::Require(path), path); });
    Types::Register<AudioSource>("AudioSource");
    Frame::AddHook(Phase::Input, AudioSource::AdvanceAll, kAudioHookOrder);
}

}  // namespace Engine
