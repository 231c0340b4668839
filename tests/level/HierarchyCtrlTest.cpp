/*
 * Tests how HierarchyCtrl stacks items on a page, using a real scene stepped frame by frame. Each
 * item draws a height and a render queue number from two counters in the controller, and the tests
 * check that taps reorder these slots and that removal hands them back. Undo arrives as an event
 * on the cross-context bus, and the director's current step index decides which item it removes.
 * Results are read from the items themselves, from the controller's lists and from logged events.
 */
#include "engine/physics/Collider.h"
#include "level/BookFixture.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/SpriteCtrl.h"
#include "level/book/TapeItem.h"
#include "level/director/StepLevel01.h"

namespace BookTest {
namespace {

class HierarchyCtrlTest : public BookFixture {
protected:
    // The controller gets its director before Step() runs, so its first frame already sees a valid
    // stepLevel.
    void SetUp() override {
        BookFixture::SetUp();
        director = Node::Create("Director")->AddComponent<Oru::StepLevel01>();
        Node* layering = Node::Create("Hierarchy");
        hierarchy = layering->AddComponent<HierarchyCtrl>();
        hierarchy->stepLevel = director;
        Step();
    }

    /// An item made and registered as the tools do, `size` wide at (x, z).
    SpriteCtrl* Place(const std::string& name, float x, EnumStickerType kind = EnumStickerType::kStiker,
                      float alpha = 1, float size = 0.4f) {
        // The item root carries the height, while the mesh and collider sit on its child. That is
        // why Height() reads the root and Queue() reads the child's material.
        Node* item = Node::Create(name, &hierarchy->GetNode());
        auto* sprite = item->AddComponent<SpriteCtrl>();
        sprite->stickerType = kind;
        sprite->meshRenderer =
            AddSquare(Node::Create("drag_rot_zoom", item), size, SolidTexture(Color(1, 1, 1, alpha)), true);
        sprite->spriteCollider = sprite->meshRenderer->GetNode().GetComponent<Collider>();
        hierarchy->AddItem(item);
        // GetPosY() and GetRenderQueue() each advance a counter, so each is called exactly once
        // per item. An extra call would leave a gap in the expected numbers of every later item.
        item->SetPosition({x, hierarchy->GetPosY(), 0});
        sprite->SetOrderQueue(hierarchy->GetRenderQueue());
        // Titles and printer labels go to AddTitle and everything else to AddSecond. Undo in the
        // title step and the collider switches depend on this split.
        if (kind == EnumStickerType::kTitle || kind == EnumStickerType::kPrinter) {
            hierarchy->AddTitle(sprite);
        } else {
            hierarchy->AddSecond(item);
        }
        return sprite;
    }
    Node* PlaceTape(const std::string& name) {
        Node* strip = Node::Create(name, &hierarchy->GetNode());
        strip->AddComponent<TapeItem>();
        // A strip has no SpriteCtrl, so its queue number is set directly on the material. It still
        // uses one height and one queue number, like a sprite.
        AddSquare(strip, 0.2f, SolidTexture(Color(1)), false)
            ->material()
            ->SetRenderQueue(hierarchy->GetRenderQueue());
        hierarchy->AddItem(strip);
        strip->SetPosition({0.6f, hierarchy->GetPosY(), 0});
        hierarchy->AddSecond(strip);
        return strip;
    }
    static int Queue(const SpriteCtrl* item) { return item->meshRenderer->material()->RenderQueue(); }
    static float Height(const SpriteCtrl* item) { return item->GetNode().Position().y; }
    // The handlers run inside this call: tests check lists and events right after it. Only the
    // destruction of the removed node waits for the next Step().
    void Undo() { Oru::CrossCtxEvtManager::PubEvt(HierarchyCtrl::kRevokeBtnEvent, Value()); }

    // Tests write m_curIndex on this object to choose the step that undo sees.
    Oru::StepLevel01* director = nullptr;
    HierarchyCtrl* hierarchy = nullptr;
};

TEST_F(HierarchyCtrlTest, EachItemTakesTheNextHeightAndQueueAndGivesThemBack) {
    // The raised node shows that heights count from the controller's own position: 0.5 + 0.001 for
    // the first item, then 0.0002 more for the next.
    hierarchy->GetNode().SetPosition({0, 0.5f, 0});
    EXPECT_FLOAT_EQ(hierarchy->GetPosY(), 0.501f);
    EXPECT_FLOAT_EQ(hierarchy->GetPosY(), 0.5012f);
    EXPECT_EQ(hierarchy->GetRenderQueue(), 3005);
    EXPECT_EQ(hierarchy->GetRenderQueue(), 3006);
    // Moves both counters back by one, so the second height and queue number are issued again.
    hierarchy->ReduceOne();
    EXPECT_FLOAT_EQ(hierarchy->GetPosY(), 0.5012f);
    EXPECT_EQ(hierarchy->GetRenderQueue(), 3006);

    // A node that is in no list still gives its slot back.
    hierarchy->RemoveSecond(&hierarchy->GetNode());
    EXPECT_EQ(hierarchy->GetRenderQueue(), 3006);
}

TEST_F(HierarchyCtrlTest, ATouchLiftsTheItemAboveTheOthers) {
    SpriteCtrl* a = Place("A", -0.3f);
    SpriteCtrl* b = Place("B", 0);
    SpriteCtrl* c = Place("C", 0.3f);
    // C was placed third, so this is the top slot, 0.0014. It is saved because the taps below
    // change C's own height.
    float heightOfC = Height(c);

    // A leaves the bottom slot for the top one, and the items above it each drop by one: B goes
    // from 3006 to 3005, C from 3007 to 3006, A from 3005 to 3007.
    Tap(a->GetNode().Position());
    EXPECT_EQ(Queue(b), 3005);
    EXPECT_EQ(Queue(c), 3006);
    EXPECT_EQ(Queue(a), 3007);
    EXPECT_FLOAT_EQ(Height(b), 0.001f);
    EXPECT_FLOAT_EQ(Height(c), 0.0012f);
    EXPECT_FLOAT_EQ(Height(a), heightOfC);

    // C is now in the middle, so only A above it drops. B, below it, keeps its slot.
    Tap(c->GetNode().Position());
    EXPECT_EQ(Queue(b), 3005);
    EXPECT_FLOAT_EQ(Height(b), 0.001f);
    EXPECT_EQ(Queue(a), 3006);
    EXPECT_FLOAT_EQ(Height(a), 0.0012f);
    EXPECT_EQ(Queue(c), 3007);
    EXPECT_FLOAT_EQ(Height(c), heightOfC);

    // The item on top stays where it is; so does everything else.
    Tap(c->GetNode().Position());
    EXPECT_EQ(Queue(c), 3007);
    EXPECT_EQ(Queue(a), 3006);
    EXPECT_FLOAT_EQ(Height(c), heightOfC);
    // Three items used 3005 to 3007, so 3008 is next: reordering permutes the slots in use and
    // takes no new ones.
    EXPECT_EQ(hierarchy->GetRenderQueue(), 3008) << "the counters do not move";
}

TEST_F(HierarchyCtrlTest, ATouchThroughATransparentItemPicksTheOneBehind) {
    SpriteCtrl* behind = Place("Behind", 0);
    SpriteCtrl* clear = Place("Clear", 0, EnumStickerType::kStiker, 0);
    Node* tape = PlaceTape("Tape");
    // Clear lies on top at the same spot but has alpha 0, so the tap reaches Behind. Behind rises
    // from 3005 to 3007, and Clear and the tape each drop by one.
    Tap({0, 0, 0});
    EXPECT_EQ(Queue(behind), 3007);
    EXPECT_EQ(Queue(clear), 3005);
    EXPECT_EQ(tape->GetComponent<MeshRenderer>()->material()->RenderQueue(), 3006)
        << "a tape strip is lowered like any other item";
    EXPECT_FLOAT_EQ(tape->Position().y, 0.0012f);

    Tap({0, 0, 0.45f});  // beside every item: nothing changes
    EXPECT_EQ(Queue(behind), 3007);
}

TEST_F(HierarchyCtrlTest, UndoInTheCompositeStepRemovesTheNewestItem) {
    director->m_curIndex = HierarchyCtrl::kCompositeAction;
    EventLog log({HierarchyCtrl::kRevokeBtnStatus, HierarchyCtrl::kCancelTapeEvent,
                  HierarchyCtrl::kFinishTemplateEvent});
    SpriteCtrl* older = Place("Older", -0.3f);
    SpriteCtrl* newer = Place("Newer", 0.3f);
    hierarchy->RecordTemplate(&newer->GetNode(), "heart");
    // The Refs outlive the nodes and turn false once these are destroyed, which the raw SpriteCtrl
    // pointers could not show.
    Ref<Node> newerNode = &newer->GetNode();
    Ref<Node> olderNode = &older->GetNode();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"RevokeBtnStatus=True", "RevokeBtnStatus=True"}));
    log.entries.clear();

    // Newer has a template record, so FinishTemplateEvent follows CancelTapeEvent. No
    // RevokeBtnStatus is sent, as Older can still be undone.
    Undo();
    ASSERT_EQ(log.Names(), (std::vector<std::string>{"CancelTapeEvent", "FinishTemplateEvent"}));
    EXPECT_EQ(log.entries[0].second.AsObject(), newerNode.Get());
    EXPECT_TRUE(log.entries[1].second.IsNone());
    EXPECT_EQ(hierarchy->itemList, (std::vector<Ref<Node>>{olderNode}));
    EXPECT_FALSE(hierarchy->FindTemplateRecord(newerNode.Get()));
    Step();
    EXPECT_FALSE(newerNode);
    log.entries.clear();

    // Older has no template record, and removing it empties the list, so the button status turns
    // False instead.
    Undo();
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"CancelTapeEvent", "RevokeBtnStatus"}));
    EXPECT_EQ(log.Texts().back(), "RevokeBtnStatus=False");
    log.entries.clear();
    // Undo on an empty list only repeats the False status. It must not lower the counters again,
    // or the first slot checked below would be wrong.
    Undo();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"RevokeBtnStatus=False"}));

    // The freed slots are handed out again.
    EXPECT_FLOAT_EQ(hierarchy->GetPosY(), 0.001f);
    EXPECT_EQ(hierarchy->GetRenderQueue(), 3005);
}

TEST_F(HierarchyCtrlTest, UndoInTheTitleStepRemovesTheNewestTitleAndElsewhereNothing) {
    director->m_curIndex = HierarchyCtrl::kTitleAction;
    EventLog log({HierarchyCtrl::kRevokeBtnStatus, HierarchyCtrl::kCancelTapeEvent});
    Place("Sticker", -0.3f);
    EXPECT_TRUE(log.entries.empty()) << "AddItem outside the composite step publishes nothing";
    SpriteCtrl* title = Place("Title", 0.3f, EnumStickerType::kTitle);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"RevokeBtnStatus=True"}));
    log.entries.clear();

    // Step 5 is neither the composite nor the title step, so undo is ignored there.
    director->m_curIndex = 5;
    Undo();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(hierarchy->titleList.size(), 1u);

    director->m_curIndex = HierarchyCtrl::kTitleAction;
    Ref<Node> titleNode = &title->GetNode();
    Undo();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"RevokeBtnStatus=False"}));
    EXPECT_TRUE(hierarchy->titleList.empty());
    // The title was in itemList as well as titleList, and undo takes it out of both. Unlike in the
    // composite step, no CancelTapeEvent is published.
    EXPECT_EQ(hierarchy->itemList.size(), 1u);
    EXPECT_EQ(hierarchy->secondList.size(), 1u) << "the sticker is not the title step's to undo";
    Step();
    EXPECT_FALSE(titleNode);
}

TEST_F(HierarchyCtrlTest, PlayTypesAreReportedPerItemInOrder) {
    PlaceTape("Tape");
    Place("Sticker", 0);
    Place("Title", 0, EnumStickerType::kTitle);
    Place("Flower", 0, EnumStickerType::kDryFlower);
    Place("Stamp", 0, EnumStickerType::kSeal);
    Place("Label", 0, EnumStickerType::kPrinter);
    // Seven items give six reports: the printer label and this second sticker account for a single
    // 2 between them.
    Place("Sticker again", 0);
    EventLog log({HierarchyCtrl::kAddPlayType});
    hierarchy->CheckPlayType();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"AddPlayType=1", "AddPlayType=2", "AddPlayType=3",
                                                     "AddPlayType=9", "AddPlayType=12", "AddPlayType=2"}));
}

TEST_F(HierarchyCtrlTest, ItemsMoveOntoThePageAndTheirCollidersSwitchByStep) {
    Node* page = Node::Create("Page");
    page->SetPosition({1, 0.2f, 0});
    // A shifted, half-size page makes a plain change of parent visible. To stay in place, the
    // sticker needs a local scale of 2 and a local x of (-0.3 - 1) / 0.5 = -2.6.
    page->SetLocalScale(Vector3(0.5f));
    hierarchy->page = page;
    SpriteCtrl* sticker = Place("Sticker", -0.3f);
    SpriteCtrl* title = Place("Title", 0.3f, EnumStickerType::kTitle);
    Node* tape = PlaceTape("Tape");
    Vector3 where = sticker->GetNode().Position();

    // This switch covers the sticker but leaves the title's collider on; titles have their own
    // switch.
    hierarchy->SetSpriteItemCollider(false);
    EXPECT_FALSE(sticker->spriteCollider->Enabled());
    EXPECT_TRUE(title->spriteCollider->Enabled());
    hierarchy->SetTitleItemCollider(false);
    EXPECT_FALSE(title->spriteCollider->Enabled());

    hierarchy->MoveItemParent();
    EXPECT_EQ(sticker->GetNode().Parent(), page);
    EXPECT_EQ(tape->Parent(), page);
    EXPECT_NEAR(glm::distance(sticker->GetNode().Position(), where), 0, 1e-5);
    EXPECT_NEAR(sticker->GetNode().LossyScale().x, 1, 1e-5);
}

}  // namespace
}  // namespace BookTest
