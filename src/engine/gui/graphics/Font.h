#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace Engine {

/// A font for UI texts: outline faces rasterised on demand into one glyph
/// atlas texture, so that a text with Latin and Chinese characters is one
/// batch. A character the font's own faces lack comes from its fallbacks (by
/// default the Chinese face), glyph by glyph. Main thread only.
class Font : public Resource {
public:
    struct Glyph {
        Vector4 uv{0.0f};      ///< atlas rectangle (u0, v0, u1, v1)
        Vector2 offset{0.0f};  ///< lower-left corner of the bitmap from the pen on the baseline, pixels
        Vector2 size{0.0f};    ///< bitmap size in pixels
        float advance = 0;     ///< pixels
        bool found = false;
    };
    struct Metrics {
        float ascender = 0;   ///< pixels above the baseline
        float descender = 0;  ///< pixels below it (negative)
        float lineHeight = 0;
    };

    /// Reads a font file (TrueType, OpenType, WOFF); throws ResourceError naming `name`.
    static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string_view name);
    /// The game's text font with the Chinese fallback.
    static const std::shared_ptr<Font>& Default();
    /// Finds a font by content path, then among the system's fonts by file name ("fonts/ComicNeue-Bold").
    static std::shared_ptr<Font> Load(std::string_view path);

    ~Font() override;
    const std::string& Name() const { return m_name; }
    void AddFallback(std::shared_ptr<Font> fallback);

    /// The glyph at a pixel size; rasterised into the atlas on first use.
    Glyph GetGlyph(char32_t character, int pixelSize, bool bold);
    Metrics GetMetrics(int pixelSize);
    bool HasCharacter(char32_t character) const;
    /// Whether this font or one of its fallbacks has the character.
    bool CanShow(char32_t character) const;
    /// The atlas, with glyphs added since the last call applied.
    const std::shared_ptr<Texture>& atlas();
    /// Changes whenever the atlas was cleared or replaced; texts built before must rebuild.
    std::uint64_t AtlasGeneration() const { return m_generation; }

private:
    struct Impl;
    Font();
    void ResetAtlas(int size);
    bool Pack(int width, int height, int& x, int& y);

    std::string m_name;
    std::unique_ptr<Impl> m;
    std::vector<std::shared_ptr<Font>> m_fallbacks;
    std::shared_ptr<Texture> m_atlas;
    std::uint64_t m_generation = 1;
    bool m_dirty = false;
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
};

}  // namespace Engine
