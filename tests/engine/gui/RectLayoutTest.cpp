/*
 * Checks where rectangles end up, from anchors and pivots through canvas scaling to the layout
 * groups, against positions worked out by hand. The rectangle tests set a transform and read its
 * corners. The layout tests give children preferred and flexible sizes, run a rebuild or a frame,
 * and only then read the results, because changing a group's property is followed by a new rebuild
 * before each check. Expected corners count from the parent's lower left with y pointing up, so a
 * distance from the top appears as height minus distance.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/gui/layout/ContentSizeFitter.h"
#include "engine/gui/layout/GridLayoutGroup.h"
#include "engine/gui/layout/LayoutGroup.h"
#include "engine/gui/layout/LayoutRebuilder.h"

namespace UiTest {
namespace {

struct AnchorCase {
    const char* name;
    // Size is added to the span between the anchors: with equal anchors it is the size itself,
    // with stretched ones a negative value is an inset.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector2 min, max;  ///< expected corners, canvas units from the canvas's lower-left corner
};

// The parameter is the screen size in pixels, so each screen runs through the same table of cases.
class RectTest : public UiFixture, public testing::WithParamInterface<Vector2> {};

// Corners for a canvas of 750 units wide and `height` high.
std::vector<AnchorCase> Cases(float height) {
    // Worked examples: "stretched with insets" spans 750 and takes off 20, leaving 730 centred, so
    // 10 to 740. "bottom bar" is 750 - 100 = 650 wide and runs from 50 to 700. In "right column"
    // the pivot sits on the right edge, 5 inside the canvas, so 745 is the right side and 685 the
    // left; its height follows the anchors alone.
    return {
        {"centred",
         Vector2(0.5f),
         Vector2(0.5f),
         Vector2(0.5f),
         {0, 0},
         {100, 50},
         {325, height / 2 - 25},
         {425, height / 2 + 25}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         Vector2(0.5f),
         {0, 0},
         {-20, -40},
         {10, 20},
         {740, height - 20}},
        {"upper left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {100, 50},
         {20, height - 80},
         {120, height - 30}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-100, 80}, {50, 10}, {700, 90}},
        {"right column, pivot off centre",
         {1, 0},
         {1, 1},
         {1, 0.25f},
         {-5, 0},
         {60, 0},
         {685, 0},
         {745, height}},
    };
}

TEST_P(RectTest, AnchorsAndPivotsPlaceCornersOnTheScreen) {
    Vector2 screen = GetParam();
    // Set before the canvas is made, so the canvas takes its scale from this screen.
    Engine::Screen::SetSize(screen);
    Canvas* canvas = MakeCanvas();
    float scale = screen.x / 750.0f;  // the scaler matches the width by default
    EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-4f);
    // Height in canvas units depends on the screen: 2340 / 1.44 = 1625 on the taller one, against
    // 1334 on the first.
    float height = screen.y / scale;
    for (const AnchorCase& c : Cases(height)) {
        SCOPED_TRACE(c.name);
        RectTransform* rect = MakeRect(&canvas->GetNode(), c.name, {0, 0}, c.size, c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.position);
        auto corners = rect->GetWorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right. World corners are in screen
        // pixels, hence the factor; rect() below stays in canvas units and is compared without it.
        EXPECT_NEAR(corners[0].x, c.min.x * scale, 0.01f);
        EXPECT_NEAR(corners[0].y, c.min.y * scale, 0.01f);
        EXPECT_NEAR(corners[2].x, c.max.x * scale, 0.01f);
        EXPECT_NEAR(corners[2].y, c.max.y * scale, 0.01f);
        EXPECT_NEAR(rect->rect().width, c.max.x - c.min.x, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RectTest, testing::Values(Vector2(750, 1334), Vector2(1080, 2340)),
                         [](const testing::TestParamInfo<Vector2>& info) {
                             // The cast matters: std::to_string of a float adds a decimal point,
                             // which googletest does not accept in a test name. The first screen
                             // becomes "750x1334".
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

TEST_F(UiFixture, OffsetsSizesAndNodeMovesStayConsistent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect(&canvas->GetNode(), "panel", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    // The offsets take 10 and 30 off the width and 20 and 40 off the height, which leaves 710 x
    // 1274.
    EXPECT_EQ(rect->rect().size(), Vector2(750 - 40, 1334 - 60));
    EXPECT_EQ(rect->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect->offsetMax(), Vector2(-30, -40));

    RectTransform* child = MakeRect(&rect->GetNode(), "child", {0, 0}, {50, 50});
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
    EXPECT_EQ(child->rect().width, 80);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 30);
    // Local corners are relative to the child's own node, so its position is added to reach the
    // parent's space. Corner 1 is an upper one, and it must lie 5 below the parent's top.
    EXPECT_NEAR(child->GetLocalCorners()[1].y + child->GetNode().LocalPosition().y, rect->rect().yMax() - 5,
                1e-3f);

    // Moving the node (as a tween or a drag does) moves the anchored position with it.
    Vector2 before = child->anchoredPosition();
    // Changes the node directly, past the rectangle's own setters; the anchored position must
    // follow by the same amount.
    child->GetNode().SetLocalPosition(child->GetNode().LocalPosition() + Vector3(7, -3, 0));
    EXPECT_EQ(child->anchoredPosition(), before + Vector2(7, -3));
    // A parent that grows carries its anchored children along.
    rect->SetSizeDelta(rect->sizeDelta() + Vector2(0, 100));
    // The inset tied the child to the top edge, so it rises with that edge. Its distance is the 5
    // of the inset plus the 3 it was moved down.
    EXPECT_NEAR(child->GetNode().LocalPosition().y + child->rect().yMax(), rect->rect().yMax() - 5 - 3,
                1e-3f);
}

TEST(CanvasScalerTest, FactorsFollowTheMatchMode) {
    struct Case {
        Vector2 screen;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float factor;
    };
    using Mode = CanvasScaler::ScreenMatchMode;
    // For 1080 x 2340 the width ratio is 1.44 and the height ratio about 1.754. Match 0 takes the
    // first and match 1 the second; 0.5 takes their geometric mean, about 1.589, not the plain
    // average. Expand picks the smaller ratio and Shrink the larger, so on the 1536 x 2048 screen
    // Expand follows the height.
    const Case cases[] = {
        {{750, 1334}, Mode::MatchWidthOrHeight, 0, 1},
        {{1080, 2340}, Mode::MatchWidthOrHeight, 0, 1.44f},
        {{1080, 2340}, Mode::MatchWidthOrHeight, 1, 2340 / 1334.0f},
        {{1080, 2340}, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(1.44f * 2340 / 1334.0f)},
        {{1080, 2340}, Mode::Expand, 0, 1.44f},
        {{1080, 2340}, Mode::Shrink, 0, 2340 / 1334.0f},
        {{1536, 2048}, Mode::MatchWidthOrHeight, 0, 2.048f},
        {{1536, 2048}, Mode::Expand, 0, 2048 / 1334.0f},
    };
    // Used without a canvas, as FactorFor() gets the screen as an argument.
    CanvasScaler scaler;
    for (const Case& c : cases) {
        scaler.screenMatchMode = c.mode;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.FactorFor(c.screen), c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    // In this mode the screen size plays no part; the set factor comes back unchanged.
    EXPECT_EQ(scaler.FactorFor({1080, 2340}), 2);
}

class LayoutTest : public UiFixture {
protected:
    // The starting size of 10 x 10 is only there to be replaced by the group. A flexibility of -1
    // gives the child no share of the spare room on that axis.
    RectTransform* Child(RectTransform* parent, const std::string& name, Vector2 preferred,
                         Vector2 flexible = Vector2(-1)) {
        RectTransform* rect = MakeRect(&parent->GetNode(), name, {0, 0}, {10, 10});
        auto* element = rect->GetNode().AddComponent<LayoutElement>();
        element->SetPreferredSize(preferred);
        element->SetFlexibleSize(flexible);
        return rect;
    }
    // Lower left corner measured from the parent's lower left. Going through the parent's local
    // space removes the canvas scale, and subtracting the rectangle's origin removes the pivot: in
    // a centred parent 400 high, a local y of 140 becomes 140 + 200 = 340.
    static Vector2 Min(RectTransform* rect, RectTransform* parent) {
        Vector3 local = parent->GetNode().InverseTransformPoint(rect->GetWorldCorners()[0]);
        return {local.x - parent->rect().x, local.y - parent->rect().y};
    }
};

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
    Canvas* canvas = MakeCanvas();
    RectTransform* column = MakeRect(&canvas->GetNode(), "column", {0, 0}, {200, 400});
    auto* group = column->GetNode().AddComponent<VerticalLayoutGroup>();
    group->padding = {5, 5, 10, 10};
    group->spacing = 8;
    // Otherwise the spare height would be shared out among the children, and they would not keep
    // their preferred heights.
    group->childForceExpandHeight = false;
    RectTransform* a = Child(column, "a", {100, 50});
    RectTransform* b = Child(column, "b", {100, 100});
    RectTransform* c = Child(column, "c", {100, 30});
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    EXPECT_EQ(a->rect().size(), Vector2(190, 50));  // widths fill the inner width (force expand)
    // Works out to 340. The next two follow at 232 and 194, each lower by the spacing and the
    // child's own height.
    EXPECT_EQ(Min(a, column), Vector2(5, 400 - 10 - 50));
    EXPECT_EQ(Min(b, column), Vector2(5, 400 - 10 - 50 - 8 - 100));
    EXPECT_EQ(Min(c, column), Vector2(5, 400 - 10 - 50 - 8 - 100 - 8 - 30));
    // The sum is 216; padding counts at both ends, spacing only between children.
    EXPECT_EQ(group->preferredHeight(), 10 + 50 + 8 + 100 + 8 + 30 + 10);

    // Centred alignment moves the block down by half the free space.
    group->childAlignment = TextAnchor::MiddleCenter;
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // 400 - 216 leaves 184 free, so the first child drops by 92, from 340 to 248.
    float free = 400 - group->preferredHeight();
    EXPECT_EQ(Min(a, column).y, 400 - 10 - 50 - free / 2);
}

TEST_F(LayoutTest, HorizontalGroupSharesExtraSpaceByFlexibility) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = MakeRect(&canvas->GetNode(), "row", {0, 0}, {400, 60});
    auto* group = row->GetNode().AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->spacing = 10;
    RectTransform* fixed = Child(row, "fixed", {100, 40});
    RectTransform* one = Child(row, "one", {50, 40}, {1, -1});
    RectTransform* three = Child(row, "three", {50, 40}, {3, -1});
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // 180 units are left after the preferred widths and two gaps. Shares of 1 and 3 give 45 and
    // 135, so the children become 95 and 185 wide.
    float extra = 400 - (100 + 50 + 50 + 20);
    EXPECT_FLOAT_EQ(fixed->rect().width, 100);
    EXPECT_FLOAT_EQ(one->rect().width, 50 + extra / 4);
    EXPECT_FLOAT_EQ(three->rect().width, 50 + extra * 3 / 4);
    // The last child starts at 215 and, being 185 wide, ends exactly at 400: no space is lost.
    EXPECT_FLOAT_EQ(Min(three, row).x, 100 + 10 + 50 + extra / 4 + 10);
    EXPECT_FLOAT_EQ(one->rect().height, 60);  // force expand height fills the row
}

TEST_F(LayoutTest, GridFillsRowsFromTheCorner) {
    Canvas* canvas = MakeCanvas();
    RectTransform* grid = MakeRect(&canvas->GetNode(), "grid", {0, 0}, {230, 300});
    auto* group = grid->GetNode().AddComponent<GridLayoutGroup>();
    // 220 units remain inside the padding. Two cells and a gap take 210 and three would take 320,
    // so there are two columns and five cells make three rows.
    group->cellSize = {100, 50};
    group->spacing = {10, 5};
    group->padding = {5, 5, 5, 5};
    constexpr int kCells = 5;
    std::vector<RectTransform*> cells;
    cells.reserve(kCells);
    for (int i = 0; i < kCells; ++i) {
        // The 1 x 1 size is a placeholder; the grid imposes its cell size.
        cells.push_back(MakeRect(&grid->GetNode(), "cell" + std::to_string(i), {0, 0}, {1, 1}));
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_EQ(cells[0]->rect().size(), Vector2(100, 50));
    EXPECT_EQ(Min(cells[0], grid), Vector2(5, 300 - 5 - 50));
    EXPECT_EQ(Min(cells[1], grid), Vector2(115, 300 - 5 - 50));
    // Index 2 opens the second row, one cell and one gap, 55 units, further down.
    EXPECT_EQ(Min(cells[2], grid), Vector2(5, 300 - 5 - 50 - 55));
    EXPECT_EQ(Min(cells[4], grid), Vector2(5, 300 - 5 - 50 - 110));
    EXPECT_EQ(group->preferredHeight(), 5 + 3 * 50 + 2 * 5 + 5);

    // Only the filling order turns round; the block of cells stays at the top of the rectangle.
    // The first cell therefore lands in the bottom row at y = 135, and the fifth, alone in its
    // row, at the top right.
    group->startCorner = GridLayoutGroup::Corner::LowerRight;
    group->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    group->constraintCount = 2;
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Three rows, two columns, filled from the block's lower right.
    EXPECT_EQ(Min(cells[0], grid), Vector2(115, 300 - 5 - 2 * 55 - 50));
    EXPECT_EQ(Min(cells[1], grid), Vector2(5, 300 - 5 - 2 * 55 - 50));
    EXPECT_EQ(Min(cells[4], grid), Vector2(115, 300 - 5 - 50));
}

TEST_F(LayoutTest, ContentSizeFitterTakesTheGroupsAndTheTextsPreferredSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = MakeRect(&canvas->GetNode(), "list", {0, 0}, {300, 10});
    auto* group = list->GetNode().AddComponent<VerticalLayoutGroup>();
    group->spacing = 4;
    group->childForceExpandHeight = false;
    // Sits on the same node as the group and sizes it from the preferred height the group reports
    // for its children.
    auto* fitter = list->GetNode().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Child(list, "a", {50, 40});
    Child(list, "b", {50, 60});
    Step();  // the canvas runs the layout once a frame
    EXPECT_EQ(list->rect().height, 40 + 4 + 60);
    // Only the vertical fit was set, so the width keeps its original 300.
    EXPECT_EQ(list->rect().width, 300);

    RectTransform* label = MakeRect(&canvas->GetNode(), "label", {0, 0}, {10, 10});
    auto* text = label->GetNode().AddComponent<Text>();
    text->text = "Fit me";
    text->fontSize = 30;
    auto* labelFitter = label->GetNode().AddComponent<ContentSizeFitter>();
    // Here the text itself supplies the preferred size; no layout group is involved.
    labelFitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    labelFitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(label);
    EXPECT_GT(text->preferredWidth(), 30);
    // The rectangle began 10 wide, so matching the preferred width, which is over 30, shows that
    // the fitter really resized it.
    EXPECT_FLOAT_EQ(label->rect().width, text->preferredWidth());
    EXPECT_FLOAT_EQ(label->rect().height, text->preferredHeight());
    // Axis 0 is the horizontal one. The text asks for no minimum there, however wide it would like
    // to be.
    EXPECT_EQ(LayoutUtility::GetMinSize(*label, 0), 0);
}

}  // namespace
}  // namespace UiTest
