/*
 * Checks the scene and game helpers: colour and number texts, random levels and shuffles, polygon
 * tests, badges, node activation, parenting and layers, and the curve and formation maths. Tests
 * that build nodes or touch engine state run in the fixture, while the pure geometry at the end
 * needs none. Node removals are followed by a step before the tree is counted. The random tests
 * seed the shared source first, so that their draws are the same in each run.
 */
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/scene/Bezier2.h"
#include "core/scene/CoordinateHelper.h"
#include "core/scene/GameUtil.h"
#include "core/scene/SceneNodeExtention.h"
#include "engine/input/Input.h"

namespace {

using Engine::Node;
using Engine::Vector3;

// Counts how often the engine enables it, which makes a needless activation visible.
class EnableCounter : public Engine::Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class GameUtilTest : public CoreFixture {};

TEST_F(GameUtilTest, ColourTexts) {
    EXPECT_EQ(GameUtil::ColorToHex({1, 1, 1, 1}), "FFFFFFFF");
    EXPECT_EQ(GameUtil::ColorToHex({1, 0.5f, 0, 1}), "FF8000FF");  // 127.5 rounds to even
    // The first six digits are read and the rest of the text is ignored; alpha becomes 1. Fewer
    // than six digits, or a digit that is not hexadecimal, throws.
    EXPECT_EQ(GameUtil::HexRGBToColor("FF0000trailing"), Engine::Color(1, 0, 0, 1));
    Engine::Color c = GameUtil::HexRGBAToColor("00FF0080");
    // The last pair is the alpha: hexadecimal 80 is 128, so the result is 128/255 and not exactly
    // one half.
    EXPECT_FLOAT_EQ(c.w, 128.0f / 255);
    EXPECT_THROW(GameUtil::HexRGBToColor("FF00"), std::invalid_argument);
    EXPECT_THROW(GameUtil::HexRGBToColor("GG0000"), std::invalid_argument);
}

TEST_F(GameUtilTest, NumbersAndRotations) {
    EXPECT_EQ(GameUtil::SplitToIntArray("1|-2|30"), (std::vector<int>{1, -2, 30}));
    // The empty piece between the two bars is an error and is not read as 0 or skipped.
    EXPECT_THROW(GameUtil::SplitToIntArray("1||2"), std::invalid_argument);
    // A started line counts in full: 10 items at 3 per line fill three lines and begin a fourth,
    // while 9 fill exactly three. A line width of zero throws.
    EXPECT_EQ(GameUtil::GetLineCount(10, 3), 4);
    EXPECT_EQ(GameUtil::GetLineCount(9, 3), 3);
    EXPECT_EQ(GameUtil::GetLineCount(0, 3), 0);
    EXPECT_THROW(GameUtil::GetLineCount(3, 0), std::invalid_argument);
    struct Case {
        float in, out;
    };
    // Angles above 180 lose a full turn, so 190 becomes -170 and 540 becomes 180, while 180 itself
    // stays. Angles below -180 are left alone, as -200 shows. The result is rounded to two
    // decimals with halves going to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38.
    for (Case c : {Case{190, -170}, Case{180, 180}, Case{540, 180}, Case{-200, -200}, Case{0.125f, 0.12f},
                   Case{0.375f, 0.38f}}) {
        EXPECT_FLOAT_EQ(GameUtil::StandardRot(c.in), c.out) << c.in;
    }
    EXPECT_EQ(GameUtil::GetCurrentPlatform(), 4);
}

TEST_F(GameUtilTest, RandomLevelsAndShuffles) {
    Oru::RandomSource::Seed(7);
    EXPECT_EQ(GameUtil::RandomLevelNum(3, 1), 1);
    EXPECT_EQ(GameUtil::RandomLevelNum(0, 0), 1);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // With two levels and 2 as the first argument the draw never gives 2. In the call below,
        // the 5 lies outside the levels 1 to 4, so it rules out none of them.
        EXPECT_EQ(GameUtil::RandomLevelNum(2, 2), 1);
        int level = GameUtil::RandomLevelNum(5, 4);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 4);
        seen.insert(level);
        double r = GameUtil::GetRandomNumber(2, 3);
        EXPECT_GE(r, 2);
        // The upper bound is excluded, so 3 itself must never appear.
        EXPECT_LT(r, 3);
    }
    // All four levels have to turn up within the 200 rounds, which catches a draw that leaves out
    // the first or the last one.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(GameUtilTest, ShufflesDealEveryOrderAlike) {
    // Every order of three items comes up about a sixth of the time: a shuffle
    // that moves nothing, or a biased one (a swap partner drawn from the whole
    // list), fails this.
    Oru::RandomSource::Seed(7);
    std::map<std::vector<int>, int> orders;
    constexpr int kRounds = 6000;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<int> list = {1, 2, 3};
        GameUtil::Shuffle(list);
        ++orders[list];
    }
    // A missing order would not show up in the loop below, since the map only holds orders that
    // occurred.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) {
        // Each order is expected 6000 / 6 = 1000 times. The standard deviation of such a count is
        // about 29, so 120 leaves roughly four of them on either side.
        EXPECT_NEAR(count, kRounds / 6, 120) << order[0] << order[1] << order[2];
    }
    // A longer list keeps its items and, as good as surely, changes its order.
    std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    GameUtil::Shuffle(list);
    // A fair shuffle returns the starting order of ten items once in 3,628,800 tries, and with the
    // fixed seed the outcome does not change between runs.
    EXPECT_NE(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    std::vector<int> empty;
    GameUtil::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(GameUtilTest, PolygonEdgesCountLowerInUpperOut) {
    std::vector<Vector3> square = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    EXPECT_TRUE(GameUtil::IsInPolygonXY({1, 1, 0}, square));
    // With the lower edge counted as inside and the upper one as outside, a point on the border of
    // two stacked areas belongs to just one of them.
    EXPECT_TRUE(GameUtil::IsInPolygonXY({1, 0, 0}, square));   // on the lower edge
    EXPECT_FALSE(GameUtil::IsInPolygonXY({1, 2, 0}, square));  // on the upper edge
    EXPECT_FALSE(GameUtil::IsInPolygonXY({3, 1, 0}, square));
    EXPECT_FALSE(GameUtil::IsInPolygonXY({1, 1, 0}, {}));
    // The polygon lies at height 5 and the point at height 0. The test still succeeds because the
    // XZ variant ignores y.
    std::vector<Vector3> ground = {{0, 5, 0}, {2, 5, 0}, {2, 5, 2}, {0, 5, 2}};
    EXPECT_TRUE(GameUtil::IsInPolygonXZ({1, 0, 1}, ground));
}

TEST_F(GameUtilTest, BadgesByCornerAndByPath) {
    Node* target = Node::Create("button");
    // A badge is a child that bears the name of its corner, so these two nodes stand in for badges
    // at TopLeft and Center.
    Node::Create("TopLeft", target);
    Node::Create("Center", target);
    EXPECT_TRUE(GameUtil::RemoveRedDot(target, GameUtil::RedDotPos::TopLeft));
    // The result only says that the target node was there, not that a badge was removed. A null
    // target gives false.
    EXPECT_TRUE(GameUtil::RemoveRedDot(target, GameUtil::RedDotPos::BottomLeft));  // none: still true
    EXPECT_FALSE(GameUtil::RemoveRedDot(nullptr, GameUtil::RedDotPos::Center));
    Step();
    EXPECT_EQ(target->ChildCount(), 1);

    GameUtil::RemoveRedDot("button", "whatever");  // every child goes, whatever the name
    Step();
    EXPECT_EQ(target->ChildCount(), 0);
    // A path that leads nowhere is reported in the log and does not throw.
    GameUtil::RemoveRedDot("nowhere", "x");
    EXPECT_TRUE(Printed("找不到节点: nowhere"));
}

TEST_F(GameUtilTest, ActivationOnlyWhenItChanges) {
    Node* node = Node::Create("n");
    auto* counter = node->AddComponent<EnableCounter>();
    SceneNodeExtention::CustomSetActive(node, true);
    // The one call comes from adding the component to an active node. Activating the node again
    // must not enable it a second time.
    EXPECT_EQ(counter->enables, 1);
    SceneNodeExtention::CustomSetActive(node, false);
    SceneNodeExtention::CustomSetActive(node, true);
    EXPECT_EQ(counter->enables, 2);
    // An existing component is returned as it is, so calling this repeatedly does not pile up
    // copies.
    EXPECT_EQ(SceneNodeExtention::AddMissingComponent<EnableCounter>(node), counter);
}

TEST_F(GameUtilTest, ReparentingKeepsWhatWasAskedFor) {
    Node* parent = Node::Create("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale(Vector3(2));
    struct Case {
        bool reset, copy;
        Vector3 local, world;
    };
    // The parent sits at x = 10 with scale 2 and the child starts at x = 2. Keeping the world
    // position needs a local x of (2 - 10) / 2 = -4. Copying the local position keeps 2 and moves
    // the child to 10 + 2 * 2 = 14. A reset puts it on the parent at local 0, whatever the copy
    // flag says.
    const Case cases[] = {
        {true, false, {0, 0, 0}, {10, 0, 0}},
        {true, true, {0, 0, 0}, {10, 0, 0}},
        {false, false, {-4, 0, 0}, {2, 0, 0}},
        {false, true, {2, 0, 0}, {14, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each case needs a new child, because the previous one has already been moved under the
        // parent.
        Node* child = Node::Create("child");
        child->SetPosition({2, 0, 0});
        SceneNodeExtention::CustomSetParent(child, parent, c.reset, c.copy);
        EXPECT_EQ(child->Parent(), parent);
        EXPECT_NEAR(child->LocalPosition().x, c.local.x, 1e-5) << c.reset << c.copy;
        EXPECT_NEAR(child->Position().x, c.world.x, 1e-5) << c.reset << c.copy;
    }
}

TEST_F(GameUtilTest, LayersDownTheTreeInactiveNodesIncluded) {
    Node* root = Node::Create("root");
    Node* hidden = Node::Create("hidden", root);
    hidden->SetActive(false);
    Node* deep = Node::Create("deep", hidden);
    SceneNodeExtention::SetLayer(root, 5, false);
    // Without the recursive flag only the root changes. With it, the walk also has to pass through
    // the inactive node to reach deep.
    EXPECT_EQ(hidden->Layer(), 0);
    SceneNodeExtention::SetLayer(root, 5, true);
    EXPECT_EQ(deep->Layer(), 5);
}

TEST_F(GameUtilTest, PointerOverUiAndQuitGoThroughTheEngine) {
    EXPECT_FALSE(GameUtil::IsPointerOverUIObject());  // no UI test registered
    Engine::Input::SetPointerOverUiTest([](long finger) { return finger == -1; });
    EXPECT_TRUE(GameUtil::IsPointerOverUIObject());
    // The registered test is static engine state and has to be cleared, or later tests would still
    // find the pointer over the UI.
    Engine::Input::SetPointerOverUiTest(nullptr);
    EXPECT_FALSE(Engine::Input::QuitRequested());
    GameUtil::ApplicationQuit();
    EXPECT_TRUE(Engine::Input::QuitRequested());
}

TEST(Bezier2Test, EndsMiddleAndBeyond) {
    CommonUtility::Bezier2 curve({0, 0, 0}, {1, 2, 0}, {2, 0, 0});
    EXPECT_EQ(curve.GetPointAtTime(0), Vector3(0, 0, 0));
    EXPECT_EQ(curve.GetPointAtTime(1), Vector3(2, 0, 0));
    // At one half the weights are 1/4, 1/2 and 1/4, which gives (1, 1, 0): the middle control
    // point pulls the curve but is not reached.
    EXPECT_EQ(curve.GetPointAtTime(0.5f), (curve.p0 + 2.0f * curve.p1 + curve.p2) / 4.0f);
    // Times beyond 1 are not clamped. The curve runs on past its end, and at 2 the quadratic
    // formula gives x = 4.
    EXPECT_GT(curve.GetPointAtTime(2).x, 2);
}

TEST(CoordinateHelperTest, RingsOfCellsAroundTheCentre) {
    struct Case {
        int index;
        Engine::Vector2 cell;
    };
    // Cells are 2 wide and 3 high. Index 0 is the centre, 1 to 8 form the first ring and 9 to 24
    // the second. Each ring starts one cell beside its corner and ends on it: 8 lands on (-2, -3)
    // and 24 on (-4, -6). The chosen indices are mostly such starts and ends, where an error in
    // the ring count shows first.
    const Case cases[] = {{0, {0, 0}},   {1, {0, -3}},   {8, {-2, -3}},
                          {9, {-2, -6}}, {24, {-4, -6}}, {3, {2, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(Oru::CoordinateHelper::CalculateAroundPosition(c.index, 2, 3), c.cell) << c.index;
    }
}

TEST(CoordinateHelperTest, FormationsOnACircle) {
    std::vector<Vector3> flat = Oru::CoordinateHelper::GetFormationPositions({0, 0, 0}, 1, 4, false);
    ASSERT_EQ(flat.size(), 4u);
    // Four places on a circle of radius 1 are 90 degrees apart, beginning on the x axis and
    // turning toward z. The flat form keeps y unchanged.
    const Vector3 expected[] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::length(flat[i] - expected[i]), 0, 1e-5) << i;
    }
    std::vector<Vector3> upright = Oru::CoordinateHelper::GetFormationPositions({0, 0, 5}, 2, 2, true);
    EXPECT_NEAR(glm::length(upright[1] - Vector3(-2, 0, 5)), 0, 1e-5);
    // A later call leaves an earlier result alone.
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_NEAR(glm::length(flat[0] - expected[0]), 0, 1e-5);
    // The shared vector holds the result of the latest call, while callers own what was returned
    // to them. Code that reads the shared one must do so before the next call.
    EXPECT_EQ(Oru::CoordinateHelper::tempPositions, upright);
    EXPECT_TRUE(Oru::CoordinateHelper::GetFormationPositions({}, 1, 0, true).empty());
}

}  // namespace
