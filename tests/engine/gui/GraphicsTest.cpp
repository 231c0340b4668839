/*
 * Checks what images, texts and canvases produce for drawing: vertices, text layouts and batched
 * draw items. The image and text tests change properties and ask Geometry() or Layout() directly,
 * with no frame in between, so those getters must reflect the latest change. The batch tests run
 * Step() first, because a canvas gathers its draw items during a frame. Positions are relative to
 * the centre of the widget, with y pointing up, so an image 100 wide runs from -50 to 50.
 */
#include <cmath>
#include <set>

#include "UiFixture.h"
#include "engine/gui/core/CanvasGroup.h"
#include "engine/gui/graphics/Mask.h"
#include "engine/gui/graphics/RawImage.h"
#include "engine/gui/layout/LayoutGroup.h"

namespace UiTest {
namespace {

// Adds up triangle areas, each half the absolute cross product of two edges. For (0,0), (100,0),
// (100,60) that is |100*60 - 100*0| / 2 = 3000. The absolute value makes winding irrelevant, and
// overlapping triangles count twice, so overlap shows up as too large a sum.
float Area(const VertexHelper& mesh) {
    float area = 0;
    const auto& v = mesh.Vertices();
    const auto& i = mesh.Indices();
    // Written as t + 2 < size, not t < size - 2, since the unsigned subtraction would wrap around
    // for an empty mesh. An empty mesh gives 0.
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        Vector2 a(v[i[t]].position), b(v[i[t + 1]].position), c(v[i[t + 2]].position);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Gives a square sprite the same border on all four sides. The tests depend on its measurements,
// not on its pixels.
std::shared_ptr<Sprite> BorderedSprite(int size, float border) {
    auto texture = std::make_shared<Texture>(size, size);
    auto sprite = Sprite::Whole(texture);
    sprite->border = Vector4(border);
    return sprite;
}

class ImageTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        image = MakeImage(&canvas->GetNode(), "image", {0, 0}, {100, 60});
    }
    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageTest, SlicedKeepsBordersAndShrinksThemWhenTheyDoNotFit) {
    image->sprite = BorderedSprite(30, 10);
    image->type = Image::Type::Sliced;
    const VertexHelper& mesh = image->Geometry();
    // Nine patches with four vertices each; neighbouring patches do not share vertices.
    ASSERT_EQ(mesh.VertexCount(), 9 * 4);
    std::set<float> xs, us;
    for (const UIVertex& v : mesh.Vertices()) {
        xs.insert(v.position.x);
        // Snaps to steps of 1/300, so rounding noise cannot put two nearly equal values into the
        // set. The thirds expected from a 10 pixel border on 30 pixels fall exactly on such steps:
        // 10/30 = 100/300.
        us.insert(std::round(v.uv.x * 300) / 300);
    }
    // Borders keep their 10 units at both ends, and only the middle column stretches, from 10 to
    // 80.
    EXPECT_EQ(xs, (std::set<float>{-50, -40, 40, 50}));
    EXPECT_EQ(us, (std::set<float>{0.0f, 100 / 300.0f, 200 / 300.0f, 1.0f}));

    image->fillCenter = false;
    // Only the middle patch goes; the eight around it remain.
    EXPECT_EQ(image->Geometry().VertexCount(), 8 * 4);

    image->rectTransform()->SetSizeDelta({10, 60});  // 20 units of border in 10
    std::set<float> narrow;
    for (const UIVertex& v : image->Geometry().Vertices()) {
        narrow.insert(v.position.x);
    }
    // Both borders shrink by 10/20 to 5 units and meet at 0, which leaves the middle column no
    // width. That is why three distinct values remain instead of four.
    EXPECT_EQ(narrow, (std::set<float>{-5, 0, 5}));
    // Minimum and preferred width come from the sprite, two borders of 10 and its full 30, and not
    // from the rectangle, which is only 10 wide here.
    EXPECT_EQ(image->minWidth(), 20);
    EXPECT_EQ(image->preferredWidth(), 30);
}

TEST_F(ImageTest, StraightFillsCutFromTheirOrigin) {
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillAmount = 0.25f;
    // A reference to the image's vertices, so it is read before the next property changes. Later
    // checks call Geometry() again.
    const auto& left = image->Geometry().Vertices();
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left[0].position.x, -50);
    // Vertex 0 is the lower left corner and vertex 2 the upper right: a quarter of 100 units,
    // counted from -50, ends at -25.
    EXPECT_EQ(left[2].position.x, -25);
    // The texture is cut at the same share as the rectangle, so the picture is cropped and not
    // squeezed.
    EXPECT_EQ(left[2].uv.x, 0.25f);

    image->fillOrigin = Image::kRight;
    const auto& right = image->Geometry().Vertices();
    // Filled from the right, the visible quarter runs from 25 to 50 and shows the texture from
    // 0.75 on.
    EXPECT_EQ(right[0].position.x, 25);
    EXPECT_EQ(right[0].uv.x, 0.75f);

    image->fillMethod = Image::FillMethod::Vertical;
    image->fillOrigin = Image::kBottom;
    image->fillAmount = 0.5f;
    // Vertex 1 is an upper corner. Half of the 60 units, counted from the bottom at -30, puts it
    // at 0.
    EXPECT_EQ(image->Geometry().Vertices()[1].position.y, 0);
    image->fillAmount = 0;
    // Nothing to show means no vertices at all, not a quad without width.
    EXPECT_EQ(image->Geometry().VertexCount(), 0);
}

TEST_F(ImageTest, RadialFillsCoverTheirShareOfTheRectangle) {
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    using M = Image::FillMethod;
    // Mixes methods, origins and directions; the share alone decides the expected area, whatever
    // the other three are.
    const Case cases[] = {
        {M::Radial360, 0, true, 0.5f}, {M::Radial360, 2, false, 0.125f}, {M::Radial360, 1, true, 1.0f},
        {M::Radial180, 0, true, 0.5f}, {M::Radial180, 3, false, 0.25f},  {M::Radial180, 1, true, 0.75f},
        {M::Radial90, 0, true, 0.5f},  {M::Radial90, 2, false, 0.5f},
    };
    // Each round sets all four fill properties, so no case depends on the one before it.
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        // Each of these stops where a quarter sweep meets a corner or halves it, so the turn's share is the
        // area's.
        EXPECT_NEAR(Area(image->Geometry()), 100 * 60 * c.amount, 0.5f)
            << static_cast<int>(c.method) << " origin " << c.origin;
    }
    // A quarter of a clockwise turn from the bottom covers the lower-left quarter.
    image->fillMethod = M::Radial360;
    image->fillOrigin = 0;
    image->fillClockwise = true;
    image->fillAmount = 0.25f;
    // The area check cannot tell where a fill lies, as any quarter covers 1500. This one pins the
    // position; the small tolerance covers rounding on the centre lines.
    for (const UIVertex& v : image->Geometry().Vertices()) {
        EXPECT_LE(v.position.x, 1e-4f);
        EXPECT_LE(v.position.y, 1e-4f);
    }
}

TEST_F(ImageTest, TiledRepeatsAndCutsTheLastTile) {
    image->sprite = Sprite::Whole(std::make_shared<Texture>(10, 10));
    image->type = Image::Type::Tiled;
    image->rectTransform()->SetSizeDelta({25, 10});
    const auto& vertices = image->Geometry().Vertices();
    // 25 units hold two full tiles of 10 and one of 5, so three quads. The assertion also guards
    // the access to index 10 below, the upper right corner of the third quad.
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_FLOAT_EQ(vertices[10].position.x, 12.5f);  // the last tile's right edge
    // The last tile shows 5 of its 10 units, so its texture ends at one half.
    EXPECT_FLOAT_EQ(vertices[10].uv.x, 0.5f);

    // A huge rectangle of a tiny sprite grows the tiles rather than the vertex count.
    image->rectTransform()->SetSizeDelta({100000, 100000});
    // Tiles of 10 units would need 10,000 x 10,000 quads here; the mesh has to stay within 4,200.
    EXPECT_LE(image->Geometry().VertexCount(), 4 * 4200);
}

TEST_F(ImageTest, PreserveAspectAndNativeSize) {
    auto sprite = Sprite::Whole(std::make_shared<Texture>(40, 20));
    image->sprite = sprite;
    image->preserveAspect = true;
    const auto& v = image->Geometry().Vertices();  // 100 x 60 holds a 2:1 picture of 100 x 50
    // Full width 100 needs a height of only 50, so the spare 10 units are split into 5 above and 5
    // below.
    EXPECT_EQ(v[0].position, Vector3(-50, -25, 0));
    EXPECT_EQ(v[2].position, Vector3(50, 25, 0));
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(40, 20));
}

class TextTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        text = MakeRect(&canvas->GetNode(), "text", {0, 0}, {400, 300})->GetNode().AddComponent<Text>();
        text->fontSize = 20;
    }
    // Measures a string, not just one character, by asking a separate text widget for its
    // preferred width. It copies the current font size, so set that first. Each call leaves
    // another "probe" node on the canvas.
    float Advance(const char* character) {
        Text* probe =
            MakeRect(&canvas->GetNode(), "probe", {0, 0}, {1000, 100})->GetNode().AddComponent<Text>();
        probe->fontSize = text->fontSize;
        probe->text = character;
        return probe->preferredWidth();
    }
    int LineOf(int index) {
        const TextLayout& layout = text->Layout();
        int line = 0;
        float y = layout.carets[0].position.y;
        for (int i = 1; i <= index; ++i) {
            // Lines go down as y falls. The half unit of slack keeps rounding from counting as a
            // new line.
            if (layout.carets[i].position.y < y - 0.5f) {
                ++line;
                // Moves the reference to the new line, so the other carets on it are not counted
                // again.
                y = layout.carets[i].position.y;
            }
        }
        return line;
    }
    Canvas* canvas = nullptr;
    Text* text = nullptr;
};

TEST_F(TextTest, ChineseWrapsBetweenCharactersAndLatinAtSpaces) {
    float wide = Advance("中");
    // Room for three and a half characters: three stay on the first line, and the fourth, index 3,
    // starts the second.
    text->rectTransform()->SetSizeDelta({wide * 3.5f, 300});
    text->text = "中文字符测试";
    EXPECT_EQ(text->characterCount(), 6);
    EXPECT_EQ(text->Layout().lineCount, 2);
    EXPECT_EQ(LineOf(2), 0);
    EXPECT_EQ(LineOf(3), 1);
    EXPECT_EQ(text->Layout().quads.size(), 6u);  // every character drawn, from the fallback face

    float word = Advance("hello");
    // The space is what remains of two words once both are taken off, which avoids measuring a
    // lone space.
    float space = Advance("hello hello") - 2 * word;
    // Two words and one space fit with half a space to spare; a third word cannot.
    text->rectTransform()->SetSizeDelta({word * 2 + space * 1.5f, 300});
    text->text = "hello hello hello";
    EXPECT_EQ(text->Layout().lineCount, 2);
    // Five letters and a space come before the second word, so index 6 is its first letter, and
    // index 12 is the first letter of the third.
    EXPECT_EQ(LineOf(6), 0);   // "hello hello" fits
    EXPECT_EQ(LineOf(12), 1);  // the third word moves down whole

    text->rectTransform()->SetSizeDelta({word * 0.6f, 300});
    text->text = "hello";
    EXPECT_GE(text->Layout().lineCount, 2);  // a word longer than the line breaks inside it
    EXPECT_EQ(text->characterCount(), 5);
}

TEST_F(TextTest, MarkupColoursSizesAndShowsWhatIsNoTag) {
    text->color = {1, 1, 1, 1};
    text->text = "<color=#ff0000>ab</color>c <size=40>D</size><foo>";
    const TextLayout& layout = text->Layout();
    EXPECT_EQ(layout.characterCount, 4 + 1 + 5);  // "abc D" and the unknown "<foo>"
    // The space draws no quad, so a, b, c and D are quads 0 to 3. The assertion guards those
    // accesses.
    ASSERT_GE(layout.quads.size(), 4u);
    EXPECT_EQ(layout.quads[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(layout.quads[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(layout.quads[2].color, Color(1, 1, 1, 1));
    float small = layout.quads[2].max.y - layout.quads[2].min.y;
    float big = layout.quads[3].max.y - layout.quads[3].min.y;
    EXPECT_GT(big, small * 1.5f);

    text->supportRichText = false;
    // Without rich text the tags are ordinary characters and each of them counts.
    EXPECT_EQ(text->characterCount(), Utf8Length(text->text));
}

TEST_F(TextTest, AColourChangeRecoloursWithoutTouchingMarkedCharacters) {
    text->text = "a<color=#00ff00>b</color>";
    text->color = {1, 1, 1, 1};
    // A copy, not a reference, because the same vertices are asked for again after the colour
    // change.
    Vector3 before = text->Geometry().Vertices()[0].position;
    text->color = {0, 0, 1, 0.5f};
    const auto& vertices = text->Geometry().Vertices();
    // Two characters with four vertices each, so vertex 4 is the first one of the marked "b".
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_EQ(vertices[0].position, before);
    EXPECT_EQ(vertices[0].color, Color(0, 0, 1, 0.5f));
    // The tag's colour replaces the widget's colour entirely: "b" stays opaque although the text's
    // alpha is now 0.5.
    EXPECT_EQ(vertices[4].color, Color(0, 1, 0, 1));
}

TEST_F(TextTest, TruncatesLinesBelowTheRectangleAndFitsTheBestSize) {
    text->rectTransform()->SetSizeDelta({400, 30});
    text->text = "one\ntwo\nthree";
    // At size 20 a height of 30 holds one line but not two. The dropped lines show in fits being
    // false.
    EXPECT_EQ(text->Layout().lineCount, 1);
    EXPECT_FALSE(text->Layout().fits);
    text->verticalOverflow = Text::VerticalWrapMode::Overflow;
    EXPECT_EQ(text->Layout().lineCount, 3);

    text->verticalOverflow = Text::VerticalWrapMode::Truncate;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 4;
    text->resizeTextMaxSize = 60;
    int size = text->fontSizeUsed();
    // Three lines in 30 units leave about 10 for each, so the chosen size must fall below the 20
    // set earlier, even though 60 is allowed.
    EXPECT_LT(size, 20);
    EXPECT_EQ(text->Layout().lineCount, 3);
    EXPECT_LE(text->Layout().height, 30.5f);
}

TEST(FontTest, FindsSystemFontsByNameAndFallsBackPerGlyph) {
    std::shared_ptr<Font> bold = Font::Load("fonts/ComicNeue-Bold");
    EXPECT_TRUE(bold->HasCharacter('A'));
    // HasCharacter() answers for the face itself, while GetGlyph() below may take the glyph from a
    // fallback face. So one is false and the other still finds the character.
    EXPECT_FALSE(bold->HasCharacter(U'中'));
    Font::Glyph chinese = bold->GetGlyph(U'中', 32, false);
    EXPECT_TRUE(chinese.found);
    EXPECT_GT(chinese.size.x, 10);
    EXPECT_EQ(bold->GetGlyph('A', 32, false).uv.y, chinese.uv.y);  // one atlas for both faces
    // A name that climbs out of the resource folder must end in an error and not in a fallback
    // face.
    EXPECT_THROW(Font::Load("fonts/../../etc/passwd"), ResourceError);
    // No face has a glyph for the last Unicode code point. The result says so through its flag;
    // nothing is thrown.
    EXPECT_FALSE(bold->GetGlyph(0x10FFFF, 32, false).found);
}

TEST(FontTest, AFullAtlasGrowsAndTheTextIsSetAgainInTheNewOne) {
    std::shared_ptr<Font> font = Font::Load("fonts/wqy-microhei");
    std::u32string many;
    // 120 different characters of up to about 90 x 90 pixels need close to 970,000 pixels, while a
    // 512 x 512 atlas has 262,144. The atlas therefore has to grow in the middle of the layout.
    for (char32_t c = 0x4E00; c < 0x4E00 + 120; ++c) {
        many.push_back(c);
    }
    TextSettings settings;
    // A raw pointer; the shared pointer above keeps the font alive while the layout is built.
    settings.font = font.get();
    settings.fontSize = 90;
    // Wide enough for about 44 characters a line, so all 120 fit in three lines and none is cut
    // off.
    settings.area = {0, 0, 4000, 4000};
    TextLayout layout = TextLayout::Build(Utf8Encode(many), settings);
    EXPECT_GT(font->atlas()->Width(), 512);
    ASSERT_EQ(layout.quads.size(), many.size());
    // Equal places collapse in the set, so its size matches the character count only if each glyph
    // has a place of its own.
    std::set<std::pair<float, float>> places;
    for (const auto& quad : layout.quads) {
        places.insert({quad.uv.x, quad.uv.y});
    }
    EXPECT_EQ(places.size(), many.size());  // no glyph points at a place of the old atlas
}

TEST(Utf8Test, CountsAndCutsWholeCharacters) {
    // One character of three bytes, one of a single byte and one of four: eight bytes, three
    // characters.
    EXPECT_EQ(Utf8Length("中a\xF0\x9F\x98\x80"), 3);
    EXPECT_EQ(Utf8Prefix("中a\xF0\x9F\x98\x80", 2), "中a");
    // The literal is split because b is also a hex digit: written in one piece, the escape would
    // swallow it.
    EXPECT_EQ(Utf8Length("a\xFF"
                         "b"),
              3);  // a broken byte counts once
}

class BatchTest : public UiFixture {
protected:
    // Steps first, so the count belongs to the widgets as they are now and not to the previous
    // frame.
    int Items(Canvas* canvas) {
        Step();
        return static_cast<int>(canvas->DrawItems().size());
    }
};

TEST_F(BatchTest, AScreenOfTwentyWidgetsIsAFewDrawItems) {
    Canvas* canvas = MakeCanvas();
    RectTransform* column = MakeRect(&canvas->GetNode(), "column", {0, 0}, {600, 1200});
    auto* group = column->GetNode().AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    // Created after the column but moved to the front of the siblings, so it is drawn beneath the
    // buttons. This also makes it child 0 and the column child 1, which the lookups below rely on.
    MakeImage(&canvas->GetNode(), "background", {0, 0}, {750, 1334})->GetNode().SetAsFirstSibling();
    for (int i = 0; i < 20; ++i) {
        Image* button = MakeImage(&column->GetNode(), "button" + std::to_string(i), {0, 0}, {100, 40});
        button->color = {0.2f, 0.5f, 0.9f, 1};
        // Anchors from 0 to 1 with no extra size make the label fill its button.
        Text* label = MakeRect(&button->GetNode(), "label", {0, 0}, {0, 0}, {0, 0}, {1, 1})
                          ->GetNode()
                          .AddComponent<Text>();
        // Alternates between two scripts: glyphs from different faces must still end up in one
        // draw item.
        label->text = i % 2 ? "按钮" : "Button";
    }
    EXPECT_EQ(Items(canvas), 2);  // every plain image, then every label
    const DrawItem& first = canvas->DrawItems()[0];
    // Twenty buttons and the background. Their colours differ, but colour is stored per vertex and
    // does not split the batch.
    EXPECT_EQ(first.mesh->VertexCount(), 21 * 4);
    EXPECT_EQ(first.material->mainTexture(), Graphic::WhiteTexture());
    EXPECT_EQ(first.material->GetShader()->Path(), "shaders/ui.shader");

    // Nothing changed: nothing is rebuilt.
    int rebuilds = canvas->BatchRebuilds();
    Step();
    Step();
    EXPECT_EQ(canvas->BatchRebuilds(), rebuilds);
    Graphic* background = canvas->GetNode().Child(0)->GetComponent<Image>();
    std::uint64_t version = background->GeometryVersion();
    // Recolours the fourth button only. The canvas batches again once, and the background's own
    // geometry must stay as it was.
    canvas->GetNode().Child(1)->Child(3)->GetComponent<Image>()->color = {1, 0, 0, 1};
    Step();
    EXPECT_EQ(canvas->BatchRebuilds(), rebuilds + 1);
    EXPECT_EQ(background->GeometryVersion(), version);
}

TEST_F(BatchTest, OverlapsOrderAndClipsSplitBatches) {
    Canvas* canvas = MakeCanvas();
    Node* root = &canvas->GetNode();
    MakeImage(root, "under", {0, 0}, {200, 200});
    Text* label = MakeRect(root, "label", {0, 0}, {200, 200})->GetNode().AddComponent<Text>();
    label->text = "over";
    label->alignment = TextAnchor::MiddleCenter;
    // Sits on the centred text, so drawing it together with the first image would put it
    // underneath.
    MakeImage(root, "over the text", {0, 0}, {50, 50});
    EXPECT_EQ(Items(canvas), 3);  // the last image must stay above the text

    // Child 2 is that last image. It now starts at x = 275, well clear of the label, which ends at
    // 100.
    canvas->GetNode().Child(2)->GetComponent<RectTransform>()->SetAnchoredPosition({300, 400});
    EXPECT_EQ(Items(canvas), 2);  // now it overlaps nothing and joins the first

    RectTransform* viewport = MakeRect(root, "viewport", {-100, 0}, {100, 80});
    viewport->GetNode().AddComponent<RectMask2D>();
    MakeImage(&viewport->GetNode(), "clipped", {0, 0}, {300, 300});
    MakeImage(&viewport->GetNode(), "outside", {0, 500}, {10, 10});  // fully clipped away
    ASSERT_EQ(Items(canvas), 3);
    std::vector<DrawItem> items;
    DrawSources::All().front()->CollectOverlay({750, 1334}, items);
    ASSERT_EQ(items.size(), 3u);
    ASSERT_TRUE(items[2].clip);
    // The viewport covers -150 to -50 across and -40 to 40 up, measured from the canvas centre at
    // (375, 667). The clip is thus a lower left corner of (225, 627) and a size of 100 x 80.
    EXPECT_EQ(*items[2].clip, glm::ivec4(375 - 150, 667 - 40, 100, 80));
    // Four vertices belong to "clipped" alone; "outside" adds none.
    EXPECT_EQ(items[2].mesh->VertexCount(), 4);
}

TEST_F(BatchTest, GroupsFadeAndSortingOrdersLayerCanvases) {
    Canvas* back = MakeCanvas("back", 5);
    Canvas* front = MakeCanvas("front", 10);
    MakeImage(&front->GetNode(), "a", {0, 0}, {10, 10});
    Image* faded = MakeImage(&back->GetNode(), "b", {0, 0}, {10, 10});
    faded->GetNode().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Step();
    std::vector<DrawItem> items;
    for (DrawSource* source : DrawSources::All()) {
        source->CollectOverlay({750, 1334}, items);
    }
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].sortingOrder, 5);
    EXPECT_EQ(items[1].sortingOrder, 10);
    // The group's alpha ends up in the vertex colours, so fading needs no separate material.
    EXPECT_FLOAT_EQ(items[0].mesh->Colors()[0].w, 0.5f);
    // The matrix is that of the canvas, not of the image; the vertices already include the image's
    // place within the canvas.
    EXPECT_EQ(items[0].model, back->GetNode().LocalToWorld());
}

TEST_F(BatchTest, NestedCanvasesDrawWithTheirRootUnlessTheySortThemselves) {
    Canvas* root = MakeCanvas("root", 3);
    MakeImage(&root->GetNode(), "base", {0, 0}, {100, 100});
    RectTransform* inline_ = MakeRect(&root->GetNode(), "inline", {0, 0}, {100, 100});
    Canvas* inlined = inline_->GetNode().AddComponent<Canvas>();
    MakeImage(&inline_->GetNode(), "inside", {200, 0}, {10, 10});
    RectTransform* popup = MakeRect(&root->GetNode(), "popup", {0, 0}, {100, 100});
    Canvas* sorted = popup->GetNode().AddComponent<Canvas>();
    // Makes this nested canvas keep its own order of 40 and its own draw items. Without it, it
    // would be drawn with the root, like the one above.
    sorted->overrideSorting = true;
    sorted->sortingOrder = 40;
    MakeImage(&popup->GetNode(), "on top", {0, 0}, {20, 20});
    Step();
    EXPECT_FALSE(inlined->isRootCanvas());
    // The order comes from the root.
    EXPECT_EQ(inlined->renderOrder(), 3);
    EXPECT_EQ(root->DrawItems().size(), 1u);
    EXPECT_EQ(root->DrawItems()[0].mesh->VertexCount(), 8);  // base and the inlined canvas's image
    EXPECT_TRUE(inlined->DrawItems().empty());
    ASSERT_EQ(sorted->DrawItems().size(), 1u);
    std::vector<DrawItem> items;
    // A single source delivers the root's item and then that of the separately sorted canvas.
    DrawSources::All().front()->CollectOverlay({750, 1334}, items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].sortingOrder, 40);
}

}  // namespace
}  // namespace UiTest
