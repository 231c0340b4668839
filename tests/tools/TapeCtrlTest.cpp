/*
 * Lays tape on the page through simulated presses and checks where strips start, how they run and
 * what is recorded. Choosing a tape prepares a hidden strip; holding still fixes its start; the
 * first move beyond judgeDis shows it and picks its direction; the release ends it and leaves the
 * tool ready for another. The fixture records the published events, and the layering service holds
 * the strips laid, so tests can compare both with the tool's own state. Two tests stand apart from
 * this path, one for the snapping grid alone and one for the page's trigger.
 */
#include <cmath>

#include "ToolFixture.h"
#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/CanvasScaler.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/events/EventSystem.h"
#include "engine/gui/events/GraphicRaycaster.h"
#include "engine/gui/graphics/Image.h"
#include "engine/render/Material.h"
#include "level/book/PageTrigger.h"
#include "level/book/TapeItem.h"
#include "tools/tape/TapeCtrl.h"

namespace ToolTest {
namespace {

// The quad is one unit long, so a strip's x scale can be read directly as its length in the tests.
constexpr const char* kStrip = R"({"name": "strip", "components": [
    {"type": "MeshFilter", "mesh": "builtin:quad"}, {"type": "MeshRenderer", "materials": ["materials/tape.mat"]},
    {"type": "TapeItem"}]})";

/// The tape tool over the page, with a pattern and two tape shapes whose
/// strips are unit quads (one unit long; a flat quad has no width, so the
/// grid keeps its spacing of 0.1).
class TapeCtrlTest : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        Picture("Common", "tape_dots");
        Template("Prop", "packaging_tape_plane_001", kStrip);
        Template("Prop", "packaging_tape_plane_002", kStrip);
        OpenAssets();
        Listen({"TapeBtnStatus", "TapeBarValue", "TapeRayPoint", "ShowTipsEvent", "FinishTemplateEvent"});

        Node* node = Node::Create("Tape");
        // The node stays inactive until the layers, dispenser and rolls are assigned, so the tool
        // does not start with empty fields.
        node->SetActive(false);
        Node* dispenser = Node::Create("Dispenser", node);
        dispenser->SetPosition({0, 0.3f, 0});
        // Shape numbers start at 1 and the list at 0, so shape "1" shows rolls[0] and shape "2"
        // shows rolls[1].
        for (int shape = 1; shape <= 2; ++shape) {
            Node* roll = Node::Create("roll" + std::to_string(shape), dispenser);
            roll->SetLocalScale(Vector3(0.1f));
            roll->AddComponent<MeshFilter>()->sharedMesh = Primitives::ByName("cube");
            rolls.push_back(roll->AddComponent<MeshRenderer>());
            rolls.back()->sharedMaterials = {Resources::Load<Material>("materials/tape.mat")};
        }
        tape = node->AddComponent<TapeCtrl>();
        tape->hierarchyCtrl = layers;
        tape->tapeParent = dispenser;
        tape->meshrendererList = {rolls[0], rolls[1]};
        node->SetActive(true);
        Step();
    }

    // The tool takes its choice from this event, so tests go through the bus and don't set its
    // fields.
    void Choose(const std::string& shape) {
        auto info = std::make_shared<TapeSelectInfo>();
        info->icon = "tape_dots";
        info->shape = shape;
        Oru::CrossCtxEvtManager::PubEvt(TapeCtrl::kIconEvent, info);
    }
    /// Presses at `hit` (the ray's point on the page) and holds still until the start is fixed.
    void PressAndHold(Vector3 hit) {
        MouseDown(hit);
        // The extra 0.1 carries the hold past waitTime, so the start is fixed by the time this
        // returns.
        StepFor(tape->waitTime + 0.1);
    }
    // The tool moves on to another strip when the tape turns, so a test that follows one strip
    // must keep the pointer it got earlier. Null means that no strip is prepared.
    Node* StripNode() const { return tape->m_tapeRenderer ? &tape->m_tapeRenderer->GetNode() : nullptr; }

    TapeCtrl* tape = nullptr;
    std::vector<MeshRenderer*> rolls;
};

TEST_F(TapeCtrlTest, AStillFingerFixesTheStartAndTheFirstMoveDecidesTheDirection) {
    Choose("1");
    ASSERT_TRUE(StripNode());
    EXPECT_FALSE(StripNode()->ActiveSelf()) << "the next strip waits hidden";
    EXPECT_TRUE(rolls[0]->GetNode().ActiveSelf());
    EXPECT_FALSE(rolls[1]->GetNode().ActiveSelf());

    struct Case {
        float degrees;  ///< of the first move, about the vertical, from +x towards +z
        EnumTapeDir expected;
    };
    // The angles sit one degree either side of a limit 15 degrees from each axis. So 14 and 194
    // (180 + 14) are horizontal, 76 and 256 (270 - 14) vertical, and 16, 74, 196 and -106 belong
    // to neither axis.
    const Case cases[] = {
        {14, EnumTapeDir::kHorizontal},  {-14, EnumTapeDir::kHorizontal}, {166, EnumTapeDir::kHorizontal},
        {194, EnumTapeDir::kHorizontal}, {76, EnumTapeDir::kVertical},    {104, EnumTapeDir::kVertical},
        {256, EnumTapeDir::kVertical},   {-76, EnumTapeDir::kVertical},   {16, EnumTapeDir::kRandom},
        {74, EnumTapeDir::kRandom},      {196, EnumTapeDir::kRandom},     {-106, EnumTapeDir::kRandom}};
    // One choice serves all the cases, since each release leaves another strip ready.
    for (const Case& c : cases) {
        // The counts below are per strip, so events of the previous case must go first.
        published.clear();
        Vector3 start(0.1f, 0, -0.1f);
        PressAndHold(start);
        ASSERT_TRUE(tape->m_isFixedPoint) << c.degrees;
        ASSERT_FALSE(PayloadsOf("TapeBarValue").empty());
        EXPECT_FLOAT_EQ(PayloadsOf("TapeBarValue").back().AsDouble(), 1) << "the bar is full once fixed";

        float a = glm::radians(c.degrees);
        Vector3 dir(std::cos(a), 0, std::sin(a));
        // A move of 0.04 is still within judgeDis and one of 0.2 is beyond it, so the direction is
        // settled between these two.
        MouseTo(start + dir * 0.04f);
        EXPECT_FALSE(tape->m_isBegin) << c.degrees << ": no strip within judgeDis";
        MouseTo(start + dir * 0.2f);
        ASSERT_TRUE(tape->m_isBegin) << c.degrees;
        EXPECT_EQ(tape->m_enumTapeDir, c.expected) << c.degrees;
        MouseTo(start + dir * 0.25f);
        EXPECT_EQ(tape->m_enumTapeDir, c.expected) << c.degrees << ": decided once";
        MouseUp(start + dir * 0.25f);
        EXPECT_EQ(CountOf("FinishTemplateEvent"), 1) << c.degrees;
        EXPECT_FLOAT_EQ(PayloadsOf("TapeBarValue").back().AsDouble(), 1);
    }
    EXPECT_EQ(layers->secondList.size(), std::size(cases));
    EXPECT_EQ(layers->templateRecordDic.size(), std::size(cases));
}

TEST_F(TapeCtrlTest, AFingerThatNeverStaysStillFixesNothing) {
    Choose("1");
    MouseDown({0, 0, 0});
    // The finger swings between x = 0 and 0.01, so no two positions in a row are the same and the
    // hold starts over each time.
    for (int i = 1; i < 40; ++i) {
        MouseTo({0.01f * (i % 2), 0, 0});
    }
    EXPECT_FALSE(tape->m_isFixedPoint);
    for (const Value& value : PayloadsOf("TapeBarValue")) {
        EXPECT_LT(value.AsDouble(), 0.2) << "the bar restarts from 0";
    }
    EXPECT_GT(CountOf("TapeRayPoint"), 30) << "the marker follows until the start is fixed";
    MouseUp({0, 0, 0});
    EXPECT_TRUE(layers->secondList.empty());
}

TEST_F(TapeCtrlTest, HorizontalStripsStayOnThePageAndTurnIntoVerticalOnes) {
    Choose("1");
    PressAndHold({0, 0, 0});
    MouseTo({0.1f, 0, 0});
    ASSERT_EQ(tape->m_enumTapeDir, EnumTapeDir::kHorizontal);
    Node* first = StripNode();
    ASSERT_TRUE(first && first->ActiveSelf());
    float startX = first->Position().x;
    float startZ = first->Position().z;

    // The finger goes far past the right edge, so the dispenser has to stop at half the page's
    // width.
    MouseTo({3, 0, 0});
    float edge = kPageWidth / 2;
    EXPECT_NEAR(tape->tapeParent->Position().x, edge, 1e-4) << "the end never passes the page's edge";
    // The strip is one unit long at scale 1, so its x scale is the distance from its start to the
    // edge.
    EXPECT_NEAR(first->LocalScale().x, edge - startX, 1e-4) << "a unit strip is scaled to its length";
    EXPECT_NEAR(first->Position().z, startZ, 1e-5);

    // Drifting 0.2 along z from the fixed point turns the tape.
    MouseTo({0.3f, 0, -0.25f});
    EXPECT_EQ(tape->m_enumTapeDir, EnumTapeDir::kVertical);
    Node* second = StripNode();
    ASSERT_NE(second, first);
    // The turn does not replace the horizontal strip: it stays in the list and the vertical one is
    // added after it.
    EXPECT_EQ(layers->secondList.size(), 2u);
    MouseTo({0.3f, 0, -3});
    EXPECT_NEAR(tape->tapeParent->Position().z, -kPageDepth / 2, 1e-4) << "nor a vertical strip's along z";
    EXPECT_LT(second->Position().y, 0.1f);
    EXPECT_GT(second->Position().y, first->Position().y) << "each strip lies above the one before";

    MouseUp({0.3f, 0, -3});
    EXPECT_EQ(CountOf("ShowTipsEvent"), 1) << "once in the tool's life";
    EXPECT_EQ(CountOf("FinishTemplateEvent"), 1);
    // Both strips were laid in one press, but just one record is made, and it names the strip in
    // hand at the release.
    ASSERT_EQ(layers->templateRecordDic.size(), 1u);
    EXPECT_EQ(layers->templateRecordDic[0].icon, "tape_dots");
    EXPECT_EQ(layers->templateRecordDic[0].node.Get(), second);
    EXPECT_TRUE(second->GetComponent<TapeItem>());
}

TEST_F(TapeCtrlTest, SnapPointsSpanThePageAsItLiesInTheWorld) {
    Choose("1");
    float left = -kPageWidth / 2;
    float top = kPageDepth / 2;
    // The direction is set by hand because GetTargetPos snaps differently for each one, and no
    // press is needed to ask it.
    tape->m_enumTapeDir = EnumTapeDir::kHorizontal;
    // Horizontal strips start on a column edge and run along a row centre.
    EXPECT_NEAR(tape->GetTargetPos({left + 0.21f, 0, top - 0.16f}).x, left + 0.2f, 1e-5);
    // The point lies 0.16 below the top, in the row from 0.1 to 0.2, whose centre is at 0.15.
    EXPECT_NEAR(tape->GetTargetPos({left + 0.21f, 0, top - 0.16f}).z, top - 0.15f, 1e-5);
    tape->m_enumTapeDir = EnumTapeDir::kVertical;
    // For a vertical strip the roles swap: x = 0.21 falls in the column from 0.2 to 0.3 and takes
    // its centre, 0.25.
    EXPECT_NEAR(tape->GetTargetPos({left + 0.21f, 0, top - 0.16f}).x, left + 0.25f, 1e-5);
    // Along z it now takes the nearest row edge, and 0.16 is closer to 0.2 than to 0.1.
    EXPECT_NEAR(tape->GetTargetPos({left + 0.21f, 0, top - 0.16f}).z, top - 0.2f, 1e-5);
    // The last column must lie within one cell of the right edge, so the grid neither runs past
    // the page nor stops short of it.
    float lastColumn = tape->m_posVerticalDic.back().first;
    EXPECT_LT(lastColumn, kPageWidth / 2) << "no column beyond the scaled page";
    EXPECT_GT(lastColumn, kPageWidth / 2 - 0.1f);
}

TEST_F(TapeCtrlTest, ReleaseSnapsTheEndOfAnAxisBoundStripButNotOfAFreeOne) {
    Choose("1");
    PressAndHold({0, 0, 0});
    MouseTo({0.1f, 0, 0});
    ASSERT_EQ(tape->m_enumTapeDir, EnumTapeDir::kHorizontal);
    Node* straight = StripNode();
    float startX = straight->Position().x;
    // Column edges lie 0.1 apart from the page's left edge; the finger's offset moves the end off the hit.
    auto nearestEdge = [](float x) {
        float left = -kPageWidth / 2;
        return left + 0.1f * std::round((x - left) / 0.1f);
    };
    MouseTo({startX + 0.28f, 0, 0});
    float heldEnd = startX + straight->LocalScale().x;
    // This guards the test itself: if the held end already lay on an edge, the check after the
    // release would pass without any snapping.
    ASSERT_GT(std::abs(heldEnd - nearestEdge(heldEnd)), 0.02f) << "held, the end lies between two edges";
    MouseUp({startX + 0.28f, 0, 0});
    EXPECT_NEAR(startX + straight->LocalScale().x, nearestEdge(heldEnd), 1e-4)
        << "released, it ends on the nearest column edge";

    PressAndHold({0, 0, 0});
    // Equal steps in x and z make 45 degrees, far from both axes, so the strip is a free one.
    MouseTo({0.15f, 0, 0.15f});
    ASSERT_EQ(tape->m_enumTapeDir, EnumTapeDir::kRandom);
    Node* free = StripNode();
    MouseTo({0.23f, 0, 0.19f});
    // Scale and turn are taken before the release, which comes at the same point, so a difference
    // could come from snapping alone.
    Vector3 scale = free->LocalScale();
    Quaternion turn = free->Rotation();
    MouseUp({0.23f, 0, 0.19f});
    EXPECT_EQ(free->LocalScale(), scale) << "a free strip keeps the shape of its last frame";
    EXPECT_EQ(free->Rotation(), turn);
    EXPECT_EQ(CountOf("FinishTemplateEvent"), 2);
}

TEST_F(TapeCtrlTest, ChoosingAgainReplacesTheWaitingStripUnderTheSameName) {
    Choose("1");
    // The Ref turns empty once its node is destroyed, where a plain pointer would be left dangling
    // and could not be tested.
    Ref<Node> waiting(StripNode());
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->Name(), "Tape1");
    Choose("2");
    Step();
    EXPECT_FALSE(waiting) << "the waiting strip is gone";
    // Nothing was laid in between, so the new strip takes over the number of the one it replaces.
    EXPECT_EQ(StripNode()->Name(), "Tape1");
    EXPECT_TRUE(rolls[1]->GetNode().ActiveSelf());
    EXPECT_FALSE(rolls[0]->GetNode().ActiveSelf());
    EXPECT_TRUE(StripNode()->GetComponent<MeshRenderer>()->material()->mainTexture()) << "with the pattern";
}

TEST_F(TapeCtrlTest, FinishEndsTheToolForGood) {
    Choose("1");
    Oru::CrossCtxEvtManager::PubEvt("FinishStepEvent", Value());
    EXPECT_FALSE(tape->GetNode().ActiveSelf());
    EXPECT_TRUE(tape->m_isEnd);
    ASSERT_EQ(CountOf("TapeBtnStatus"), 2);
    EXPECT_TRUE(PayloadsOf("TapeBtnStatus")[0].AsBool());
    EXPECT_FALSE(PayloadsOf("TapeBtnStatus")[1].AsBool());
    // The finish switched the node off, so it is switched on by hand to show that the ended state
    // itself holds the tool back.
    tape->GetNode().SetActive(true);
    PressAndHold({0, 0, 0});
    EXPECT_FALSE(tape->m_isFixedPoint) << "a finished tool lays no more tape";
}

TEST_F(TapeCtrlTest, ThePageAdoptsTheStripsThatTouchItAndLetsGoOfThoseThatLeave) {
    Node* sheet = Node::Create("Sheet");
    // The sheet stands at x = 3, apart from where the other tests lay their tape.
    sheet->SetPosition({3, 0, 0});
    auto* trigger = sheet->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {1, 0.02f, 1};
    sheet->AddComponent<PageTrigger>();
    Node* strip = Node::Create("strip");
    strip->SetLayer(2);
    strip->AddComponent<BoxCollider>()->size = {0.5f, 0.01f, 0.1f};
    strip->AddComponent<TapeItem>();
    Node* other = Node::Create("not tape");
    // This box has the size of the strip but no TapeItem, and it keeps its default layer.
    other->AddComponent<BoxCollider>()->size = {0.5f, 0.01f, 0.1f};

    strip->SetPosition({3, 0, 0});
    // Shifted by 0.2, it still lies within the sheet, which reaches 0.5 from its centre. It
    // touches the trigger just as the strip does.
    other->SetPosition({3, 0, 0.2f});
    StepFor(0.2);
    EXPECT_EQ(strip->Parent(), sheet);
    EXPECT_EQ(other->Parent(), nullptr) << "only tape is adopted";
    strip->SetPosition({6, 0, 0});
    StepFor(0.2);
    EXPECT_EQ(strip->Parent(), nullptr);
}

TEST_F(TapeCtrlTest, APressThatBeginsOnTheInterfaceLaysNoTape) {
    Choose("1");
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<GraphicRaycaster>();
    Node::Create("EventSystem")->AddComponent<EventSystem>();
    Node* panel = Node::Create("Panel", canvas);
    auto* rect = panel->AddComponent<RectTransform>();
    Vector2 over = ScreenOf({0, 0, 0});
    rect->SetSizeDelta({120, 120});
    // The panel's position counts from the middle of the screen, so half the screen size is taken
    // off the finger's pixel position.
    rect->SetAnchoredPosition(over - Screen::Size() * 0.5f);
    // The image gives the raycaster something to hit; the panel's rectangle alone draws nothing.
    panel->AddComponent<Image>();
    Step();

    MouseDown({0, 0, 0});
    StepFor(tape->waitTime + 0.1);
    // The finger slides on to x = 0.3 without lifting, because it is where the press began that
    // counts.
    for (int i = 1; i <= 5; ++i) {
        MouseTo({0.06f * i, 0, 0});
    }
    EXPECT_FALSE(tape->m_isFixedPoint);
    EXPECT_FALSE(tape->m_isBegin) << "sliding on from the panel starts nothing";
    MouseUp({0.3f, 0, 0});
    EXPECT_TRUE(layers->secondList.empty());
}

}  // namespace
}  // namespace ToolTest
