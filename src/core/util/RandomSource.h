#pragma once

#include <cstdint>
#include <random>

namespace Oru {

/// The game helpers' shared random generator: seeded from the system at
/// start, re-seedable so that a test or a replay draws the same numbers.
/// Main thread only.
class RandomSource {
public:
    static void Seed(std::uint32_t seed);
    /// A whole number in [minimum, maximum).
    static int Range(int minimum, int maximum);
    /// A number in [0, 1).
    static double NextDouble();
    /// A number in [0, 1], both ends included.
    static float Value();

private:
    static std::mt19937& Generator();
};

}  // namespace Oru
