#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/graphics/Font.h"
#include "engine/math/Rect.h"

namespace Engine {

/// How a text is set: the inputs of TextLayout.
struct TextSettings {
    Font* font = nullptr;
    int fontSize = 14;
    bool bold = false;
    bool italic = false;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncateVertically = true;
    Rect area;  ///< the rectangle to fill, in canvas units
    Color color{1.0f};
    float scale = 1;  ///< atlas pixels per canvas unit
};

/// A text set into lines: glyph quads in canvas units and the caret places.
///
/// Markup (with rich text): <color=#rrggbb>, <color=#rrggbbaa> or a colour
/// name, <size=n>, <b>, <i>, each closed by its </tag>; anything else is shown
/// as it is. Lines break at spaces, between Chinese characters, and inside a
/// word too long for a line, never inside a character.
struct TextLayout {
    struct Quad {
        Vector2 min;
        Vector2 max;
        Vector4 uv;
        Color color;
        float slant = 0;      ///< italic shear: x offset per unit of height
        bool marked = false;  ///< coloured by markup rather than by the text's colour
    };
    struct Caret {
        Vector2 position;  ///< bottom of the caret (line bottom) at the character's left edge
        float height = 0;
    };

    std::vector<Quad> quads;
    /// One per character of the shown text (markup stripped), plus one past the end.
    std::vector<Caret> carets;
    float width = 0;   ///< the widest line
    float height = 0;  ///< all lines, truncated ones not counted
    int lineCount = 0;
    int characterCount = 0;  ///< characters shown, markup not counted
    bool fits = true;        ///< no line was cut off by the rectangle's height

    static TextLayout Build(std::string_view text, const TextSettings& settings);
};

/// Counts UTF-8 characters; broken bytes count one each.
int Utf8Length(std::string_view text);
/// The first `count` characters of a UTF-8 text.
std::string Utf8Prefix(std::string_view text, int count);
/// The characters of a UTF-8 text; a broken byte reads as U+FFFD.
std::u32string Utf8Decode(std::string_view text);
std::string Utf8Encode(std::u32string_view characters);

}  // namespace Engine
