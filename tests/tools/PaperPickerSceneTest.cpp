/*
 * Plays the paper picker scene as a user would: open the carousel with a button, drag it, let it
 * settle and choose the paper in front. The choice moves that paper to the page and hides its
 * neighbour.
 */
#include "ToolSceneFixture.h"
#include "engine/gui/core/RectTransform.h"
#include "level/ScrollPaperPicker.h"

using namespace ToolTest;

namespace {

class PaperPickerSceneTest : public ToolSceneFixture {
protected:
    void Tap(const std::string& button) {
        auto corners = FindNode("Buttons/" + button)->GetComponent<RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the button's centre: corners
        // at (10, 20) and (50, 40) give (30, 30).
        Vector2 at = Vector2(corners[0] + corners[2]) * 0.5f;
        Press(at);
        Release(at);
    }
};

TEST_F(PaperPickerSceneTest, TheCarouselIsDraggedToAPaperWhichIsChosen) {
    Load("paper-picker");
    auto* picker = FindNode("Carousel")->GetComponent<ScrollPageCtrl>();
    Tap("Papers");
    ASSERT_EQ(picker->scrollPageItemList.size(), 4u);

    // Two papers to the left, released where it stands: it settles on the third.
    Vector2 from = ScreenOf({0, 0, 0});
    // Papers stand 2.6 apart, so the third rests at -5.2. Letting go at -4.9 is 0.3 short of it
    // but 2.3 past the second, and the carousel has to close that gap by itself.
    Drag(from, ScreenOf({-4.9f, 0, 0}), 10);
    RunFor(1.2);
    EXPECT_NEAR(picker->GetNode().Position().x, -5.2f, 1e-3);
    ScrollPageItem* third = picker->GetTopScrollPageItem();
    ASSERT_EQ(third, picker->scrollPageItemList[2].Get());
    Shot("paper-picker");

    Tap("Choose");
    EXPECT_TRUE(picker->IsFinish());
    EXPECT_EQ(third->GetNode().Parent(), FindNode("Page"));
    RunFor(0.6);
    // A local position of zero means centred on the new parent. The paper glides there after being
    // attached, hence the wait.
    EXPECT_NEAR(glm::length(third->GetNode().LocalPosition()), 0, 1e-4);
    EXPECT_FALSE(picker->scrollPageItemList[1]->GetNode().ActiveSelf());
}

}  // namespace
