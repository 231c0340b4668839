/*
 * Drives the sprayer tool in its loaded scene with simulated presses and checks the paint and
 * events that come out. The fixture subscribes to four events, loads the scene and keeps the
 * InkjetCtrl and the DecalPainters it finds there. Picking a palette colour sets the colours of
 * the painters, and a drag then changes the pixels of the paper's texture. The events collect in
 * one list in order of arrival, so the comparisons check their order as well as their number.
 */
#include <vector>

#include "ToolSceneFixture.h"
#include "core/events/EventBuses.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/paint/DecalPainter.h"
#include "engine/paint/PaintableSurface.h"
#include "tools/sprayer/InkjetCtrl.h"

using namespace ToolTest;

namespace {

class SprayerTest : public ToolSceneFixture {
protected:
    static constexpr const char* kEvents[] = {"setBarShow", "usingSelectItem", "showItemSelect",
                                              "ColorSelectSelect"};

    void SetUp() override {
        ToolSceneFixture::SetUp();
        for (const char* event : kEvents) {
            // An event without a payload is recorded by its bare name, one with a payload as its
            // name plus " true" or " false".
            listeners.emplace_back([this, event](const Value& v) {
                heard.push_back(std::string(event) + (v.IsNone() ? "" : v.AsBool() ? " true" : " false"));
            });
            Oru::CrossCtxEvtManager::AddEvtListener(event, listeners.back());
        }
        // Loading comes after the subscriptions, so events published while the scene starts up are
        // heard too.
        Load("sprayer");
        step = FindNode("Step")->GetComponent<InkjetCtrl>();
        painters = FindNode("MaskShower")->GetComponents<DecalPainter>();
    }
    void TearDown() override {
        // Listener i belongs to kEvents[i], because SetUp added them in that order.
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            Oru::CrossCtxEvtManager::RemoveEvtListener(kEvents[i], listeners[i]);
        }
        ToolSceneFixture::TearDown();
    }
    /// Clicks a colour of the palette.
    void Pick(const std::string& name) {
        auto corners = FindNode("Palette/" + name)->GetComponent<RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the swatch.
        Vector2 at = Vector2(corners[0] + corners[2]) * 0.5f;
        Press(at);
        Release(at);
    }
    InkjetCtrl* step = nullptr;
    std::vector<DecalPainter*> painters;
    std::vector<std::string> heard;
    std::vector<Oru::ObjEvtListener> listeners;
};

TEST_F(SprayerTest, SprayPaintLandsOnlyInsideTheMould) {
    Pick("Red");
    ASSERT_EQ(painters.size(), 2u);
    Color red(224 / 255.0f, 86 / 255.0f, 79 / 255.0f, 1);
    EXPECT_EQ(painters[1]->color, red);
    EXPECT_EQ(heard, (std::vector<std::string>{"setBarShow true"}));

    auto* surface = FindNode("Paper/PaperMesh")->GetComponent<PaintableSurface>();
    const Texture& paint = *surface->texture;
    // The texture is painted in place, so its pixels are copied first. They go in row by row,
    // which puts pixel (x, y) at x + y * width.
    std::vector<Color> before;
    for (int y = 0; y < paint.Height(); ++y) {
        for (int x = 0; x < paint.Width(); ++x) {
            before.push_back(paint.GetPixel(x, y));
        }
    }
    auto* sprayer = FindNode("Sprayer")->GetComponent<Sprayer>();
    // Zigzag over the whole sheet, across the star's border many times.
    Press(ScreenOf({-0.7f, 0.08f, 0.7f}));
    EXPECT_TRUE(sprayer->IsSpraying());
    Vector2 last = ScreenOf({-0.7f, 0.08f, 0.7f});
    // Even rows end at the right, odd ones at the left, while z falls from 0.7 to -0.7 in steps of
    // 0.1.
    for (int row = 0; row <= 14; ++row) {
        float z = 0.7f - row * 0.1f;
        Vector2 to = ScreenOf({row % 2 ? -0.7f : 0.7f, 0.08f, z});
        MoveTo(last, to, 6);
        last = to;
    }
    Shot("sprayer");
    Release(last);
    EXPECT_FALSE(sprayer->IsSpraying());

    const auto& mask = painters[0]->mask;
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < paint.Height(); ++y) {
        for (int x = 0; x < paint.Width(); ++x) {
            // The half pixel gives the pixel's centre, and uv coordinates let the mask have
            // another size than the paper.
            Vector2 uv((x + 0.5f) / paint.Width(), (y + 0.5f) / paint.Height());
            bool changed = glm::distance(paint.GetPixel(x, y), before[x + y * paint.Width()]) > 0.02f;
            bool inMould = mask->Sample(uv).w > 0;
            inside += changed && inMould ? 1 : 0;
            outside += changed && !inMould ? 1 : 0;
        }
    }
    // Without this lower bound, a sprayer that paints nothing would also pass the check for paint
    // outside the mould.
    EXPECT_GT(inside, paint.Width() * paint.Height() / 8);
    EXPECT_EQ(outside, 0);
    Vector2 centre(paint.Width() / 2.0f, paint.Height() / 2.0f);
    Color middle = paint.GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(middle.x, middle.y + 0.2f);  // red
}

TEST_F(SprayerTest, TheDarkestInkShadesItsUnderPaintersGrey) {
    Pick("Ink");
    const float grey = 46 / 255.0f;
    EXPECT_NEAR(painters[0]->color.x, grey, 1e-3);
    EXPECT_NEAR(painters[0]->color.y, grey, 1e-3);
    EXPECT_NEAR(painters[1]->color.x, 18 / 255.0f, 1e-6);
    Pick("Blue");
    // An ordinary colour reaches the under painter at nine tenths: 0.9 * 198 / 255 is about 0.699.
    // The ink above is the exception, since its under painter gets a grey lighter than the ink
    // itself.
    EXPECT_NEAR(painters[0]->color.z, 0.9f * 198 / 255.0f, 1e-6);
}

TEST_F(SprayerTest, AMouldBringsItsRatiosAndMasksAndTheStepEndsOnlyWhileSpraying) {
    auto& element = *FindNode("Step")->GetComponent<StepElement02>();
    // The part that is no number is dropped and the later ones move up, so 85 ends at index 2.
    // Index 3 is then past the end and yields the default ratio.
    element.paperRatios.front()->ratio = "95#90#x#85";
    step->CommitMould(std::string("mould_star"));
    EXPECT_EQ(step->paperRatios, (std::vector<int>{95, 90, 85}));
    EXPECT_FLOAT_EQ(step->GetPaperRatio(2), 85);
    EXPECT_FLOAT_EQ(step->GetPaperRatio(3), element.paperDefRatio);
    EXPECT_EQ(element.maskIns.size(), 1u);
    EXPECT_EQ(element.maskOuts.size(), 1u);
    EXPECT_EQ(element.maskTrueIns.size(), 1u);
    EXPECT_TRUE(step->isMaskInkjet);
    EXPECT_EQ(heard, (std::vector<std::string>{"usingSelectItem", "showItemSelect false"}));

    heard.clear();
    step->isInkjet = false;
    step->CompleteCurrentStep({});
    EXPECT_TRUE(heard.empty());
    step->isInkjet = true;
    step->CompleteCurrentStep({});
    EXPECT_TRUE(step->isTear);
    EXPECT_FALSE(FindNode("Sprayer"));  // hidden, with the mask shower
    EXPECT_EQ(heard, (std::vector<std::string>{"ColorSelectSelect false", "setBarShow false"}));
}

}  // namespace
