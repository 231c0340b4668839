#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/LiveCounter.h"
#include "engine/math/Math.h"
#include "engine/resources/Resources.h"

namespace Engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Clamp, Repeat };

/// An RGBA8 picture whose pixels stay on the CPU (for alpha-tested picks and
/// painting); the renderer uploads them when they change. Row 0 is the bottom
/// row: texture origins are lower left.
class Texture : public Resource {
public:
    Texture(int width, int height);
    /// Decodes a PNG file; throws ResourceError naming `path`.
    static std::shared_ptr<Texture> FromPng(const Bytes& png, std::string_view path);
    Bytes ToPng() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    /// RGBA bytes, row by row from the bottom.
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }
    void SetPixels(std::vector<std::uint8_t> rgba);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    /// Bilinear sample at texture coordinates, following the wrap mode.
    Color Sample(Vector2 uv) const;
    /// Marks pixel edits for upload.
    void Apply() { ++m_version; }
    std::uint64_t Version() const { return m_version; }
    /// Textures alive, for leak checks.
    static std::size_t LiveCount() { return LiveCounter<Texture>::Count(); }

    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    bool mipmaps = true;

private:
    int m_width;
    int m_height;
    std::string m_name;
    std::vector<std::uint8_t> m_pixels;
    std::uint64_t m_version = 1;
    LiveCounter<Texture> m_live;
};

}  // namespace Engine
