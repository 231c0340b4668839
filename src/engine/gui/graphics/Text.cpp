/*
 * Draws a string by handing it to TextLayout and turning the returned quads into triangles.
 * OnPopulateMesh() first runs UpdateLayout(), which compares a byte string of the current inputs
 * with the one kept from the last build and sets the text again only when they differ. The result,
 * m_layout, and its size, m_sizeUsed, are what Layout() and fontSizeUsed() return. The preferred
 * sizes go another way: they build temporary layouts and leave that shared state alone.
 */
#include "engine/gui/graphics/Text.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {
constexpr float kDefaultGrey = 50.0f / 255.0f;
// Finite, because Build() multiplies the free space by an alignment fraction, and infinity times 0
// would give NaN.
constexpr float kUnbounded = 1e9f;
}  // namespace

Text::Text() {
    color = {kDefaultGrey, kDefaultGrey, kDefaultGrey, 1.0f};
}

Font& Text::usedFont() const {
    return font ? *font : *Font::Default();
}

std::shared_ptr<Texture> Text::mainTexture() const {
    return usedFont().atlas();
}

TextSettings Text::Settings(Rect area, int size) const {
    TextSettings settings;
    settings.font = &usedFont();
    settings.fontSize = size;
    settings.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    settings.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    settings.lineSpacing = lineSpacing;
    settings.richText = supportRichText;
    settings.alignment = alignment;
    settings.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    settings.truncateVertically = verticalOverflow == VerticalWrapMode::Truncate;
    settings.area = area;
    settings.color = color;
    settings.scale = CanvasScale();
    return settings;
}

// Measures at fontSize even with best fit on; only newlines split the text here, and the widest
// line counts.
float Text::preferredWidth() const {
    TextSettings settings = Settings({0, 0, kUnbounded, kUnbounded}, fontSize);
    settings.wrap = false;
    settings.truncateVertically = false;
    return TextLayout::Build(text, settings).width;
}

// Wraps at the rectangle's present width, so the width has to be settled before this height is
// read.
float Text::preferredHeight() const {
    Rect area = rectTransform() ? rectTransform()->rect() : Rect{};
    TextSettings settings = Settings({0, 0, area.width, kUnbounded}, fontSize);
    settings.truncateVertically = false;
    return TextLayout::Build(text, settings).height;
}

int Text::fontSizeUsed() {
    Geometry();
    return m_sizeUsed;
}

const TextLayout& Text::Layout() {
    Geometry();
    return m_layout;
}

void Text::UpdateLayout(Rect area) {
    m_scratchState.clear();
    AppendState(m_scratchState);
    Append(m_scratchState, area);
    // m_sizeUsed starts at 0, which forces the first build. The base colour is not in the state,
    // so changing it keeps the layout.
    if (m_scratchState == m_layoutState && m_sizeUsed > 0) {
        return;
    }
    // This state dates from before the build: if the font's atlas generation changes meanwhile,
    // the next comparison differs and the text is set again with fresh texture coordinates.
    m_layoutState.swap(m_scratchState);
    m_sizeUsed = fontSize;
    if (resizeTextForBestFit) {
        int low = std::max(1, resizeTextMinSize);
        int high = std::max(low, resizeTextMaxSize);
        while (low < high) {
            // Rounding up keeps the bisection moving: with 10 and 11 left, middle is 11, and
            // either low becomes 11 or high becomes 10. Rounded down to 10, a fit would change
            // neither. If no tried size fits, the lower limit is used untested.
            int middle = (low + high + 1) / 2;
            TextLayout trial = TextLayout::Build(text, Settings(area, middle));
            bool fits = trial.fits && trial.height <= area.height + 0.5f &&
                        (horizontalOverflow == HorizontalWrapMode::Wrap || trial.width <= area.width + 0.5f);
            if (fits) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        m_sizeUsed = low;
    }
    m_layout = TextLayout::Build(text, Settings(area, m_sizeUsed));
}

void Text::OnPopulateMesh(VertexHelper& mesh) {
    UpdateLayout(rectTransform() ? rectTransform()->rect() : Rect{});
    for (const TextLayout::Quad& quad : m_layout.quads) {
        // Unmarked quads take the current colour here, so they follow a change that did not
        // rebuild the layout.
        Color tone = quad.marked ? quad.color : color;
        // Shifts the top edge sideways: a quad 20 high with a slant of 0.2 leans by 4.
        float lean = (quad.max.y - quad.min.y) * quad.slant;
        int first = mesh.VertexCount();
        mesh.AddVert({quad.min.x, quad.min.y, 0.0f}, tone, {quad.uv.x, quad.uv.y});
        mesh.AddVert({quad.min.x + lean, quad.max.y, 0.0f}, tone, {quad.uv.x, quad.uv.w});
        mesh.AddVert({quad.max.x + lean, quad.max.y, 0.0f}, tone, {quad.uv.z, quad.uv.w});
        mesh.AddVert({quad.max.x, quad.min.y, 0.0f}, tone, {quad.uv.z, quad.uv.y});
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first + 2, first + 3, first);
    }
}

void Text::AppendState(std::string& state) const {
    state += text;
    state.push_back('\0');
    Append(state, &usedFont());
    Append(state, usedFont().AtlasGeneration());
    Append(state, fontSize);
    Append(state, fontStyle);
    Append(state, lineSpacing);
    Append(state, supportRichText);
    Append(state, alignment);
    Append(state, horizontalOverflow);
    Append(state, verticalOverflow);
    Append(state, resizeTextForBestFit);
    Append(state, resizeTextMinSize);
    Append(state, resizeTextMaxSize);
    Append(state, CanvasScale());
}

void Text::Describe(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Property("preferredWidth", &Text::preferredWidth)
        .Property("preferredHeight", &Text::preferredHeight);
}

}  // namespace Engine
