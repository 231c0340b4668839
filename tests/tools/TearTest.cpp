#include "ToolSceneFixture.h"
#include "tools/tear/TearCtrl.h"

using namespace ToolTest;

namespace {

class TearTest : public ToolSceneFixture {
protected:
    void SetUp() override {
        ToolSceneFixture::SetUp();
        Load("tear");
        page = FindNode("Page")->GetComponent<TearCtrl>();
        label = FindNode("Label")->GetComponent<TearStickerCtrl>();
    }
    /// How high the sheet's highest vertex has been lifted, in its own units.
    static float Lift(const SheetFold& sheet) {
        float top = 0;
        for (Vector3 v : sheet.SheetMesh()->Positions()) {
            top = std::max(top, v.y);
        }
        return top;
    }
    TearCtrl* page = nullptr;
    TearStickerCtrl* label = nullptr;
};

TEST_F(TearTest, DraggingLeftTearsThePageAndBeyondTheLimitEveryFrameCallsBack) {
    int calls = 0;
    page->tearOverCallback = Action([&calls] { ++calls; });
    Vector2 at = ScreenOf({0.6f, 0.08f, 0.4f});
    Drag(at, at + Vector2(200, 0), 4);  // to the right: held at the start
    EXPECT_FLOAT_EQ(page->CurrentFold(), -page->rangeVal);
    EXPECT_EQ(Lift(*page), 0);

    Drag(at, at - Vector2(180, 0), 6);  // half way
    float half = page->CurrentFold();
    EXPECT_NEAR(half, -1.18f + 180 / page->frameRatioPage, 1e-3);
    EXPECT_EQ(calls, 0);
    Shot("tear");  // half torn, curling up
    Press(at);     // the next press goes on from there
    MoveTo(at, at - Vector2(180, 0), 6);
    EXPECT_GT(page->CurrentFold(), page->limmitFramePage);
    EXPECT_GT(calls, 0);
    int before = calls;
    MoveTo(at - Vector2(180, 0), at - Vector2(200, 0), 2);
    EXPECT_EQ(calls, before + 2);  // once a frame beyond the limit
    Release(at - Vector2(200, 0));
    EXPECT_GT(Lift(*page), 0.5f);
    EXPECT_EQ(Lift(*label), 0);  // the label ignores sideways moves
}

TEST_F(TearTest, TheLabelPeelsByUpwardTravelInAnyNumberOfStrokes) {
    Vector2 at = ScreenOf({0.45f, 0.1f, -0.7f});
    Drag(at, at + Vector2(0, 120), 4);
    Drag(at, at - Vector2(0, 150), 4);  // downward: no change
    Drag(at, at + Vector2(0, 80), 4);
    EXPECT_FLOAT_EQ(label->m_liftOffVal, 200);
    EXPECT_FLOAT_EQ(label->m_linePoints[0].x, 1);  // 200 pixels: fold position 1
    EXPECT_GT(Lift(*label), 0.5f);
    EXPECT_EQ(Lift(*page), 0);

    label->pageType = EnumPageType::kPage;  // a page ignores the finger
    Drag(at, at + Vector2(0, 100), 4);
    EXPECT_FLOAT_EQ(label->m_liftOffVal, 200);
}

TEST_F(TearTest, TurnTweensBendFromTheRecordedShapeAndDieWithTheSheet) {
    int done = 0;
    label->BookTurnPage(Action([&done] { ++done; }));
    RunFor(label->turnTime + 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(label->progress, 1);
    std::vector<Vector3> turned = label->SheetMesh()->Positions();
    label->OnAngleSliderValueChanged(1);  // the same fold again: the same shape
    EXPECT_EQ(label->SheetMesh()->Positions(), turned);

    label->PutDownPage(Action([&done] { ++done; }));
    RunFor(label->turnTime * 0.5f);
    Destroy(&label->GetNode());
    RunFor(label->turnTime);
    EXPECT_EQ(done, 1);  // killed with the sheet, its callback unrun

    page->TearTip(-1.18f, -0.6f, 0.5f);
    RunFor(0.7);
    float rocking = page->CurrentFold();
    EXPECT_GT(rocking, -1.18f);
    Vector2 at = ScreenOf({0.6f, 0.08f, 0.4f});
    Press(at);  // a press stops the hint and goes on from its last value
    RunFor(0.5);
    EXPECT_FLOAT_EQ(page->CurrentFold(), rocking);
    Release(at);
}

}  // namespace
