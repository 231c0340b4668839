/*
 * Runs the widgets through whole frames of simulated pointer and keyboard input and checks what
 * they show and report. The pointer state is set first, then Step advances the clock and lets the
 * event system and the widgets react, and only then are values read. Positions are written in
 * canvas units around the screen centre and turned into pixels by OnScreen, so {0, 0} is pixel
 * (375, 667). Pointer state persists from frame to frame until a test replaces it, while typed
 * text and keys are delivered once.
 */
#include "UiFixture.h"
#include "engine/gui/layout/LayoutElement.h"
#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/InputField.h"
#include "engine/gui/widgets/ScrollRect.h"
#include "engine/gui/widgets/Slider.h"
#include "engine/gui/widgets/Toggle.h"

namespace UiTest {
namespace {

// Base for the widget tests: adds one canvas, which also brings the event system, on top of the
// fixture's screen and clock.
class WidgetTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    // Presses at from, then moves in equal steps with one frame each, steps + 1 frames in all.
    // With 4 steps from y 0 to -300 the pointer visits -75, -150, -225 and -300. It ends still
    // held, so a test that needs the end of the drag must call Release.
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        Pointer(from, true);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Pointer(from + (to - from) * (static_cast<float>(i) / steps), true);
            Step();
        }
    }
    void Release(Vector2 at) {
        Pointer(at, false);
        Step();
    }
    Canvas* canvas = nullptr;
};

TEST_F(WidgetTest, ButtonTintsByStateAndIgnoresClicksWhenNotInteractable) {
    Image* image = MakeImage(&canvas->GetNode(), "button", {0, 0}, {100, 50});
    auto* button = image->GetNode().AddComponent<Button>();
    // Without a fade the tint reaches the state's colour in the same frame, so it can be compared
    // exactly.
    button->fadeDuration = 0;
    int clicks = 0;
    button->onClick.AddListener([&](const Value&) { ++clicks; });
    Pointer(OnScreen({0, 0}), true);
    Step();
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(image->tint(), button->pressedColor);
    Release(OnScreen({0, 0}));
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    Click(OnScreen({0, 0}));
    EXPECT_EQ(clicks, 1);
    Step();
    EXPECT_EQ(image->tint(), button->disabledColor);
}

// Checks the group rule both ways: with allowSwitchOff unset the toggle that is on cannot be
// clicked off, and with it set it can.
TEST_F(WidgetTest, TogglesInAGroupKeepOneOn) {
    auto* group = Node::Create("group", &canvas->GetNode())->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        // The boxes are 100 wide at x 0, 120 and 240, so they leave gaps of 20 and a click can hit
        // only one.
        Image* box = MakeImage(&canvas->GetNode(), "toggle" + std::to_string(i), {i * 120.0f, 0}, {100, 100});
        Image* check = MakeImage(&box->GetNode(), "check", {0, 0}, {60, 60});
        auto* toggle = box->GetNode().AddComponent<Toggle>();
        toggle->graphic = Ref<Graphic>(check);
        // The starting state is set silently and before the listener is added, so changes counts
        // only what the clicks cause.
        toggle->SetIsOnWithoutNotify(i == 0);
        toggle->SetGroup(group);
        // i is captured by value because the loop variable is gone by the time the listener runs.
        toggle->onValueChanged.AddListener([&changes, i](const Value&) { ++changes[i]; });
        toggles.push_back(toggle);
    }
    Step();
    Click(OnScreen({240, 0}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The first toggle went off and the third on, one notification each; the middle one did not
    // change and stays silent.
    EXPECT_EQ(changes, (std::vector<int>{1, 0, 1}));
    Click(OnScreen({240, 0}));  // the last one on stays on
    EXPECT_TRUE(toggles[2]->isOn());
    // Ten frames, a third of a second, give the check marks time to finish fading before their
    // alpha is compared.
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_FLOAT_EQ(toggles[0]->graphic->tint().w, 0);
    EXPECT_FLOAT_EQ(toggles[2]->graphic->tint().w, 1);
    group->allowSwitchOff = true;
    Click(OnScreen({240, 0}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    RectTransform* body = MakeRect(&canvas->GetNode(), "slider", {0, 0}, {400, 40});
    body->GetNode().AddComponent<Image>();
    // Anchored from corner to corner with no size of its own, the area always matches the slider
    // body, so fractions of it are fractions of the 400-wide body.
    RectTransform* area = MakeRect(&body->GetNode(), "fill area", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform* fill = MakeRect(&area->GetNode(), "fill", {0, 0}, {0, 0}, {0, 0}, {0, 1});
    fill->GetNode().AddComponent<Image>();
    RectTransform* handle = MakeRect(&area->GetNode(), "handle", {0, 0}, {20, 0}, {0, 0}, {0, 1});
    auto* slider = body->GetNode().AddComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(fill);
    slider->handleRect = Ref<RectTransform>(handle);
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // Starts outside the 0 to 10 range so that a missing notification cannot pass for a value.
    float changed = -1;
    slider->onValueChanged.AddListener([&](const Value& v) { changed = static_cast<float>(v.AsDouble()); });

    // The body spans x -200 to 200, so the press lies at (100 + 200) / 400 = 0.75 of the range.
    Pointer(OnScreen({100, 0}), true);  // three quarters along
    Step();
    EXPECT_EQ(slider->value(), 8);  // 7.5 rounds to a whole number
    EXPECT_EQ(changed, 8);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.8f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.8f);
    // The pointer is still held from the press above, so this continues the same drag; it ends far
    // left of the body and the value clamps to the minimum.
    Drag(OnScreen({100, 0}), OnScreen({-500, 0}));
    EXPECT_EQ(slider->value(), 0);
    Release(OnScreen({-500, 0}));

    slider->direction = Slider::Direction::RightToLeft;
    slider->SetValue(3);
    // Right to left, the fill grows from the right edge: 3 of 10 covers 1 - 0.3 = 0.7 up to 1.
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.7f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
}

// Adds a focusable field with its shown text and placeholder, and records each change and each
// finished edit in order.
class InputFieldTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Image* box = MakeImage(&canvas->GetNode(), "field", {0, 0}, {400, 60});
        Text* shown = MakeRect(&box->GetNode(), "text", {0, 0}, {380, 60})->GetNode().AddComponent<Text>();
        Text* hint =
            MakeRect(&box->GetNode(), "placeholder", {0, 0}, {380, 60})->GetNode().AddComponent<Text>();
        hint->text = "输入文字...";
        field = box->GetNode().AddComponent<InputField>();
        field->textComponent = Ref<Text>(shown);
        field->placeholder = Ref<Graphic>(hint);
        field->onValueChanged.AddListener([this](const Value& v) { values.push_back(v.AsString()); });
        field->onEndEdit.AddListener([this](const Value& v) { ended.push_back(v.AsString()); });
        Step();
    }
    // Delivers text and keys in a single frame. The input source clears both once it has handed
    // them over, so a later Step does not type them again.
    void Type(std::string text, std::vector<Key> keys = {}) {
        m_input.text = std::move(text);
        m_input.keysDown = std::move(keys);
        Step();
    }
    InputField* field = nullptr;
    std::vector<std::string> values;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypesWholeCharactersUpToTheLimit) {
    // The limit counts characters, not bytes: the two Chinese ones take 6 bytes in UTF-8 but leave
    // room for three more.
    field->characterLimit = 5;
    Click(OnScreen({0, 0}));
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(InputField::AnyFocused());
    Type("你好");
    Type("ab");
    Type("xyz");  // only one more fits
    EXPECT_EQ(field->text(), "你好abx");
    EXPECT_EQ(field->textComponent->text, "你好abx");
    EXPECT_FALSE(field->placeholder->Enabled());
    // The keys act in order within one frame: three Lefts take the caret from 5 to 2, and
    // Backspace removes the character before it, leaving the caret at 1.
    Type("", {Key::Left, Key::Left, Key::Left, Key::Backspace});  // deletes 好, whole
    EXPECT_EQ(field->text(), "你abx");
    EXPECT_EQ(field->caretPosition(), 1);
    Type("", {Key::Return});
    EXPECT_FALSE(field->isFocused());
    // Comparing the whole list also proves that the edit ended just once.
    EXPECT_EQ(ended, (std::vector<std::string>{"你abx"}));
    EXPECT_EQ(values.back(), "你abx");
    Type("ignored");
    EXPECT_EQ(field->text(), "你abx");
}

TEST_F(InputFieldTest, RefusesCharactersNoFaceOfItsTextHas) {
    Click(OnScreen({0, 0}));
    Type("Mail ✉ 信");  // the envelope is in neither the text face nor its Chinese fallback
    // Both spaces around the dropped envelope remain, hence the double space.
    EXPECT_EQ(field->text(), "Mail  信");
    field->contentType = InputField::ContentType::Password;
    field->SetText("a✉b");
    EXPECT_EQ(field->text(), "a✉b") << "a hidden entry shows stars, whatever its characters";
}

TEST_F(InputFieldTest, ContentTypesFilterAndHide) {
    field->contentType = InputField::ContentType::IntegerNumber;
    field->SetText("-12a3-4");
    // A minus sign is kept only at the front; the letter and the second minus are dropped.
    EXPECT_EQ(field->text(), "-1234");
    field->contentType = InputField::ContentType::Pin;
    field->SetText("12ab34");
    EXPECT_EQ(field->text(), "1234");
    Step();
    // Only the displayed text is masked, one star per character; text() still returns the digits.
    EXPECT_EQ(field->textComponent->text, "****");
    field->contentType = InputField::ContentType::Standard;
    field->SetText("line\nbreak");
    EXPECT_EQ(field->text(), "linebreak");  // single line
}

// A 400-high view over 1000-high content that scrolls vertically, so the content's y runs from 0
// at the top to 1000 - 400 = 600 at the bottom.
class ScrollTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        RectTransform* view = MakeRect(&canvas->GetNode(), "view", {0, 0}, {300, 400});
        view->GetNode().AddComponent<Image>();
        content = MakeRect(&view->GetNode(), "content", {0, 0}, {0, 1000}, {0, 1}, {1, 1});
        // The pivot goes to the top edge, where the anchors are, so that position 0 means the top
        // edges of content and view meet.
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll = view->GetNode().AddComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(content);
        scroll->horizontal = false;
        Step();
    }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, ClampedStopsAtTheEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
    Drag(OnScreen({0, 0}), OnScreen({0, -300}));               // pulling down past the top
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    // No release came before this, so the same press goes on: the pointer jumps back to the centre
    // and then moves far past the end.
    Drag(OnScreen({0, 0}), OnScreen({0, 2000}));
    Release(OnScreen({0, 2000}));
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    // The normalised position runs from 1 at the top to 0 at the bottom, so 0.5 is half of the 600
    // range.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
}

// Leaves movementType at its default, which has to be the elastic one for the pull past the edge
// to show.
TEST_F(ScrollTest, ElasticPullsBackAndInertiaGlidesToAStop) {
    Drag(OnScreen({0, 0}), OnScreen({0, -200}));
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);  // resisted
    Release(OnScreen({0, -200}));
    for (int i = 0; i < 60; ++i) {
        Step();
    }
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

    // A flick upwards keeps going after release and then stops.
    Drag(OnScreen({0, 0}), OnScreen({0, 100}), 2);
    // The drag covered 50 units per frame, about 1500 a second, and that speed carries the content
    // on after release.
    Release(OnScreen({0, 100}));
    float released = content->anchoredPosition().y;
    Step();
    EXPECT_GT(content->anchoredPosition().y, released);
    for (int i = 0; i < 300; ++i) {
        Step();
    }
    // The glide has to end at exactly zero, not merely slow down towards it.
    EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
    EXPECT_LE(content->anchoredPosition().y, 600.5f);
}

// The press lands on the button, yet the drag has to reach the ScrollRect above it in the
// hierarchy.
TEST_F(ScrollTest, AButtonInsideStillScrollsTheList) {
    Image* item = MakeImage(&content->GetNode(), "item", {0, -50}, {200, 80});
    auto* button = item->GetNode().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&](const Value&) { ++clicks; });
    Step();
    // The node's position is already in screen pixels, so it is used without OnScreen.
    Vector2 on = Vector2(item->GetNode().Position());
    Drag(on, on + Vector2(0, 100));
    Release(on + Vector2(0, 100));
    EXPECT_EQ(clicks, 0);  // a drag is no click
    EXPECT_GT(content->anchoredPosition().y, 50);
}

TEST_F(ScrollTest, TheWheelScrollsAndStopsAtTheEnd) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->scrollSensitivity = 100;
    // Pointers are not cleared between frames, so the wheel delta would count again on each
    // further Step; one Step follows each setting. A delta of -1 at sensitivity 100 moves the
    // content by 100.
    m_input.pointers = {{-1, OnScreen({0, 0}), false, {0, -1}}};  // the wheel turned down
    Step();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
    // Nine more notches would take it from 100 to 1000; it clamps at 600.
    m_input.pointers = {{-1, OnScreen({0, 0}), false, {0, -9}}};
    Step();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
}

// Copying a node must redirect references that point inside the copied subtree to the copy's own
// nodes.
TEST_F(WidgetTest, CopiesKeepTheirRectanglesTextsAndWiring) {
    Image* image = MakeImage(&canvas->GetNode(), "original", {10, 20}, {120, 40});
    auto* button = image->GetNode().AddComponent<Button>();
    Text* label =
        MakeRect(&image->GetNode(), "label", {0, 0}, {0, 0}, {0, 0}, {1, 1})->GetNode().AddComponent<Text>();
    label->text = "复制 copy";
    button->onClick.Wire({Ref<Object>(label), "SetVerticesDirty", {}});
    Node* copy = Instantiate(image->GetNode(), &canvas->GetNode());
    auto* rect = copy->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(rect->rect().size(), Vector2(120, 40));
    Text* copiedLabel = copy->FindChild("label")->GetComponent<Text>();
    EXPECT_EQ(copiedLabel->text, "复制 copy");
    // The label stretches over its parent with no extra size, so it reports the copied button's
    // 120 by 40.
    EXPECT_EQ(copiedLabel->rectTransform()->rect().size(), Vector2(120, 40));
    const auto& wired = copy->GetComponent<Button>()->onClick.WiredListeners();
    ASSERT_EQ(wired.size(), 1u);
    // Had the reference been copied as it stood, the copy's button would still act on the
    // original's label.
    EXPECT_EQ(wired[0].target.Get(), copiedLabel);
}

}  // namespace
}  // namespace UiTest
