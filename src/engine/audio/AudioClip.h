#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"

namespace Engine {

/// A sound, held decoded in the mix format (16-bit stereo at
/// Audio::kFrequency). Shared by the sources that play it.
class AudioClip : public Resource {
public:
    /// Interleaved stereo samples at Audio::kFrequency.
    AudioClip(std::string name, std::vector<std::int16_t> samples);
    /// Decodes a WAV file of any common encoding, rate and channel count;
    /// named after the file without its folder and extension. Throws
    /// ResourceError naming `path`.
    static std::shared_ptr<AudioClip> FromWav(const Bytes& wav, std::string_view path);

    const std::string& Name() const { return m_name; }
    /// Seconds.
    float Length() const;
    std::size_t Frames() const { return m_samples.size() / Audio::kChannels; }
    const std::vector<std::int16_t>& Samples() const { return m_samples; }

private:
    std::string m_name;
    std::vector<std::int16_t> m_samples;
};

}  // namespace Engine
