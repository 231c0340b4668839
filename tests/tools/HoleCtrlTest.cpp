/*
 * Drives the hole punch through the events and taps a player would cause, and checks the holes,
 * the outlines and the progress reported back. The order is fixed: a shape is chosen, the choice
 * is confirmed, the puncher travels to the next hole, and a tap then punches it. Taps before the
 * confirmation or during the travel must change nothing, so the tests step time between the
 * stages. The fixture records the published events, and their counts and payloads are what most
 * expectations read.
 */
#include "ToolFixture.h"
#include "level/book/BookAniCtrl.h"
#include "tools/hole/HoleCtrl.h"
#include "tools/hole/HoleTrigger.h"

namespace ToolTest {
namespace {

/// The hole punch over three binding holes in a row, each with an outline and
/// a punched picture per shape, and no puncher model to animate.
class HoleCtrlTest : public ToolFixture {
protected:
    static constexpr int kHoles = 3;

    void SetUp() override {
        ToolFixture::SetUp();
        OpenAssets();
        Listen({"setBarShow", "setBarTxt", "showCurrentProgress", "CutToolEvent", "GetKeyEvent", "NextStep"});
        Node* book = Node::Create("Book");
        // Nothing here switches the book on; it serves as the holder of `holeTranList`, whose
        // order is the order of punching.
        book->SetActive(false);
        bookAni = book->AddComponent<BookAniCtrl>();
        for (int i = 0; i < kHoles; ++i) {
            Node* hole = Node::Create("hole" + std::to_string(i), page);
            hole->SetPosition({-0.4f, 0.01f, -0.3f + 0.3f * static_cast<float>(i)});
            auto* trigger = hole->AddComponent<HoleTrigger>();
            // Circle is index 0 and star index 1 in both lists of a trigger. The tests rely on
            // that pairing of outline and punched picture.
            for (const char* shape : {"circle", "star"}) {
                trigger->holeObjList.emplace_back(Node::Create(shape, hole));
                trigger->holeTipList.emplace_back(Node::Create(std::string("tip_") + shape, hole));
                trigger->holeObjList.back()->SetActive(false);
            }
            bookAni->holeTranList.emplace_back(hole);
        }
        Node* tool = Node::Create("Hole");
        // The tool stays inactive until its references are filled in, so its start-up code does
        // not run on a half-built object.
        tool->SetActive(false);
        punch = tool->AddComponent<HoleCtrl>();
        punch->bookAniCtrl = bookAni;
        punch->bookPage = page;
        punch->puncher = Node::Create("puncher", tool);
        // Parked at x = 1, well away from the holes at x = -0.4, so the later position check can
        // pass only if the puncher really moved.
        punch->puncher->SetPosition({1, 0.2f, 0});
        punch->moveTime = 0.2f;
        punch->moveToHoleTime = 0.2f;
        tool->SetActive(true);
        Step();
    }
    void Choose(const std::string& shape) {
        auto info = std::make_shared<HoleInfo>();
        info->holeName = shape;
        info->puncherName = "puncher_" + shape;
        Oru::CrossCtxEvtManager::PubEvt(HoleCtrl::kShapeShowEvent, info);
    }
    static void Confirm() { Oru::CrossCtxEvtManager::PubEvt("FinishStepEvent", Value()); }
    // The tap falls on the origin, where no hole lies, since the holes are at x = -0.4. The hole
    // punched therefore follows from the sequence, not from where the finger is.
    void Tap() {
        MouseDown({0, 0, 0});
        MouseUp({0, 0, 0});
    }
    HoleTrigger* Trigger(int i) const { return bookAni->holeTranList[i]->GetComponent<HoleTrigger>(); }

    BookAniCtrl* bookAni = nullptr;
    HoleCtrl* punch = nullptr;
};

TEST_F(HoleCtrlTest, EveryTapPunchesTheNextHoleAndTheBarEndsAtExactlyOne) {
    EXPECT_EQ(PayloadsOf("setBarShow").at(0).AsString(), "0/3");
    Choose("star");
    EXPECT_TRUE(Trigger(0)->holeTipList[1]->ActiveSelf()) << "the star's outline";
    EXPECT_FALSE(Trigger(0)->holeTipList[0]->ActiveSelf());
    // Longer than either move time of 0.2, so the tap that follows is refused for the missing
    // confirmation and not because the puncher is still under way.
    StepFor(0.6);
    Tap();
    EXPECT_FALSE(Trigger(0)->m_isHole) << "nothing is punched before the choice is confirmed";
    Confirm();
    EXPECT_EQ(CountOf("CutToolEvent"), 1);

    for (int i = 0; i < kHoles; ++i) {
        StepFor(punch->moveToHoleTime + 0.1);
        ASSERT_TRUE(punch->m_isMayDown) << i;
        EXPECT_NEAR(punch->puncher->Position().x,
                    bookAni->holeTranList[i]->Position().x + HoleCtrl::kHoleOffsetX, 1e-4)
            << "the puncher stops just to the +x side of hole " << i;
        Tap();
        EXPECT_TRUE(Trigger(i)->holeObjList[1]->ActiveSelf()) << "hole " << i << " shows the star at once";
        EXPECT_FALSE(Trigger(i)->holeTipList[1]->ActiveSelf());
        // This second tap comes before any time is stepped, while the puncher is already leaving.
        // If it counted, the first round would report two texts instead of one and skip a hole.
        Tap();
        EXPECT_EQ(CountOf("setBarTxt"), i + 1) << "a tap while the puncher moves does nothing";
        EXPECT_EQ(PayloadsOf("setBarTxt").back().AsString(), std::to_string(i + 1) + "/3");
        // The bar runs to its new value over `kProgressTime`, so the last payload is the target
        // only after that time: 1/3, then 2/3, then 1.
        StepFor(HoleCtrl::kProgressTime + 0.1);
        EXPECT_FLOAT_EQ(static_cast<float>(PayloadsOf("showCurrentProgress").back().AsDouble()),
                        static_cast<float>(i + 1) / kHoles);
    }
    // Looks through the whole run, because a bar that overshot and then settled at 1 would pass a
    // check of the last value alone.
    float highest = 0;
    for (const Value& value : PayloadsOf("showCurrentProgress")) {
        highest = std::max(highest, static_cast<float>(value.AsDouble()));
    }
    EXPECT_FLOAT_EQ(highest, 1) << "the bar never runs past the end";
    StepFor(punch->moveToHoleTime + 0.1);
    EXPECT_EQ(CountOf("GetKeyEvent"), 1);
    // The step ends in a handshake: the tool asks with `GetKeyEvent` after the last hole and moves
    // on with `NextStep` when the answer comes.
    Oru::CrossCtxEvtManager::PubEvt("GetKeyFinish", Value());
    EXPECT_EQ(CountOf("NextStep"), 1);
}

// The choice applies each time it is made and confirmed; a hole already
// punched keeps the shape it was punched with.
TEST_F(HoleCtrlTest, AShapeChosenAgainAppliesToTheHolesNotYetPunched) {
    Choose("circle");
    Confirm();
    StepFor(0.6);
    Tap();
    ASSERT_TRUE(Trigger(0)->m_isHole);
    // No time is stepped after the tap, so the new choice arrives while the puncher is on its way.
    // Hole 0 must keep its circle and hole 1 must change its outline at once.
    Choose("star");
    Confirm();
    EXPECT_TRUE(Trigger(0)->holeObjList[0]->ActiveSelf()) << "the first hole stays a circle";
    EXPECT_FALSE(Trigger(0)->holeObjList[1]->ActiveSelf());
    EXPECT_EQ(Trigger(0)->m_name, "circle");
    for (const Ref<Node>& tip : Trigger(0)->holeTipList) {
        EXPECT_FALSE(tip->ActiveSelf()) << tip->Name() << ": no outline over the punched hole";
    }
    EXPECT_TRUE(Trigger(1)->holeTipList[1]->ActiveSelf()) << "the next shows the star's outline";
    StepFor(punch->moveToHoleTime + 0.1);
    Tap();
    EXPECT_TRUE(Trigger(1)->holeObjList[1]->ActiveSelf()) << "and is punched as a star";
    // Two punches give two texts; confirming a second time neither adds to the count nor starts it
    // again.
    EXPECT_EQ(CountOf("setBarTxt"), 2);
}

}  // namespace
}  // namespace ToolTest
