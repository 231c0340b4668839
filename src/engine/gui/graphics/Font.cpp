/*
 * Loads font faces through FreeType and packs their rendered glyphs into one texture. Load looks
 * for the bytes in the resources and then in the system folders, and FromBytes opens the face and
 * creates the first atlas. GetGlyph answers from a cache or renders the glyph, lets Pack find room
 * for it and writes its pixels. When the atlas is full, ResetAtlas replaces it, empties the cache
 * and raises the generation, which makes texture coordinates handed out earlier stale. The changed
 * pixels are applied when atlas() is next called.
 */
#include "engine/gui/graphics/Font.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

namespace Engine {

namespace {

constexpr int kFirstAtlasSize = 512;
constexpr int kLargestAtlasSize = 2048;
// Free pixels to the right of and above each glyph, so that filtered sampling does not pick up a
// neighbour.
constexpr int kGlyphPadding = 1;
constexpr int kLargestPixelSize = 512;

const char* const kFontFolders[] = {
    "/usr/share/fonts/truetype/comic-neue", "/usr/share/fonts/opentype/comic-neue",
    "/usr/share/fonts-comic-neue/woff",     "/usr/share/fonts-comic-neue/woff2",
    "/usr/share/fonts/truetype/wqy",        "/usr/share/fonts/truetype/dejavu",
};
const char* const kFontExtensions[] = {"", ".ttf", ".otf", ".woff", ".woff2", ".ttc"};
constexpr const char* kTextFont = "ComicNeue-Regular";
constexpr const char* kChineseFont = "wqy-microhei";
constexpr const char* kLastResortFont = "DejaVuSans";

FT_Library Library() {
    // If the initialiser throws, the static stays uninitialised and the next call tries again.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            throw ResourceError("FreeType could not start");
        }
        return made;
    }();
    return library;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::vector<std::uint8_t>> FindSystemFont(std::string_view name) {
    // The folder part of the name is dropped, so "fonts/ComicNeue-Bold" is searched as
    // "ComicNeue-Bold". The empty extension comes first, which lets a name that already has its
    // extension match as it is.
    std::string base = std::filesystem::path(name).filename().string();
    for (const char* folder : kFontFolders) {
        for (const char* extension : kFontExtensions) {
            std::filesystem::path candidate = std::filesystem::path(folder) / (base + extension);
            if (std::filesystem::is_regular_file(candidate)) {
                return ReadFile(candidate);
            }
        }
    }
    return std::nullopt;
}

// Bit 0 holds bold, the bits from 1 hold the size and those from 20 the character. Sizes are
// clamped to 512 before this call, so they stay below bit 20. For 'A' (65) at size 16 in bold the
// key is 65 * 1048576 + 32 + 1 = 68157473.
std::uint64_t GlyphKey(char32_t character, int pixelSize, bool bold) {
    return (static_cast<std::uint64_t>(character) << 20) | (static_cast<std::uint64_t>(pixelSize) << 1) |
           (bold ? 1u : 0u);
}

}  // namespace

struct Font::Impl {
    // FreeType reads from this buffer without copying it, so it must stay unchanged for as long as
    // `face` is open. The destructor body closes the face before the members are destroyed.
    std::vector<std::uint8_t> bytes;
    FT_Face face = nullptr;
    std::unordered_map<std::uint64_t, Glyph> glyphs;

    ~Impl() {
        if (face) {
            FT_Done_Face(face);
        }
    }
    void SetSize(int pixelSize) { FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)); }
};

Font::Font() : m(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string_view name) {
    std::shared_ptr<Font> font(new Font());
    font->m_name = std::string(name);
    font->m->bytes = std::move(bytes);
    if (FT_New_Memory_Face(Library(), font->m->bytes.data(), static_cast<FT_Long>(font->m->bytes.size()), 0,
                           &font->m->face) != 0) {
        // Null keeps the Impl destructor from closing a face that was never opened when the
        // exception unwinds.
        font->m->face = nullptr;
        throw ResourceError("not a font: " + std::string(name));
    }
    FT_Select_Charmap(font->m->face, FT_ENCODING_UNICODE);
    font->ResetAtlas(kFirstAtlasSize);
    return font;
}

std::shared_ptr<Font> Font::Load(std::string_view path) {
    std::optional<std::vector<std::uint8_t>> bytes = Resources::ReadBytes(path);
    if (!bytes) {
        bytes = FindSystemFont(path);
    }
    if (!bytes) {
        throw ResourceError("no font " + std::string(path));
    }
    auto font = FromBytes(std::move(*bytes), path);
    font->SetPath(std::string(path));
    // The Chinese face does not get itself as a fallback. If it is not installed, the font simply
    // loads without one.
    if (std::filesystem::path(path).stem() != kChineseFont) {
        if (auto chinese = FindSystemFont(kChineseFont)) {
            font->AddFallback(FromBytes(std::move(*chinese), kChineseFont));
        }
    }
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        // The first name found on the system wins. The result is kept for the life of the program,
        // while a failure throws and is tried again on the next call.
        for (const char* name : {kTextFont, kLastResortFont, kChineseFont}) {
            if (FindSystemFont(name)) {
                return Load(name);
            }
        }
        throw ResourceError("no font for UI texts: install fonts-comic-neue and fonts-wqy-microhei");
    }();
    return font;
}

void Font::AddFallback(std::shared_ptr<Font> fallback) {
    // Refusing itself prevents CanShow from calling itself without end for a missing character.
    if (fallback && fallback.get() != this) {
        m_fallbacks.push_back(std::move(fallback));
    }
}

bool Font::HasCharacter(char32_t character) const {
    return m->face && FT_Get_Char_Index(m->face, character) != 0;
}

bool Font::CanShow(char32_t character) const {
    return HasCharacter(character) ||
           std::any_of(m_fallbacks.begin(), m_fallbacks.end(),
                       [&](const std::shared_ptr<Font>& fallback) { return fallback->CanShow(character); });
}

// A new texture is made instead of wiping the old one, so holders of the old pointer keep their
// pixels. The glyph cache must be emptied with it, because its texture coordinates refer to the
// old layout.
void Font::ResetAtlas(int size) {
    m_atlas = std::make_shared<Texture>(size, size);
    m_atlas->SetName(m_name + " atlas");
    m_atlas->mipmaps = false;
    m->glyphs.clear();
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    ++m_generation;
    m_dirty = true;
}

// Fills the atlas in rows, each as high as its tallest glyph. In a 512 atlas with the row at x
// 500, a glyph 20 wide needs 521, so a new row begins; if the old row was 18 high, it starts 19
// further up. Returns false without setting x and y when the glyph does not fit.
bool Font::Pack(int width, int height, int& x, int& y) {
    int size = m_atlas->Width();
    if (m_shelfX + width + kGlyphPadding > size) {
        m_shelfX = 0;
        m_shelfY += m_shelfHeight + kGlyphPadding;
        m_shelfHeight = 0;
    }
    if (m_shelfY + height + kGlyphPadding > size || width + kGlyphPadding > size) {
        return false;
    }
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += width + kGlyphPadding;
    m_shelfHeight = std::max(m_shelfHeight, height);
    return true;
}

Font::Metrics Font::GetMetrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    m->SetSize(pixelSize);
    const FT_Size_Metrics& metrics = m->face->size->metrics;
    // FreeType gives these in 1/64 pixel, so 1216 means 19 pixels.
    return {metrics.ascender / 64.0f, metrics.descender / 64.0f, metrics.height / 64.0f};
}

Font::Glyph Font::GetGlyph(char32_t character, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    std::uint64_t key = GlyphKey(character, pixelSize, bold);
    if (auto found = m->glyphs.find(key); found != m->glyphs.end()) {
        return found->second;
    }
    FT_Face face = m->face;
    if (!HasCharacter(character)) {
        for (const auto& fallback : m_fallbacks) {
            if (fallback->HasCharacter(character)) {
                face = fallback->m->face;
                break;
            }
        }
    }
    Glyph glyph;
    // A face has one current size, which other calls change, so it is set before each load. If no
    // face has the character, index 0 loads the font's missing-glyph shape and `found` stays
    // false.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    FT_UInt index = FT_Get_Char_Index(face, character);
    glyph.found = index != 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
        if (bold) {
            FT_GlyphSlot_Embolden(face->glyph);
        }
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            int w = static_cast<int>(bitmap.width);
            int h = static_cast<int>(bitmap.rows);
            // Read after emboldening, which also widens the advance.
            glyph.advance = face->glyph->advance.x / 64.0f;
            glyph.size = {static_cast<float>(w), static_cast<float>(h)};
            // `bitmap_top` measures from the baseline up to the top row, so subtracting the height
            // gives the lower edge: top 12 and height 15 give -3.
            glyph.offset = {static_cast<float>(face->glyph->bitmap_left),
                            static_cast<float>(face->glyph->bitmap_top - h)};
            int x = 0;
            int y = 0;
            // An empty bitmap, such as a space, takes no atlas room but keeps its advance.
            if (w > 0 && h > 0) {
                if (!Pack(w, h, x, y)) {
                    // Full: a larger atlas, or a fresh one; texts see the new generation and rebuild.
                    ResetAtlas(std::min(m_atlas->Width() * 2, kLargestAtlasSize));
                    if (!Pack(w, h, x, y)) {
                        // Still too large after the reset: the glyph is cached with its
                        // measurements and an empty texture rectangle, so it is not rendered again
                        // on each request.
                        return m->glyphs[key] = glyph;
                    }
                }
                for (int row = 0; row < h; ++row) {
                    const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
                    for (int column = 0; column < w; ++column) {
                        // The bitmap's first row is its top, while the atlas is filled upwards:
                        // with height 10, row 0 goes to y + 9. Coverage goes into alpha over
                        // white, so the vertex colour decides the text colour.
                        m_atlas->SetPixel(x + column, y + h - 1 - row,
                                          Color(1.0f, 1.0f, 1.0f, source[column] / 255.0f));
                    }
                }
                float size = static_cast<float>(m_atlas->Width());
                glyph.uv = {x / size, y / size, (x + w) / size, (y + h) / size};
                m_dirty = true;
            }
        }
    }
    // Failed loads are cached too, with zero size and advance.
    return m->glyphs[key] = glyph;
}

const std::shared_ptr<Texture>& Font::atlas() {
    if (m_dirty) {
        m_atlas->Apply();
        m_dirty = false;
    }
    return m_atlas;
}

}  // namespace Engine
