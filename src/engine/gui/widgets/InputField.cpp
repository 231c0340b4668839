/*
 * Edits a UTF-8 string by decoding it to whole characters, changing those and encoding it again,
 * so caret positions and limits count characters, not bytes. Typing, erasing and the setters all
 * end in Assign, which filters the text, stores it, refreshes the display and then raises the
 * change event. Focus comes from a click or a selection and is counted across all fields to decide
 * when the keyboard hides. LateUpdate picks up text that changed without Assign and redraws the
 * blinking caret.
 */
#include "engine/gui/widgets/InputField.h"

#include <cmath>

#include "engine/gui/core/RectTransformUtility.h"
#include "engine/gui/events/EventSystem.h"
#include "engine/gui/graphics/Font.h"
#include "engine/gui/graphics/Image.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Required.h"
#include "engine/scene/Time.h"

namespace Engine {

namespace {

constexpr char32_t kHiddenCharacter = '*';
constexpr const char* kEmailSymbols = "!#$%&'*+-/=?^_`{|}~.@";

// Number of focused fields. Each field adds one when it gains focus and takes one off when it
// loses it, guarded by its own m_focused.
int g_focused = 0;

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool InputField::AnyFocused() {
    return g_focused > 0;
}

bool InputField::Allows(char32_t c, const std::u32string& text, std::size_t index) const {
    // Control characters are dropped. A newline gets past this test unless the field is
    // SingleLine, but must still suit the content type: a multi-line IntegerNumber field drops it
    // below.
    if (c < 0x20 && !(c == '\n' && Multiline())) {
        return false;
    }
    // A character no face of the shown text has would show as an empty box.
    if (const Text* shown = textComponent.Get();
        shown && c >= 0x20 && contentType != ContentType::Password && contentType != ContentType::Pin) {
        // Password and Pin skip the font test because only stars are drawn for them, and a newline
        // skips it because it needs no glyph.
        const std::shared_ptr<Font>& font = shown->font ? shown->font : Font::Default();
        if (font && !font->CanShow(c)) {
            return false;
        }
    }
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            // A minus is accepted only as the first character and only once, so typing one at the
            // start of "-5" or after "5" does nothing.
            return IsDigit(c) || (c == '-' && index == 0 && text.find('-') == std::u32string::npos);
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && index == 0 && text.find('-') == std::u32string::npos) ||
                   (c == '.' && text.find('.') == std::u32string::npos);
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c);
        case ContentType::Name:
            // Everything above 0x7f passes untested, so accented and non-Latin letters are
            // accepted while ASCII digits are not.
            return c > 0x7f || IsAsciiLetter(c) || c == ' ' || c == '\'' || c == '-';
        case ContentType::EmailAddress:
            return IsAsciiLetter(c) || IsDigit(c) ||
                   std::string_view(kEmailSymbols).find(static_cast<char>(c)) != std::string_view::npos;
    }
    return true;
}

// Rebuilds the text as if it were typed one character at a time: each is judged against what was
// kept so far. As an IntegerNumber, "12-3" becomes "123", since the minus arrives at index 2.
// Dropped characters do not count towards the limit.
std::u32string InputField::Filter(const std::u32string& text) const {
    std::u32string kept;
    for (char32_t c : text) {
        if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) {
            break;
        }
        if (Allows(c, kept, kept.size())) {
            kept.push_back(c);
        }
    }
    return kept;
}

void InputField::Assign(const std::string& text, bool notify) {
    std::u32string characters = Filter(Utf8Decode(text));
    std::string kept = Utf8Encode(characters);
    // The caret is pulled in even when the text turns out unchanged, so it never lies past the end
    // of the filtered text.
    m_caret = std::min(m_caret, static_cast<int>(characters.size()));
    // Equal text raises no event, which also ends the recursion when an onValueChanged handler
    // sets the same text again.
    if (kept == m_text) {
        return;
    }
    m_text = std::move(kept);
    UpdateDisplay();
    if (notify) {
        onValueChanged.Invoke(Value(m_text));
    }
}

// Inserts at the caret as many of the typed characters as are allowed and fit. With a limit of 5
// and "abcd" in the field, typing "xy" adds only the x.
void InputField::Insert(const std::string& typed) {
    std::u32string characters = Utf8Decode(m_text);
    int caret = std::clamp(m_caret, 0, static_cast<int>(characters.size()));
    for (char32_t c : Utf8Decode(typed)) {
        // Allows rejects every control character except newline, so a carriage return has to
        // become one before the test.
        if (c == '\r') {
            c = '\n';
        }
        if (characterLimit > 0 && static_cast<int>(characters.size()) >= characterLimit) {
            break;
        }
        if (Allows(c, characters, static_cast<std::size_t>(caret))) {
            characters.insert(characters.begin() + caret, c);
            ++caret;
        }
    }
    // Set before Assign, so an onValueChanged handler already reads the new caret position.
    m_caret = caret;
    m_blinkStart = Time::UnscaledTime();
    Assign(Utf8Encode(characters), true);
    m_caret = caret;
}

void InputField::Erase(int from, int count) {
    std::u32string characters = Utf8Decode(m_text);
    // A start at or past the end does nothing, which is why Delete needs no check of its own at
    // the end of the text. A count that runs past the end is cut short by the string's erase.
    if (from < 0 || count <= 0 || from >= static_cast<int>(characters.size())) {
        return;
    }
    characters.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
    m_caret = from;
    m_blinkStart = Time::UnscaledTime();
    Assign(Utf8Encode(characters), true);
}

void InputField::SetCaretPosition(int position) {
    // Clamping here lets the Left and Right keys pass -1 or one past the end without a check.
    m_caret = std::clamp(position, 0, Utf8Length(m_text));
    // Restarting the blink makes the caret lit right after a move instead of possibly hidden.
    m_blinkStart = Time::UnscaledTime();
}

void InputField::ActivateInputField() {
    // The m_focused test keeps this field's share of g_focused at one when a selection and a click
    // both activate it.
    if (m_focused || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    m_focused = true;
    ++g_focused;
    m_caret = Utf8Length(m_text);
    m_blinkStart = Time::UnscaledTime();
    UpdateCaret();
    Input::ShowKeyboard();
}

void InputField::DeactivateInputField() {
    if (!m_focused) {
        return;
    }
    // Cleared before the event, so a second call, such as from OnDeselect or an onEndEdit handler,
    // returns early and the edit ends once.
    m_focused = false;
    if (--g_focused == 0) {
        Input::HideKeyboard();
    }
    UpdateCaret();
    onEndEdit.Invoke(Value(m_text));
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) {
        return;
    }
    ActivateInputField();
    Text* shown = textComponent.Get();
    Vector2 local;
    // Activation may have been refused, so focus is tested again before the caret is placed.
    if (!m_focused || !shown || !shown->rectTransform() ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*shown->rectTransform(), data.position,
                                                                  data.pressEventCamera.Get(), local)) {
        return;
    }
    // The caret goes before the character whose left edge is nearest the click, on the clicked line.
    const TextLayout& layout = shown->Layout();
    // With no carets this is -1, which SetCaretPosition turns into 0.
    int best = static_cast<int>(layout.carets.size()) - 1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < layout.carets.size(); ++i) {
        const TextLayout::Caret& caret = layout.carets[i];
        bool onLine = local.y >= caret.position.y && local.y <= caret.position.y + caret.height;
        // The penalty makes the line outweigh any ordinary horizontal distance: a caret 3 units
        // away on another line scores 1000003 and loses to one 400 units away on the clicked line.
        // A click outside every line penalises all carets alike, so x alone decides.
        float distance = std::abs(caret.position.x - local.x) + (onLine ? 0.0f : 1e6f);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    SetCaretPosition(best);
}

void InputField::OnSelect(BaseEventData& data) {
    Selectable::OnSelect(data);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
    DeactivateInputField();
    Selectable::OnDeselect(data);
}

void InputField::OnUpdateSelected(BaseEventData&) {
    EventSystem* system = EventSystem::current();
    if (!m_focused || !system) {
        return;
    }
    // Edits raise events whose handlers may destroy or unfocus this field, so both are tested
    // again before each key and before the typed text.
    Ref<InputField> self(this);
    const UIInputFrame& input = system->input();
    for (Key key : input.keysDown) {
        if (!self || !m_focused) {
            return;
        }
        int length = Utf8Length(m_text);
        switch (key) {
            case Key::Backspace:
                if (!readOnly && m_caret > 0) {
                    Erase(m_caret - 1, 1);
                }
                break;
            case Key::Delete:
                if (!readOnly) {
                    Erase(m_caret, 1);
                }
                break;
            case Key::Left:
                SetCaretPosition(m_caret - 1);
                break;
            case Key::Right:
                SetCaretPosition(m_caret + 1);
                break;
            case Key::Home:
                SetCaretPosition(0);
                break;
            case Key::End:
                SetCaretPosition(length);
                break;
            case Key::Return:
                // Only MultiLineNewline turns the key into text; SingleLine and MultiLineSubmit
                // end the edit, and the frame's remaining keys and typed text are then ignored.
                if (lineType == LineType::MultiLineNewline) {
                    if (!readOnly) {
                        Insert("\n");
                    }
                } else {
                    system->SetSelectedGameObject(nullptr);
                    DeactivateInputField();
                    return;
                }
                break;
            default:
                break;
        }
    }
    // Typed text goes in after all of the frame's keys: Backspace and "a" in one frame turn "xy"
    // into "xa".
    if (self && m_focused && !readOnly && !input.text.empty()) {
        Insert(input.text);
    }
}

std::string InputField::Shown() const {
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        // One star per character, not per byte, keeps the drawn carets in step with m_caret.
        return Utf8Encode(std::u32string(static_cast<std::size_t>(Utf8Length(m_text)), kHiddenCharacter));
    }
    return m_text;
}

void InputField::UpdateDisplay() {
    if (Text* shown = textComponent.Get()) {
        // Rich text is off so that typed tags appear as written and are not taken as styling.
        shown->supportRichText = false;
        shown->text = Shown();
    }
    if (Graphic* hint = placeholder.Get()) {
        hint->SetEnabled(m_text.empty());
    }
    // LateUpdate compares this copy with m_text to notice a change that bypassed Assign.
    m_shownText = m_text;
    m_hasShown = true;
}

void InputField::UpdateCaret() {
    Text* shown = textComponent.Get();
    if (!m_focused || !shown) {
        if (Node* caret = m_caretNode.Get()) {
            caret->SetActive(false);
        }
        return;
    }
    // The caret node is made on first focus, as a child of the text so that it moves with it, and
    // made again if it has been destroyed.
    if (!m_caretNode) {
        Node* caret = Node::Create("Caret", &shown->GetNode());
        auto* rect = caret->AddComponent<RectTransform>();
        rect->SetPivot({0.0f, 0.0f});
        auto* image = caret->AddComponent<Image>();
        image->raycastTarget = false;
        m_caretNode = Ref<Node>(caret);
    }
    Node& caret = *m_caretNode;
    const TextLayout& layout = shown->Layout();
    int index = std::clamp(m_caret, 0, static_cast<int>(layout.carets.size()) - 1);
    TextLayout::Caret place =
        layout.carets.empty() ? TextLayout::Caret{} : layout.carets[static_cast<std::size_t>(index)];
    // A caret without a height would be invisible, so the font size stands in.
    if (place.height <= 0) {
        place.height = static_cast<float>(shown->fontSize);
    }
    Rect area = shown->rectTransform() ? shown->rectTransform()->rect() : Rect{};
    auto& rect = RequireComponent<RectTransform>(caret);
    rect.SetAnchors(Vector2(0.5f), Vector2(0.5f));
    rect.SetSizeDelta({static_cast<float>(caretWidth), place.height});
    // The anchors sit at the centre of the text's rectangle, so the position is measured from
    // there. In an area from (0, 0) to (200, 40), a caret at (30, 10) gets (-70, -10).
    rect.SetAnchoredPosition(place.position - area.center());
    auto& image = RequireComponent<Image>(caret);
    image.color = caretColor;
    // At 0.85 blinks per second the period is about 1.18 seconds, lit for the first half. A rate
    // of zero or less keeps the caret steadily lit.
    double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0.0;
    bool lit = period <= 0 || std::fmod(Time::UnscaledTime() - m_blinkStart, period) < period * 0.5;
    caret.SetActive(lit);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateDisplay();
}

void InputField::OnDisable() {
    // Ends the edit while disabling, so a disabled field does not stay in g_focused.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (!m_hasShown || m_shownText != m_text) {
        // Describe binds "text" straight to m_text, so a value set that way is filtered here,
        // without an event. Assign skips the display when filtering changes nothing, hence the
        // separate UpdateDisplay.
        Assign(m_text, false);
        UpdateDisplay();
    }
    if (m_focused || m_caretNode) {
        UpdateCaret();
    }
}

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Base<Selectable>()
        .Field("text", &InputField::m_text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("lineType", &InputField::lineType)
        .Field("readOnly", &InputField::readOnly)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretWidth", &InputField::caretWidth)
        .Field("caretColor", &InputField::caretColor)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Property("isFocused", &InputField::isFocused)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace Engine
