#pragma once

#include "engine/gui/graphics/Text.h"
#include "engine/gui/widgets/Selectable.h"
#include "engine/scene/SceneEvent.h"

namespace Engine {

class Image;

/// A line (or lines) of text the player types. A click focuses it; typed text
/// and the editing keys (backspace, delete, left, right, home, end, return)
/// come from the event system's input while focused. `characterLimit` (0: no
/// limit) and the content type's allowed characters count and keep whole
/// characters. `textComponent` shows the text (stars for passwords and PINs),
/// `placeholder` shows while it is empty, and a caret blinks where typing goes.
/// `onValueChanged` gets each new text, `onEndEdit` the text when focus leaves.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    enum class ContentType {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;  ///< blinks per second
    int caretWidth = 1;
    Color caretColor{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1.0f};
    SceneEvent onValueChanged;
    SceneEvent onEndEdit;

    const std::string& text() const { return m_text; }
    /// Sets the text (limited and filtered like typing) and raises onValueChanged when it changed.
    void SetText(const std::string& text) { Assign(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Assign(text, false); }
    bool isFocused() const { return m_focused; }
    /// The caret, in characters from the start.
    int caretPosition() const { return m_caret; }
    void SetCaretPosition(int position);
    void ActivateInputField();
    void DeactivateInputField();
    /// Whether any input field has the focus (the on-screen keyboard is up).
    static bool AnyFocused();

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnUpdateSelected(BaseEventData& data) override;

    static void Describe(TypeBuilder<InputField>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Assign(const std::string& text, bool notify);
    /// Keeps what may be typed at `index` of `text`; false drops the character.
    bool Allows(char32_t character, const std::u32string& text, std::size_t index) const;
    std::u32string Filter(const std::u32string& text) const;
    void Insert(const std::string& typed);
    void Erase(int from, int count);
    std::string Shown() const;
    void UpdateDisplay();
    void UpdateCaret();
    bool Multiline() const { return lineType != LineType::SingleLine; }

    std::string m_text;
    bool m_focused = false;
    int m_caret = 0;
    double m_blinkStart = 0;
    Ref<Node> m_caretNode;
    std::string m_shownText;
    bool m_hasShown = false;
};

}  // namespace Engine
