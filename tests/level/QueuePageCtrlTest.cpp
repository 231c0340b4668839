/*
 * Plays a QueuePageCtrl through bus events and screen taps, then checks where its pages stand and
 * what it publishes. The fixture builds an inactive picker with materials, a show point and seats;
 * Open switches it on and offers papers by event, after which a test taps or publishes again and
 * lets simulated time pass with Step or Run. A page's place is read from its node's parent, the
 * waiting pages from the picker's queue, which leaves out the front page, and the published events
 * from the log. Tests clear the log after opening when just the later events matter.
 */
#include "engine/scene/Template.h"
#include "level/BookFixture.h"
#include "level/ContentFolder.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/QueuePageCtrl.h"

namespace BookTest {
namespace {

constexpr float kNear = 1e-3f;

// The "@" references are paths below the template's root, so they must agree with the child names
// given here. The finish test looks up the same paths, page_mesh and page_mesh/hole_1, on a page
// made from this template.
const char* kPageTemplate = R"({"name": "paper_page",
    "components": [{"type": "QueuePageItem", "meshRenderer": "@page_mesh:MeshRenderer",
                    "holeTranList": ["@page_mesh/hole_1", "@page_mesh/hole_2"]}],
    "children": [{"name": "page_mesh", "components": [{"type": "MeshFilter", "mesh": "builtin:quad"},
                                                      {"type": "MeshRenderer"}],
                  "children": [{"name": "hole_1"}, {"name": "hole_2"}]}]})";

// The material name is matched against the file names in the picker's matList, so "red" means
// materials/red.mat. The colourable number goes into isSelect, which decides the PageColorEvent
// value once a page has moved to the front.
std::shared_ptr<PaperInfo> Paper(const std::string& material, bool locked = false, int colourable = 0) {
    auto paper = std::make_shared<PaperInfo>();
    paper->materialName = material;
    paper->isLock = locked;
    paper->isSelect = colourable;
    return paper;
}

/// A picker with a show point, `seats` seats behind it and the paper
/// materials "red", "green", "blue", "grey" and "gold"; every event it
/// publishes is logged.
class QueuePageCtrlTest : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        content = std::make_unique<ContentFolder>();
        content->Publish();
        log = std::make_unique<EventLog>(std::vector<std::string>{
            QueuePageCtrl::kPageColorEvent, QueuePageCtrl::kNextBtnStates, QueuePageCtrl::kShowPreviewEvent,
            QueuePageCtrl::kRevokePageColor, QueuePageCtrl::kRevokeBtnReset});
        hierarchy = Node::Create("Hierarchy")->AddComponent<HierarchyCtrl>();
        book = Node::Create("Book")->AddComponent<BookAniCtrl>();
        pageNode = Node::Create("PageNode");
        pageNode->SetPosition({0, 0.004f, 0});
        Node* node = Node::Create("Picker");
        node->SetPosition({0, 0, 2});
        // Switched off before the component is added, so the picker does not wake until Open, when
        // the template, materials, seats and links are in place.
        node->SetActive(false);
        picker = node->AddComponent<QueuePageCtrl>();
        picker->pageTemplate = Template::Parse("templates/paper_page.json", kPageTemplate);
        const std::pair<const char*, Color> colours[] = {{"red", {1, 0, 0, 1}},
                                                         {"green", {0, 1, 0, 1}},
                                                         {"blue", {0, 0, 1, 1}},
                                                         {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                                         {"gold", {1, 0.8f, 0, 1}}};
        // The order counts: red is first and therefore the fallback for a paper whose material is
        // unknown.
        for (const auto& [name, colour] : colours) {
            auto material = std::make_shared<Material>();
            material->SetPath(std::string("materials/") + name + ".mat");
            material->SetColor(colour);
            picker->matList.push_back(material);
        }
        picker->showPoint = Node::Create("Show", node);
        // The seats stand at local x 0.5, 1.0 and so on up to 2.5; Open keeps the first few of
        // them.
        for (int i = 0; i < 5; ++i) {
            Node* seat = Node::Create("Seat" + std::to_string(i), node);
            seat->SetLocalPosition({0.5f * static_cast<float>(i + 1), 0, 0.3f});
            picker->seatList.emplace_back(seat);
        }
        picker->pageNode = pageNode;
        picker->hierarchyCtrl = hierarchy;
        picker->bookAniCtrl = book;
    }
    void TearDown() override {
        // The log goes before the world is torn down and the content folder after it, so the
        // folder outlasts whatever the base teardown still destroys.
        log.reset();
        BookFixture::TearDown();
        content.reset();
    }
    /// Opens the picker with the seats cut to `seats`, and offers papers.
    void Open(const std::vector<std::shared_ptr<PaperInfo>>& papers, int seats = 3) {
        // Cut while the picker is still off, so it wakes with the final number of seats. A number
        // above five would append empty entries.
        picker->seatList.resize(seats);
        picker->GetNode().SetActive(true);
        // One frame lets the freshly enabled picker start before the papers are offered.
        Step();
        Engine::ValueList list;
        for (auto& paper : papers) {
            list.emplace_back(paper);
        }
        Oru::CrossCtxEvtManager::PubEvt(QueuePageCtrl::kCreateSelectPage, Value(list));
    }
    // Null covers three cases: no such node, an inactive node, which FindNode does not find, and a
    // node without a QueuePageItem.
    QueuePageItem* Page(const std::string& name) const {
        Node* node = FindNode(name);
        return node ? node->GetComponent<QueuePageItem>() : nullptr;
    }
    /// The page's parent's name and its local position's distance from zero.
    static std::string Where(const QueuePageItem* page) {
        // Needs a page that exists and has a parent. A page is reparented before it has arrived,
        // so "Seat0 (moving)" means it belongs to the seat but is still on its way.
        const Node& node = page->GetNode();
        return node.Parent()->Name() + (glm::length(node.LocalPosition()) < kNear ? "" : " (moving)");
    }
    std::vector<std::string> Queue() const {
        std::vector<std::string> names;
        // Lists the waiting pages from the one next in line to the rearmost; node names are the
        // papers' indices, so three fresh papers give "1", "2".
        for (const auto& page : picker->m_pageQueue) {
            names.push_back(page->GetNode().Name());
        }
        return names;
    }
    // The point lies clear of the show point and the seats: a tap need not hit a page to send the
    // front one back.
    void TapAway() { Tap({3, 0, -3}); }

    std::unique_ptr<ContentFolder> content;
    std::unique_ptr<EventLog> log;
    HierarchyCtrl* hierarchy = nullptr;
    BookAniCtrl* book = nullptr;
    Node* pageNode = nullptr;
    QueuePageCtrl* picker = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(QueuePageCtrlTest, PapersFillTheShowPointAndTheSeatsInOrder) {
    Open({Paper("red"), Paper("green", true), Paper("nonesuch")});
    // The opening publishes PageColorEvent=True although red has isSelect 0. The preview test
    // shows the same paper giving False when it returns to the front.
    EXPECT_EQ(log->Texts(), (Texts{"PageColorEvent=True", "NextBtnStates=True"}));
    EXPECT_EQ(Where(Page("0")), "Show");
    EXPECT_EQ(Where(Page("1")), "Seat0");
    EXPECT_EQ(Where(Page("2")), "Seat1");
    EXPECT_EQ(Page("1")->SeatIndex, 0);
    EXPECT_EQ(Page("2")->SeatIndex, 1);
    EXPECT_EQ(Page("1")->CurColor, Color(0, 1, 0, 1));
    EXPECT_TRUE(Page("1")->IsLock());
    EXPECT_EQ(Page("2")->CurColor, Color(1, 0, 0, 1)) << "an unknown material falls back to the first";
    EXPECT_EQ(Queue(), (Texts{"1", "2"}));
}

TEST_F(QueuePageCtrlTest, OnlyAsManyPagesAsThereAreMaterialsAndSeats) {
    // The two seats are the limit here, below the three papers and five materials. The front page
    // counts towards it, so pages 0 and 1 are made and one of them waits.
    Open({Paper("red"), Paper("green"), Paper("blue")}, 2);
    EXPECT_FALSE(Page("2"));
    EXPECT_EQ(Queue(), Texts{"1"});
}

TEST_F(QueuePageCtrlTest, ATapSendsTheFrontPageToTheBack) {
    Open({Paper("red"), Paper("green", true, 1), Paper("blue")});
    log->entries.clear();
    TapAway();
    // False for NextBtnStates comes from green being locked, True for PageColorEvent from its
    // isSelect of 1.
    EXPECT_EQ(log->Texts(), (Texts{"ShowPreviewEvent=True", "NextBtnStates=False", "PageColorEvent=True"}))
        << "the new front page's lock and colour are known as soon as it starts to move";
    QueuePageItem* a = Page("0");
    // The front page leaves the show point within the tap itself and hangs directly under the
    // picker while it moves away.
    EXPECT_EQ(a->GetNode().Parent(), &picker->GetNode());
    // The waits follow the move's stages: by 0.3 s the new front page has arrived and the old one
    // is hidden, by 0.4 s the old one is growing in the last seat, and by 0.75 s it has full size.
    // Changed durations in the picker need new waits here.
    Run(0.3);
    EXPECT_EQ(Where(Page("1")), "Show");
    EXPECT_EQ(Page("2")->GetNode().Parent()->Name(), "Seat0") << "the next page moves up at once";
    EXPECT_FALSE(a->GetNode().ActiveSelf()) << "the old front page is parked";
    Run(0.1);
    EXPECT_TRUE(a->GetNode().ActiveSelf());
    EXPECT_EQ(a->GetNode().Parent()->Name(), "Seat1");
    EXPECT_LT(a->GetNode().LocalScale().x, 0.5f) << "it grows from nothing";
    Run(0.35);
    EXPECT_NEAR(a->GetNode().LocalScale().x, 1, kNear);
    EXPECT_EQ(Queue(), (Texts{"2", "0"}));
    // The move ends by reporting the colour of the page now in front, here green.
    EXPECT_EQ(log->Texts().back(), "RevokePageColor=" + Value(Vector4(0, 1, 0, 1)).ToString());
    EXPECT_FALSE(picker->m_isCtrl);
}

TEST_F(QueuePageCtrlTest, APreviewBringsTheRearmostPageBackToTheFront) {
    Open({Paper("red"), Paper("green"), Paper("blue")});
    TapAway();
    Run(1);
    ASSERT_EQ(Queue(), (Texts{"2", "0"}));
    log->entries.clear();

    // A preview is the tap in reverse. From front 1 and queue 2, 0 it brings 0 to the front,
    // shifts 2 from Seat0 to Seat1 and puts 1 into the freed Seat0, which leaves queue 1, 2.
    Oru::CrossCtxEvtManager::PubEvt(QueuePageCtrl::kClickPreviewEvent, Value());
    EXPECT_EQ(Page("0")->GetNode().Parent()->Name(), "Show") << "the rearmost page jumps to the front";
    EXPECT_EQ(log->Texts(), (Texts{"NextBtnStates=True", "PageColorEvent=False"}));
    Step();
    EXPECT_EQ(Page("2")->GetNode().Parent()->Name(), "Seat1");
    EXPECT_EQ(Page("1")->GetNode().Parent()->Name(), "Show") << "the old front page waits its turn";
    Run(0.1);
    EXPECT_EQ(Page("1")->GetNode().Parent()->Name(), "Seat0");
    // Both kinds of request arrive while the pages still move. Had either been kept for later, the
    // final queue would differ from 1, 2.
    Oru::CrossCtxEvtManager::PubEvt(QueuePageCtrl::kClickPreviewEvent, Value());
    TapAway();
    EXPECT_EQ(Page("0")->GetNode().Parent()->Name(), "Show") << "requests during a move are dropped";
    Run(0.4);
    EXPECT_EQ(Queue(), (Texts{"1", "2"}));
    EXPECT_EQ(Where(Page("0")), "Show");
    EXPECT_EQ(log->Names().back(), "RevokePageColor");
}

TEST_F(QueuePageCtrlTest, ColourAndUndoActOnTheFrontPage) {
    Open({Paper("red"), Paper("green")});
    Oru::CrossCtxEvtManager::PubEvt(QueuePageCtrl::kPageColorShow, Value(Vector4(0.2f, 0.4f, 0.6f, 1)));
    EXPECT_EQ(Page("0")->CurColor, Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_FALSE(Page("0")->IsSelfColor());
    // Colouring must touch the page's own material, because matList entries are shared with
    // whatever else uses them.
    EXPECT_EQ(picker->matList[0]->color(), Color(1, 0, 0, 1)) << "the shared material keeps its colour";
    log->entries.clear();
    Oru::CrossCtxEvtManager::PubEvt(QueuePageCtrl::kRevokeBtnEvent, Value());
    EXPECT_EQ(Page("0")->CurColor, Color(1, 0, 0, 1));
    EXPECT_TRUE(Page("0")->IsSelfColor());
    EXPECT_EQ(log->Names(), Texts{"RevokeBtnReset"});
}

TEST_F(QueuePageCtrlTest, FinishCommitsTheFrontPageAsTheBooksPage) {
    Open({Paper("red"), Paper("green"), Paper("blue")});
    // Fetched before the finish and kept as a pointer, since the page is moved out of the picker
    // and its component disabled by the event.
    QueuePageItem* chosen = Page("0");
    Oru::CrossCtxEvtManager::PubEvt(QueuePageCtrl::kFinishStepEvent, Value());
    EXPECT_FALSE(picker->GetNode().ActiveSelf());
    EXPECT_FALSE(Page("1"));  // inactive pages are not found by name
    EXPECT_FALSE(chosen->Enabled());
    EXPECT_EQ(chosen->GetNode().Parent(), pageNode);
    // The hierarchy receives the mesh node rather than the page's root, while the book receives
    // the hole nodes beneath that mesh.
    EXPECT_EQ(hierarchy->page.Get(), chosen->GetNode().FindChild("page_mesh"));
    ASSERT_EQ(book->holeTranList.size(), 2u);
    EXPECT_EQ(book->holeTranList[0].Get(), chosen->GetNode().FindChild("page_mesh/hole_1"));
    // The page is reparented at once but slides to its new parent's origin over time, and does so
    // although its component is disabled.
    Run(0.55);
    EXPECT_NEAR(glm::length(chosen->GetNode().LocalPosition()), 0, kNear);

    log->entries.clear();
    Oru::CrossCtxEvtManager::PubEvt(QueuePageCtrl::kRevokeBtnEvent, Value());
    EXPECT_TRUE(log->entries.empty()) << "an inactive picker ignores undo";
}

// With an empty queue there is no page to swap in, so neither request may publish an event or
// leave m_isCtrl set.
TEST_F(QueuePageCtrlTest, ASinglePageIgnoresTapsAndPreviews) {
    Open({Paper("red")});
    log->entries.clear();
    TapAway();
    Oru::CrossCtxEvtManager::PubEvt(QueuePageCtrl::kClickPreviewEvent, Value());
    Run(1);
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(Where(Page("0")), "Show");
    EXPECT_FALSE(picker->m_isCtrl);
}

}  // namespace
}  // namespace BookTest
