/*
 * Holds RGBA pixels in memory, bottom row first, and converts them to and from PNG, whose rows run
 * top down. Decoding goes through SetPixels, which demands an exact size match and raises the
 * version; SetPixel leaves the version alone, so a run of edits ends with Apply. Sample blends
 * four GetPixel reads and relies on their clamping at the borders.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <png.h>

namespace Engine {

// Sizes below 1 become 1, so GetPixel has a pixel to return. The buffer's size uses the clamped
// members, which works because they are declared before it.
Texture::Texture(int width, int height)
    : m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_pixels(static_cast<std::size_t>(m_width) * m_height * 4, 0) {}

std::shared_ptr<Texture> Texture::FromPng(const Bytes& png, std::string_view path) {
    png_image image;
    // libpng's simplified API expects a zeroed struct with the version set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        throw ResourceError(std::string(path) + ": not a PNG picture (" + image.message + ")");
    }
    // A header may claim any size; no GPU takes more than this, and the pixels
    // would not fit in memory long before the size overflows.
    constexpr png_uint_32 kLargestSide = 16384;
    // Checked from the header alone, before memory for the pixels is taken.
    if (image.width > kLargestSide || image.height > kLargestSide) {
        png_image_free(&image);
        throw ResourceError(std::string(path) + ": a picture of " + std::to_string(image.width) + "x" +
                            std::to_string(image.height) + " pixels is larger than " +
                            std::to_string(kLargestSide) + " on a side");
    }
    image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height));
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A negative stride stores the bottom row first.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        png_image_free(&image);
        throw ResourceError(std::string(path) + ": broken PNG picture (" + image.message + ")");
    }
    texture->SetPixels(std::move(pixels));
    return texture;
}

Bytes Texture::ToPng() const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    auto stride = -static_cast<png_int_32>(m_width * 4);
    png_alloc_size_t size = 0;
    // With a null buffer this call only works out the size needed; the second one writes the data.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, m_pixels.data(), stride, nullptr)) {
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    }
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, m_pixels.data(), stride, nullptr)) {
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    }
    out.resize(size);
    return out;
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != m_pixels.size()) {
        throw std::invalid_argument("pixel data does not fit the texture's size");
    }
    m_pixels = std::move(rgba);
    ++m_version;
}

Color Texture::GetPixel(int x, int y) const {
    // Points outside read the nearest edge pixel, while SetPixel ignores them.
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    for (int i = 0; i < 4; ++i) {
        // Rounds to the nearest byte: 0.5 becomes 127.5 and is stored as 128.
        p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
    }
}

Color Texture::Sample(Vector2 uv) const {
    if (wrap == WrapMode::Repeat) {
        // Keeps the fraction only: -0.25 becomes 0.75.
        uv -= glm::floor(uv);
    }
    // Pixel centres lie at half coordinates. On a 4-wide texture u = 0.5 gives x = 1.5, so pixels
    // 1 and 2 mix equally.
    float x = uv.x * m_width - 0.5f;
    float y = uv.y * m_height - 0.5f;
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - x0;
    float fy = y - y0;
    Color bottom = glm::mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    Color top = glm::mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return glm::mix(bottom, top, fy);
}

}  // namespace Engine
