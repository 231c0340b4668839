#pragma once

#include <string>

namespace TestSupport {

/// A mono 16-bit PCM WAV file of a sine tone; an amplitude of 0 gives silence.
std::string ToneWav(double seconds, int rate, double hz, double amplitude);

}  // namespace TestSupport
