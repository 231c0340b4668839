/*
 * Feeds mouse and touch gestures through the input layer and compares the direction and distance
 * pairs that the swipe manager reports. The fixture hooks the manager's callback to a vector, and
 * the helper plays one gesture at a frame per point. Each test compares the whole vector, so an
 * extra or missing report fails just as a wrong one does.
 */
#include <utility>
#include <vector>

#include "ui/UiPointerFixture.h"
#include "ui/input/SwipeMgr.h"

using namespace UiTest;
using Oru::SwipeMgr;
using Dir = SwipeMgr::ESwipeDir;

namespace {

class SwipeMgrTest : public UiPointerFixture {
protected:
    void SetUp() override {
        UiPointerFixture::SetUp();
        swipe = SwipeMgr::Instance();
        swipe->swipeAction = [this](Dir direction, float distance) {
            swipes.emplace_back(direction, distance);
        };
    }
    /// Presses at `from`, moves through `path`, releases at the last point.
    void Swipe(Vector2 from, const std::vector<Vector2>& path) {
        Send(Kind::MouseMove, from);
        Send(Kind::MouseDown, from);
        Step();
        for (Vector2 at : path) {
            Send(Kind::MouseMove, at);
            Step();
        }
        // The path must hold at least one point, since back() on an empty vector is undefined.
        Send(Kind::MouseUp, path.back());
        Step();
    }

    SwipeMgr* swipe = nullptr;
    std::vector<std::pair<Dir, float>> swipes;
};

using Swipes = std::vector<std::pair<Dir, float>>;

TEST_F(SwipeMgrTest, ReportsTheMainAxisBeyondTheThreshold) {
    struct Case {
        Vector2 to;
        Swipes expected;
    };
    const Case cases[] = {
        {{100, 121}, {{Dir::kUp, 21}}},
        {{100, 120}, {}},  // exactly the threshold
        {{130, 130}, {}},  // equal both ways
        {{60, 110}, {{Dir::kLeft, 40}}},
        {{125, 70}, {{Dir::kDown, 30}}},
    };
    for (const Case& c : cases) {
        swipes.clear();
        Swipe({100, 100}, {c.to});
        EXPECT_EQ(swipes, c.expected) << c.to.x << ", " << c.to.y;
    }
}

TEST_F(SwipeMgrTest, ALongDragReportsEachFurtherStretchOrOnlyOnRelease) {
    // Every frame moves 25, past the threshold of 20, so each report is measured from the point of
    // the last one.
    Swipe({100, 100}, {{125, 100}, {150, 100}, {175, 100}});
    EXPECT_EQ(swipes, (Swipes{{Dir::kRight, 25}, {Dir::kRight, 25}, {Dir::kRight, 25}}));

    swipes.clear();
    swipe->detectSwipeOnlyAfterRelease = true;
    Swipe({100, 100}, {{125, 100}, {150, 100}, {175, 100}});
    EXPECT_EQ(swipes, (Swipes{{Dir::kRight, 75}}));
}

TEST_F(SwipeMgrTest, OnAPhoneItFollowsTheTouches) {
    Application::SetMobile(true);
    Input::SetSimulateMouseWithTouches(false);
    Send(Kind::TouchDown, {300, 300}, 1);
    Step();
    Send(Kind::TouchMove, {300, 260}, 1);
    Step();
    // The release is only 10 below the reported point at 260, too short for a second swipe.
    Send(Kind::TouchUp, {300, 250}, 1);
    Step();
    EXPECT_EQ(swipes, (Swipes{{Dir::kDown, 40}}));
}

}  // namespace
