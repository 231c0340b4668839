/*
 * Turns the bytes of a WAV file into samples the mixer can play as they are. FromWav has SDL
 * decode the bytes into a buffer, ToMixFormat converts that buffer to the mix format, and the
 * constructor cuts the result to whole frames. A failed decoding or conversion leaves as a
 * ResourceError that begins with the path.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>

#include <SDL.h>

#include "engine/audio/Audio.h"

namespace Engine {
namespace {

std::string StemOf(std::string_view path) {
    return std::filesystem::path(path).stem().string();
}

// SDL's decoded WAV buffer, freed however the decoding ends.
struct DecodedWav {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 size = 0;
    ~DecodedWav() { SDL_FreeWAV(data); }
};

std::vector<std::int16_t> ToMixFormat(const DecodedWav& wav, std::string_view path) {
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, wav.spec.format, wav.spec.channels, wav.spec.freq, AUDIO_S16SYS,
                          Audio::kChannels, Audio::kFrequency) < 0) {
        throw ResourceError(std::string(path) + ": sound format cannot be converted (" + SDL_GetError() +
                            ")");
    }
    // SDL converts in place and the data may grow on the way, so the buffer holds len_mult times
    // the input. One second of 16-bit mono at 22050 Hz goes in as 44100 bytes and comes out as
    // 176400.
    std::vector<Uint8> bytes(static_cast<std::size_t>(wav.size) * std::max(1, convert.len_mult));
    std::memcpy(bytes.data(), wav.data, wav.size);
    convert.buf = bytes.data();
    convert.len = static_cast<int>(wav.size);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        throw ResourceError(std::string(path) + ": sound conversion failed (" + SDL_GetError() + ")");
    }
    // SDL_ConvertAudio fills in len_cvt; a sound already in the mix format skips it and keeps its
    // size.
    std::size_t converted = convert.needed ? static_cast<std::size_t>(convert.len_cvt) : wav.size;
    std::vector<std::int16_t> samples(converted / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples)
    : m_name(std::move(name)), m_samples(std::move(samples)) {
    // Frames() rounds down, so 7 samples count as 3 frames and the seventh is dropped.
    m_samples.resize(Frames() * Audio::kChannels);  // whole frames only
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const Bytes& wav, std::string_view path) {
    DecodedWav decoded;
    SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (!SDL_LoadWAV_RW(stream, 1, &decoded.spec, &decoded.data, &decoded.size)) {
        throw ResourceError(std::string(path) + ": not a WAV sound (" + SDL_GetError() + ")");
    }
    auto clip = std::make_shared<AudioClip>(StemOf(path), ToMixFormat(decoded, path));
    clip->SetPath(std::string(path));
    return clip;
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(Frames()) / Audio::kFrequency);
}

}  // namespace Engine
