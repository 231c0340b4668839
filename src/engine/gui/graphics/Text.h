#pragma once

#include "engine/gui/graphics/Graphic.h"
#include "engine/gui/graphics/TextLayout.h"
#include "engine/gui/layout/LayoutElement.h"

namespace Engine {

/// A text in its rectangle, drawn from the font's glyph atlas at the canvas's
/// resolution. See TextLayout for the markup and the line breaking.
class Text : public Graphic, public ILayoutElement {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::string text;
    /// Null: the default font.
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Shrinks or grows the size, between the two limits, to the largest that fits.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text();

    std::shared_ptr<Texture> mainTexture() const override;
    Font& usedFont() const;
    /// The width of the text on one line (markup not counted).
    float preferredWidth() const override;
    /// The height of the text wrapped at the rectangle's width.
    float preferredHeight() const override;
    /// The size used after best fit.
    int fontSizeUsed();
    /// The layout of what is shown, as last built.
    const TextLayout& Layout();
    /// The number of characters shown (markup not counted).
    int characterCount() { return Layout().characterCount; }

    static void Describe(TypeBuilder<Text>& type);

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;
    void AppendState(std::string& state) const override;

private:
    TextSettings Settings(Rect area, int size) const;
    /// Sets the text again when anything but its colour changed.
    void UpdateLayout(Rect area);

    TextLayout m_layout;
    std::string m_layoutState;
    std::string m_scratchState;
    int m_sizeUsed = 0;
};

}  // namespace Engine
