/*
 * Converts between bottom-up RGBA images and PNG bytes through libpng's simplified API. Both
 * directions handle the pixels as tightly packed 8-bit RGBA and share FlipRows, since flipping is
 * its own inverse. Encoding flips a copy before libpng sees it; decoding flips the result in place
 * after libpng has filled it.
 */
#include "engine/os/Image.h"

#include <cstring>

#include <png.h>

namespace Engine {
namespace {

constexpr int kChannels = 4;

/// PNG rows go from the top down; ours from the bottom up.
void FlipRows(std::vector<std::uint8_t>& pixels, int width, int height) {
    std::size_t stride = static_cast<std::size_t>(width) * kChannels;
    std::vector<std::uint8_t> row(stride);
    // Swaps row pairs from the outside in. With height 5, rows 0 and 4 and then 1 and 3 change
    // places, and the middle row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = pixels.data() + y * stride;
        std::uint8_t* b = pixels.data() + (height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

}  // namespace

// The width is widened before multiplying, so the product is not computed in int. A 2 by 3 image
// gets 24 bytes, all zero, which is transparent black.
Image::Image(int width, int height)
    : width(width), height(height), rgba(static_cast<std::size_t>(width) * height * kChannels) {}

std::optional<Bytes> EncodePng(const Image& image) {
    // The fields are public and can disagree; libpng reads width * height * 4 bytes, so a buffer
    // of another size is refused.
    if (image.Empty() ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * kChannels) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> topDown = image.rgba;
    FlipRows(topDown, image.width, image.height);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size needed; the second call does the writing.
    // The row stride of 0 means rows without padding.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, topDown.data(), 0, nullptr)) {
        return std::nullopt;
    }
    Bytes bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, topDown.data(), 0, nullptr)) {
        return std::nullopt;
    }
    // The second call sets size to the bytes really written, so any surplus is cut off.
    bytes.resize(size);
    return bytes;
}

std::optional<Image> DecodePng(const Bytes& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    // Set after the header is read, which fills in the file's own format; the change makes libpng
    // convert to RGBA while reading.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    FlipRows(image.rgba, image.width, image.height);
    return image;
}

}  // namespace Engine
