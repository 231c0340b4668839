/*
 * Draws everything from one generator, so after Seed the results depend on the order of calls
 * across all three drawing methods.
 */
#include "core/util/RandomSource.h"

namespace Oru {

std::mt19937& RandomSource::Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void RandomSource::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

int RandomSource::Range(int minimum, int maximum) {
    // An empty or reversed range consumes no random number, leaving the sequence where it was.
    if (maximum <= minimum) {
        return minimum;
    }
    // The distribution includes both its ends, hence the - 1: Range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(minimum, maximum - 1)(Generator());
}

double RandomSource::NextDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(Generator());
}

float RandomSource::Value() {
    // Whole numbers over the generator's range, so that 1 itself can come up.
    constexpr double kTop = static_cast<double>(std::mt19937::max());
    return static_cast<float>(static_cast<double>(Generator()()) / kTop);
}

}  // namespace Oru
