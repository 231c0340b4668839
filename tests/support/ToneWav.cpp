/*
 * Builds a whole WAV file in memory, a 44-byte header and then the samples, with the sizes worked
 * out from the frame count beforehand.
 */
#include "support/ToneWav.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace TestSupport {

namespace {

// Lowest byte first on any host: 44100 (0xAC44) in 4 bytes gives 44 AC 00 00.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

std::string ToneWav(double seconds, int rate, double hz, double amplitude) {
    auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::string wav = "RIFF";
    // Counts everything after the first 8 bytes: 100 frames give 236, in a file of 244 bytes.
    PutLittleEndian(wav, 36 + frames * 2, 4);
    wav += "WAVEfmt ";
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);  // PCM
    PutLittleEndian(wav, 1, 2);  // mono
    PutLittleEndian(wav, static_cast<std::uint32_t>(rate), 4);
    PutLittleEndian(wav, static_cast<std::uint32_t>(rate) * 2, 4);
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, 16, 2);
    wav += "data";
    PutLittleEndian(wav, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        double sample = amplitude * std::sin(2 * std::numbers::pi * hz * i / rate);
        // Amplitude 1 peaks at 32767; anything larger would leave the 16-bit range.
        PutLittleEndian(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(sample * 32767)), 2);
    }
    return wav;
}

}  // namespace TestSupport
