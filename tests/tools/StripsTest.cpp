/*
 * Plays the strip-pulling game by flicking strips sideways until its pictures are solved, and
 * checks the stack's rules. The fixture seeds the random source, listens for the game-over event
 * and then loads the scene, in that order, so the shuffle can be repeated and the event cannot be
 * missed. The tests read the page's lists to choose a strip and to see where it went: a flick to
 * the right sends it to the top, one to the left to the bottom.
 */
#include "ToolSceneFixture.h"
#include "core/events/EventBuses.h"
#include "core/util/RandomSource.h"
#include "tools/strips/PullingPage.h"

using namespace ToolTest;

namespace {

class StripsTest : public ToolSceneFixture {
protected:
    void SetUp() override {
        ToolSceneFixture::SetUp();
        Oru::RandomSource::Seed(7);
        Oru::CrossCtxEvtManager::AddEvtListener(PullingPage::kGameOver, listener);
        Load("strips");
        game = FindNode("Stack")->GetComponent<PullingPage>();
    }
    void TearDown() override {
        Oru::CrossCtxEvtManager::RemoveEvtListener(PullingPage::kGameOver, listener);
        ToolSceneFixture::TearDown();
    }
    /// Presses a strip and moves the pointer sideways by `dx` pixels.
    void Flick(const PageItemCtrl& strip, float dx) {
        Vector2 at = ScreenOf(strip.GetNode().Position());
        Drag(at, at + Vector2(dx, 0), 4);
        // The wait lets the strip finish its way before the next move reads the page indices.
        RunFor(0.4);
    }
    /// The strip that goes to the top next to bring the first picture together:
    /// the one above the part of it already lying in order at the top.
    const PageItemCtrl& NextToTop() const {
        const auto& strips = game->m_pictureInfoList.front().pictureObjList;
        const int count = static_cast<int>(strips.size());
        // The smallest m whose strips m..count-1 lie at places 0, 1, ... in order.
        for (int m = 1; m < count; ++m) {
            if (std::all_of(strips.begin() + m, strips.end(),
                            [m](const auto& s) { return s->pageIndex == s->pictureNumbering - m; })) {
                return *strips[m - 1];
            }
        }
        // No part is in order at the top yet, so building starts from the picture's last strip.
        return *strips[count - 1];
    }

    PullingPage* game = nullptr;
    bool over = false;
    Oru::ObjEvtListener listener{[this](const Value& v) { over = v.AsBool(); }};
};

TEST_F(StripsTest, FlickingStripsToTheTopSolvesEveryPictureThroughToGameOver) {
    ASSERT_EQ(game->m_pictureInfoList.size(), 3u);
    bool shot = false;
    // The limit of 80 rounds, waits included, makes a game that gets stuck fail instead of running
    // forever.
    for (int moves = 0; !over && moves < 80; ++moves) {
        if (game->m_isCheckResult) {
            if (!shot) {
                RunFor(0.3);
                Shot("strips");  // a picture bursting into confetti
                shot = true;
            }
            RunFor(0.3);
            continue;
        }
        // The last picture leaves the list before game over is reported, and NextToTop needs a
        // first picture to look at.
        if (game->m_pictureInfoList.empty()) {
            RunFor(0.3);
            continue;
        }
        const PageItemCtrl& next = NextToTop();
        Flick(next, 120);
    }
    EXPECT_TRUE(over);
    EXPECT_TRUE(game->m_pictureInfoList.empty());
    ASSERT_EQ(game->m_pageList.size(), 2u);  // the fillers stay
    for (const auto& strip : game->m_pageList) {
        EXPECT_EQ(strip->pictureIndex, -1);
    }
}

TEST_F(StripsTest, AShortFlickReturnsTheStripAndAOnePixelDragLeavesTheStack) {
    PageItemCtrl& strip = *game->m_pageList[4];
    Vector2 at = ScreenOf(strip.GetNode().Position());
    Drag(at, at + Vector2(-30, 0), 3);  // within functionVal
    RunFor(0.5);
    EXPECT_EQ(strip.pageIndex, 4);
    EXPECT_NEAR(strip.GetNode().LocalPosition().x, 0, 1e-4);

    Flick(strip, -120);  // beyond it, to the left: to the bottom
    EXPECT_EQ(strip.pageIndex, static_cast<int>(game->m_pageList.size()) - 1);
    EXPECT_EQ(game->m_pageList.back().Get(), &strip);

    float y = FindNode("Stack")->Position().y;
    // Starting on a whole pixel keeps each of the following moves at exactly one pixel.
    Vector2 from = glm::round(ScreenOf(game->m_pageList[2]->GetNode().Position()));
    Press(from);
    // The ten moves add up to ten pixels, yet the stack must stay, so small moves are not summed
    // over frames.
    for (int i = 1; i <= 10; ++i) {
        Send(Kind::MouseMove, from + Vector2(0, static_cast<float>(i)));
        Step();
    }
    EXPECT_FLOAT_EQ(FindNode("Stack")->Position().y, y);
    Release(from + Vector2(0, 10));
}

TEST_F(StripsTest, NoShuffleStartsWithThreePlacesInARow) {
    for (int round = 0; round < 300; ++round) {
        game->Shuffle();
        const auto& order = game->m_randomIndexList;
        ASSERT_EQ(order.size(), 11u);
        // Entries such as 3, 4, 5 are refused, while 3, 4, 9 may occur. Stopping two short keeps
        // order[k + 2] inside the list.
        for (std::size_t k = 0; k + 2 < order.size(); ++k) {
            ASSERT_FALSE(order[k] + 1 == order[k + 1] && order[k] + 2 == order[k + 2]) << "round " << round;
        }
    }
}

}  // namespace
