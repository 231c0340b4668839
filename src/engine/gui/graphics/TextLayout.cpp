/*
 * Turns UTF-8 text with simple markup into positioned glyph quads and caret places. Build() runs
 * in stages: Style() decodes the text and strips the tags, the glyphs are fetched from the font,
 * lines are broken, their heights are added up, and quads and carets are placed from the top line
 * down. The stages share one index, that of the shown character, so chars, glyphs and carets run
 * in parallel and a Line is just a range of them. Glyphs are measured in pixels at the scaled size
 * and divided by the scale again, so results are in the units of the settings' area, with y
 * pointing up.
 */
#include "engine/gui/graphics/TextLayout.h"

#include <cmath>
#include <optional>

#include <utf8proc.h>

namespace Engine {

namespace {

constexpr float kItalicSlant = 0.2f;
// Limits how far Style() looks for a closing '>', so a lone '<' in a long text does not cause a
// long scan.
constexpr std::size_t kLongestTag = 32;
constexpr float kFitTolerance = 0.5f;

struct StyledChar {
    char32_t character;
    Color color;
    int size;
    bool bold;
    bool italic;
    bool marked;  ///< inside a colour tag
};

// A byte that starts no valid sequence becomes one U+FFFD and is stepped over alone, so the loop
// always advances and picks up again at the next valid character.
std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> characters;
    auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        utf8proc_int32_t character = 0;
        utf8proc_ssize_t used =
            utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &character);
        if (used <= 0) {
            characters.push_back(0xFFFD);
            ++at;
        } else {
            characters.push_back(static_cast<char32_t>(character));
            at += static_cast<std::size_t>(used);
        }
    }
    return characters;
}

// Takes a lower-case name from the table, or # with six or eight hex digits, optionally in
// matching quotes. Anything else gives no value, and the tag is then shown as text.
std::optional<Color> ParseColor(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    static const std::pair<const char*, unsigned> kNames[] = {
        {"red", 0xff0000ff},     {"green", 0x008000ff},  {"blue", 0x0000ffff}, {"white", 0xffffffff},
        {"black", 0x000000ff},   {"yellow", 0xffff00ff}, {"cyan", 0x00ffffff}, {"aqua", 0x00ffffff},
        {"magenta", 0xff00ffff}, {"grey", 0x808080ff},   {"gray", 0x808080ff}, {"orange", 0xffa500ff},
        {"purple", 0x800080ff},  {"brown", 0xa52a2aff},  {"lime", 0x00ff00ff},
    };
    unsigned rgba = 0;
    bool known = false;
    for (const auto& [name, code] : kNames) {
        if (value == name) {
            rgba = code;
            known = true;
        }
    }
    if (!known) {
        if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9) ||
            value.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            return std::nullopt;
        }
        // The digits were checked above, so stoul cannot throw. Six digits get an opaque alpha:
        // #ff8000 is read as 0xff8000 and becomes 0xff8000ff.
        rgba = static_cast<unsigned>(std::stoul(value.substr(1), nullptr, 16));
        if (value.size() == 7) {
            rgba = (rgba << 8) | 0xff;
        }
    }
    return Color((rgba >> 24) & 0xff, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff) / 255.0f;
}

/// Applies one tag to the style stacks; false when it is no tag of ours (then it is shown).
bool ApplyTag(const std::string& tag, std::vector<Color>& colors, std::vector<int>& sizes, int& bold,
              int& italic) {
    if (tag == "b" || tag == "i") {
        ++(tag == "b" ? bold : italic);
        return true;
    }
    if (tag == "/b" || tag == "/i") {
        // Bold and italic are depths, not flags: in <b><b>x</b>y</b> the y is still bold.
        int& depth = tag == "/b" ? bold : italic;
        depth = std::max(0, depth - 1);
        return true;
    }
    // The bottom entry holds the style from the settings and is never popped, so back() stays
    // valid and a surplus closing tag is swallowed without effect.
    if (tag == "/color" || tag == "/size") {
        if (tag == "/color" && colors.size() > 1) {
            colors.pop_back();
        }
        if (tag == "/size" && sizes.size() > 1) {
            sizes.pop_back();
        }
        return true;
    }
    if (tag.rfind("color=", 0) == 0) {
        if (auto color = ParseColor(tag.substr(6))) {
            colors.push_back(*color);
            return true;
        }
        return false;
    }
    if (tag.rfind("size=", 0) == 0) {
        std::string number = tag.substr(5);
        // At most four digits, so stoi cannot overflow; 9999 is the largest size accepted.
        if (!number.empty() && number.size() < 5 &&
            number.find_first_not_of("0123456789") == std::string::npos) {
            sizes.push_back(std::stoi(number));
            return true;
        }
    }
    return false;
}

std::string Encode(const std::vector<char32_t>& characters, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        utf8proc_uint8_t bytes[4];
        utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(characters[i]), bytes);
        text.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    }
    return text;
}

// Gives one entry for each shown character, newlines included. Indices therefore differ from those
// of the source text wherever a tag was removed.
std::vector<StyledChar> Style(std::string_view text, const TextSettings& settings) {
    std::vector<char32_t> characters = Decode(text);
    std::vector<Color> colors{settings.color};
    std::vector<int> sizes{settings.fontSize};
    int bold = settings.bold ? 1 : 0;
    int italic = settings.italic ? 1 : 0;
    std::vector<StyledChar> styled;
    styled.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (settings.richText && characters[i] == '<') {
            std::size_t close = i + 1;
            // Stopping at another '<' lets a tag follow a stray bracket: in <<b>x the first '<' is
            // shown, the second opens the tag, and x is bold.
            while (close < characters.size() && close - i <= kLongestTag && characters[close] != '>' &&
                   characters[close] != '<') {
                ++close;
            }
            if (close < characters.size() && characters[close] == '>' &&
                ApplyTag(Encode(characters, i + 1, close), colors, sizes, bold, italic)) {
                // Lands on the '>', which the loop's own increment then passes.
                i = close;
                continue;
            }
        }
        styled.push_back(
            {characters[i], colors.back(), sizes.back(), bold > 0, italic > 0, colors.size() > 1});
    }
    return styled;
}

// Newline is missing because Build() handles it first; a no-break space is missing too, so it
// offers no place to break.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

/// Characters between which a line may break without a space: the CJK scripts and their punctuation.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters begin up to, but not including, end; the width leaves out trailing spaces.
struct Line {
    int begin;
    int end;
    float width;
};

}  // namespace

std::u32string Utf8Decode(std::string_view text) {
    std::vector<char32_t> characters = Decode(text);
    return std::u32string(characters.begin(), characters.end());
}

std::string Utf8Encode(std::u32string_view characters) {
    return Encode(std::vector<char32_t>(characters.begin(), characters.end()), 0, characters.size());
}

int Utf8Length(std::string_view text) {
    return static_cast<int>(Decode(text).size());
}

// Counts characters, not bytes, so no sequence is cut in half. A negative count gives an empty
// string, one past the end the whole text.
std::string Utf8Prefix(std::string_view text, int count) {
    std::vector<char32_t> characters = Decode(text);
    return Encode(characters, 0,
                  std::min<std::size_t>(characters.size(), static_cast<std::size_t>(std::max(0, count))));
}

TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings) {
    TextLayout layout;
    std::vector<StyledChar> chars = Style(text, settings);
    layout.characterCount = static_cast<int>(chars.size());
    Font* font = settings.font;
    // The floor keeps the divisions by scale finite when the canvas scale is zero.
    float scale = std::max(settings.scale, 0.01f);
    // Size 14 at scale 1.5 gives 21 pixels; a size of 0 is raised to 1.
    auto pixels = [scale](int size) { return std::max(1, static_cast<int>(std::lround(size * scale))); };

    std::vector<Font::Glyph> glyphs(chars.size());
    // A glyph that fills the atlas starts a new one; then every glyph is looked up again in it.
    for (int attempt = 0; attempt < 2 && font; ++attempt) {
        std::uint64_t generation = font->AtlasGeneration();
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (chars[i].character != '\n') {
                glyphs[i] = font->GetGlyph(chars[i].character, pixels(chars[i].size), chars[i].bold);
            }
        }
        if (font->AtlasGeneration() == generation) {
            break;
        }
    }
    auto advance = [&](int i) { return glyphs[i].advance / scale; };
    // Spaces at the end are not counted, so that they do not shift a centred or right-aligned
    // line.
    auto widthOf = [&](int begin, int end) {
        while (end > begin && IsSpace(chars[end - 1].character)) {
            --end;
        }
        float width = 0;
        for (int i = begin; i < end; ++i) {
            width += advance(i);
        }
        return width;
    };

    // Lines.
    const float limit = settings.wrap ? settings.area.width : std::numeric_limits<float>::infinity();
    std::vector<Line> lines;
    int count = static_cast<int>(chars.size());
    int lineStart = 0;
    // Index of the character that would start the next line, or -1 while the current line has no
    // break place.
    int lastBreak = -1;
    float x = 0;
    for (int i = 0; i < count; ++i) {
        char32_t c = chars[i].character;
        if (c == '\n') {
            lines.push_back({lineStart, i, widthOf(lineStart, i)});
            lineStart = i + 1;
            lastBreak = -1;
            x = 0;
            continue;
        }
        if (IsWide(c) && i > lineStart) {
            lastBreak = i;
        }
        // The line always keeps one character, however narrow the area, and a space may run over
        // the edge instead of opening a new line. With a limit of 50 and advances of 10, "abc
        // defgh" overflows at e: lastBreak is 4, so the line is "abc " with width 30, and d moves
        // down. Without a break place the word is cut at i.
        if (x + advance(i) > limit + 1e-3f && i > lineStart && !IsSpace(c)) {
            int breakAt = lastBreak > lineStart ? lastBreak : i;
            lines.push_back({lineStart, breakAt, widthOf(lineStart, breakAt)});
            lineStart = breakAt;
            while (lineStart < i && IsSpace(chars[lineStart].character)) {
                ++lineStart;
            }
            lastBreak = -1;
            // The characters carried over may hold break places of their own, so they are searched
            // again, and x is summed anew from the new start.
            for (int j = lineStart + 1; j <= i; ++j) {
                if (IsSpace(chars[j - 1].character) || IsWide(chars[j - 1].character) ||
                    IsWide(chars[j].character)) {
                    lastBreak = j;
                }
            }
            x = 0;
            for (int j = lineStart; j < i; ++j) {
                x += advance(j);
            }
        }
        x += advance(i);
        if (IsSpace(c) || IsWide(c)) {
            lastBreak = i + 1;
        }
    }
    // Added even when empty: an empty text has one line, and "a\n" has two, which gives the caret
    // a line to stand on.
    lines.push_back({lineStart, count, widthOf(lineStart, count)});

    // Line heights; lines below the rectangle are dropped when truncating.
    struct LineMetrics {
        float ascent;
        float pitch;
    };
    std::vector<LineMetrics> metrics;
    float total = 0;
    for (const Line& line : lines) {
        float ascent = 0;
        float height = 0;
        auto take = [&](int size) {
            Font::Metrics m = font ? font->GetMetrics(pixels(size)) : Font::Metrics{};
            ascent = std::max(ascent, m.ascender / scale);
            height = std::max(height, m.lineHeight / scale);
        };
        // The base size counts on every line, so an empty line keeps its height and a smaller size
        // tag does not pull lines together.
        take(settings.fontSize);
        for (int i = line.begin; i < line.end; ++i) {
            if (chars[i].size != settings.fontSize) {
                take(chars[i].size);
            }
        }
        float pitch = height * settings.lineSpacing;
        // Lines are dropped whole: with pitch 16 and height 40, the third would reach 48, so two
        // remain and fits turns false.
        if (settings.truncateVertically && total + pitch > settings.area.height + kFitTolerance) {
            layout.fits = false;
            break;
        }
        metrics.push_back({ascent, pitch});
        total += pitch;
    }
    // Keeps lines and metrics the same length, as placement reads both by one index.
    lines.resize(metrics.size());
    layout.lineCount = static_cast<int>(lines.size());
    layout.height = total;

    // Placement.
    Vector2 fraction = AnchorFractions(settings.alignment);
    const Rect& area = settings.area;
    // The top edge of the first line. With area.y 0, height 100 and total 40, a fraction of 1
    // gives 100, 0.5 gives 70 and 0 gives 40.
    float top = area.y + (area.height - total) * fraction.y + total;
    // One caret before each character and one after the last. This starting value stays in use
    // when no line fits.
    layout.carets.assign(chars.size() + 1,
                         Caret{{area.x, top - (metrics.empty() ? 0 : metrics[0].pitch)}, 0});
    Caret last = layout.carets.back();
    int assigned = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float baseline = top - metrics[l].ascent;
        float bottom = top - metrics[l].pitch;
        float pen = area.x + (area.width - line.width) * fraction.x;
        layout.width = std::max(layout.width, line.width);
        // Characters between two lines, such as the newline, get the caret at the end of the line
        // before.
        for (; assigned < line.begin; ++assigned) {
            layout.carets[assigned] = last;
        }
        for (int i = line.begin; i < line.end; ++i, ++assigned) {
            layout.carets[i] = {{pen, bottom}, metrics[l].pitch};
            const Font::Glyph& glyph = glyphs[i];
            // Glyphs without a size, such as a space, make no quad but still move the pen.
            if (glyph.size.x > 0 && glyph.size.y > 0) {
                Vector2 min{pen + glyph.offset.x / scale, baseline + glyph.offset.y / scale};
                layout.quads.push_back({min, min + glyph.size / scale, glyph.uv, chars[i].color,
                                        chars[i].italic ? kItalicSlant : 0.0f, chars[i].marked});
            }
            pen += advance(i);
        }
        last = {{pen, bottom}, metrics[l].pitch};
        top -= metrics[l].pitch;
    }
    // The end of the text, and any characters on dropped lines, share the caret behind the last
    // shown line.
    for (; assigned <= count; ++assigned) {
        layout.carets[assigned] = last;
    }
    return layout;
}

}  // namespace Engine
