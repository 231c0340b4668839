#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/resources/Resources.h"

namespace Engine {

/// Pixels on the CPU: 8-bit RGBA, rows from the bottom up (texture origin
/// lower left).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int width, int height);
    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

/// PNG encoding of an image, or nothing for an empty image.
std::optional<Bytes> EncodePng(const Image& image);
/// The image of PNG bytes (any colour type, converted to RGBA), or nothing.
std::optional<Image> DecodePng(const Bytes& png);

}  // namespace Engine
