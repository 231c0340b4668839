/*
 * Registers one still symbol and one two-frame emoticon, then checks how tags in a content string
 * become images laid over a text. The component rewrites the content into the sibling Text, with a
 * wide space in place of each known tag, and hangs one child image per symbol at that space's
 * caret. The registry is static, so the fixture fills it before each test and empties it
 * afterwards.
 */
#include "engine/gui/UiFixture.h"
#include "ui/text/SymbolText.h"

namespace UiTest {
namespace {

std::shared_ptr<Sprite> Frame(float width) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, width, 32};
    return sprite;
}

class SymbolTextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Node* carrier = Node::Create("init");
        auto* init = carrier->AddComponent<SymbolTextInit>();
        auto star = std::make_shared<SymbolSprite>();
        star->name = "star";
        star->frames = {m_star};
        auto wink = std::make_shared<SymbolSprite>();
        wink->name = "wink";
        wink->frames = {m_winkA, m_winkB};
        wink->frameRate = 2;
        init->sprites = {star};
        init->emoticons = {wink};
        SymbolText::Register(*init);
    }
    void TearDown() override {
        SymbolText::ClearRegistry();
        UiFixture::TearDown();
    }
    // Each frame is its own object, so comparing pointers is enough to tell which one an image
    // shows.
    std::shared_ptr<Sprite> m_star = Frame(1), m_winkA = Frame(2), m_winkB = Frame(3);
};

TEST_F(SymbolTextTest, SymbolsSitOnTheirCharactersAndUnknownNamesStayText) {
    Node* canvas = &MakeCanvas()->GetNode();
    auto* rect = MakeRect(canvas, "line", {0, 0}, {600, 80});
    auto* text = rect->GetNode().AddComponent<Text>();
    text->fontSize = 32;
    auto* symbols = rect->GetNode().AddComponent<SymbolText>();
    symbols->content = "<color=#D9764A>ab</color><sprite=star>c<sprite=nope><sprite=wink>";
    Step();
    Step();
    // Both known tags shrink to one U+3000 each, which keeps room for the image. The colour tags
    // and the unknown name pass through untouched.
    EXPECT_EQ(text->text, "<color=#D9764A>ab</color>\u3000c<sprite=nope>\u3000");
    ASSERT_EQ(rect->GetNode().ChildCount(), 2);
    auto* star = rect->GetNode().Child(0)->GetComponent<RectTransform>();
    auto* wink = rect->GetNode().Child(1)->GetComponent<RectTransform>();
    const TextLayout& layout = text->Layout();
    // The caret index counts visible characters only: a is 0, b is 1, and the star's space is 2,
    // because the colour tags take no caret.
    EXPECT_EQ(star->anchoredPosition(), layout.carets[2].position);
    EXPECT_GT(star->sizeDelta().x, 0);
    EXPECT_GT(wink->anchoredPosition().x, star->anchoredPosition().x);
    EXPECT_EQ(star->GetNode().GetComponent<Image>()->sprite, m_star);

    // The emoticon steps through its frames at its own rate.
    std::shared_ptr<Sprite> first = wink->GetNode().GetComponent<Image>()->sprite;
    // Two steps of 0.25 s at 2 frames a second advance the emoticon by one frame, so with two
    // frames the other one must show.
    Step(0.25);
    Step(0.25);
    EXPECT_NE(wink->GetNode().GetComponent<Image>()->sprite, first);

    // New content replaces the symbols.
    symbols->content = "plain";
    Step();
    Step();
    EXPECT_EQ(text->text, "plain");
    EXPECT_EQ(rect->GetNode().ChildCount(), 0);
}

TEST_F(SymbolTextTest, LookupsLoadTheRegistryOnlyWhileItIsEmpty) {
    EXPECT_NE(SymbolText::FindSprite("star"), nullptr);
    // Sprites and emoticons are looked up apart, so a name registered as one is not found as the
    // other.
    EXPECT_EQ(SymbolText::FindSprite("wink"), nullptr);
    EXPECT_NE(SymbolText::FindEmoticon("wink"), nullptr);
    SymbolText::ClearRegistry();
    // Nothing to load here (no "SymbolTextInit" in group "Emoji"): still nothing, and no fault.
    EXPECT_EQ(SymbolText::FindSprite("star"), nullptr);
    EXPECT_EQ(SymbolText::FindFont("any"), nullptr);
}

}  // namespace
}  // namespace UiTest
