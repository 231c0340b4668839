/*
 * Exercises the book's whole sequence of opening, moving aside, page choice, putting back and
 * closing, against a scene assembled in code. SetUp publishes small clips, builds a step machine,
 * a picker and a landing node, then the book that links them. Tests call the book's methods or
 * publish its events, advance time with Run or Step, and compare poses and the NextStep events
 * recorded in nextSteps. The durations set in MakeBook fix the moments the tests sample, so
 * changing one means rechecking the Run values.
 */
#include "core/scene/AniWrapper.h"
#include "data/saves/SaveCtrl.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "level/BookFixture.h"
#include "level/ContentFolder.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/PendantCtrl.h"
#include "level/book/QueuePageCtrl.h"
#include "level/book/TearControl.h"
#include "level/steps/BaseStep.h"
#include "level/steps/StepManager.h"

namespace BookTest {
namespace {

// Tolerance for poses reached by tweens, in scene units or degrees.
constexpr float kNear = 1e-3f;
constexpr float kClip = 0.2f;  ///< every state but the idle one lasts this long

const char* kStates[] = {"open_button", "open_book", "open_loop", "close_loop", "close_book", "close_button"};

// A page whose two holes hang below the mesh node; the "@" entries refer to nodes by their path
// inside the template. The order of the hole list matters, as a test expects hole_2 second.
const char* kPageTemplate = R"({"name": "paper_page",
    "components": [{"type": "QueuePageItem", "meshRenderer": "@page_mesh:MeshRenderer",
                    "holeTranList": ["@page_mesh/hole_1", "@page_mesh/hole_2"]}],
    "children": [{"name": "page_mesh", "components": [{"type": "MeshFilter", "mesh": "builtin:quad"},
                                                      {"type": "MeshRenderer"}],
                  "children": [{"name": "hole_1"}, {"name": "hole_2"}]}]})";

// The children all start inactive, so one found active in a test must have been switched on by the
// code under test.
const char* kPendantTemplate = R"({"name": "pendant",
    "components": [{"type": "PendantCtrl", "pendantList": ["@bell", "@star"], "ropeSolver": "@solver"}],
    "children": [{"name": "bell", "active": false}, {"name": "star", "active": false},
                 {"name": "solver", "active": false}]})";

/// A book built as the level's template builds it, with short clips, a
/// picker to the right and a step machine of two one-step groups.
class BookAniCtrlTest : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        content = std::make_unique<ContentFolder>();
        // Clips must be written and published before MakeBook, which loads the controller from
        // them.
        WriteClips();
        // The only effect the content holds; the pendant test looks for a node of this name to
        // tell that it was played.
        content->AddText("FX", "emoji_happy.json", R"({"name": "emoji_happy"})");
        content->Publish();
        Oru::CrossCtxEvtManager::AddNoArgEvtListener(BookAniCtrl::kNextStep, m_nextStep);

        Node* steps = Node::Create("Steps");
        stepManager = steps->AddComponent<Oru::StepManager>();
        // Two groups make a skipped one visible: NextStep recorded at index 0 means the picker's
        // group is current, at index 1 that it was passed over.
        for (int i = 0; i < 2; ++i) {
            auto group = std::make_shared<Oru::StepInfoList>();
            group->baseHandleList.emplace_back(Node::Create("step", steps)->AddComponent<Oru::BaseStep>());
            stepManager->stepList.push_back(group);
        }
        Node* layering = Node::Create("Hierarchy");
        hierarchy = layering->AddComponent<HierarchyCtrl>();
        Node* pickerNode = Node::Create("Picker");
        pickerNode->SetPosition({2, 0.05f, 0.5f});
        pickerNode->SetActive(false);
        picker = pickerNode->AddComponent<QueuePageCtrl>();
        picker->pageTemplate = Template::Parse("templates/paper_page.json", kPageTemplate);
        picker->hierarchyCtrl = hierarchy;
        putPage = Node::Create("PutPage");
        putPage->SetPosition({0, 0.004f, 0});
        MakeBook();
        Step();
    }
    void TearDown() override {
        // The action captures this, so leaving it registered would call into a destroyed fixture
        // during a later test.
        Oru::CrossCtxEvtManager::RemoveNoArgEvtListener(BookAniCtrl::kNextStep, m_nextStep);
        BookFixture::TearDown();
        content.reset();
    }
    void WriteClips() {
        // The idle state opens the list without a comma and the others add theirs in front, which
        // keeps the JSON valid. Idle alone loops, and the first test expects the animator to start
        // in it.
        std::string states = R"({"name": "open_idle", "clip": "clips/open_idle.json", "loop": true})";
        content->AddText("clips", "open_idle.json", Hold("open_idle", 1));
        for (const char* state : kStates) {
            content->AddText("clips", std::string(state) + ".json", Hold(state, kClip));
            states += std::string(R"(, {"name": ")") + state + R"(", "clip": "clips/)" + state + R"(.json"})";
        }
        content->AddText("clips", "book.controller.json", R"({"states": [)" + states + "]}");
    }
    // A clip that moves nothing: one key holds the strap in place, and the given length alone
    // decides how long the state lasts. MakeBook has to supply the "strap" child it is bound to.
    static std::string Hold(const std::string& name, float length) {
        return R"({"name": ")" + name + R"(", "length": )" + std::to_string(length) +
               R"(, "tracks": [{"path": "strap", "property": "position", "keys": [[0, 0, 0, 0]]}]})";
    }
    // Builds the book inactive and wires every reference first, so that components coming alive
    // with the root find their fields filled.
    void MakeBook() {
        Node* root = Node::Create("Book");
        root->SetActive(false);
        Node* model = Node::Create("book", root);
        Node::Create("strap", model);
        auto* animator = model->AddComponent<Animator>();
        animator->controller = Resources::Load<AnimatorController>("clips/book.controller.json");
        // Starts disabled so that the opening test can see OpenBookPlay switch it on.
        animator->SetEnabled(false);
        auto* wrapper = model->AddComponent<AniWrapper>();
        Node* page = Node::Create("Page", model);
        // This height and the 10 degree turn are the pose a finished page must return to in the
        // put-back test.
        page->SetLocalPosition({0, 0.15f, 0});
        page->SetLocalEulerAngles({0, 10, 0});
        Node* mesh = Node::Create("page_mesh", page);
        mesh->SetLocalPosition({0, 0.001f, 0});
        mesh->AddComponent<MeshFilter>()->sharedMesh = FlatSquare(2);
        auto* tear = mesh->AddComponent<TearControl>();
        // Shorter than putDownTime, so the fold is over while the move aside is still being timed.
        tear->turnTime = 0.3f;
        Node* pendantPoint = Node::Create("pendant_point", model);
        pendantPoint->SetLocalPosition({0, 0, 0.7f});
        Node* flower = Node::Create("cover_flower", model);
        Node* star = Node::Create("cover_star", model);

        book = root->AddComponent<BookAniCtrl>();
        book->animator = animator;
        book->aniWrapper = wrapper;
        book->pageTran = page;
        book->tearControl = tear;
        book->putPageNode = putPage;
        // The book reaches x 3 after 0.4 s, but NextStep waits for putDownTime at 0.5 s; tests
        // look in between, at 0.45 s, and afterwards, at 0.55 s.
        book->moveTime = 0.4f;
        book->moveDis = 3;
        book->putDownTime = 0.5f;
        book->putBackTime = 0.3f;
        book->needUpTme = 0.2f;
        book->needUpY = 0.3f;
        book->rotModulus = 2;
        book->pendantObj = Template::Parse("templates/pendant.json", kPendantTemplate);
        book->pendantNode = pendantPoint;
        book->bookCollider = root->AddComponent<BoxCollider>();
        book->bookCollider->SetEnabled(false);
        book->coverPendantList = {flower, star};
        book->queuePageCtrl = picker;
        book->stepManager = stepManager;
        // The link goes both ways, and both halves must be set before the root is activated.
        picker->bookAniCtrl = book;
        root->SetActive(true);
    }
    // Dragging turns the model node carrying the AniWrapper, not the book's root, which only
    // moves.
    Node& Turned() const { return book->aniWrapper->GetNode(); }

    std::unique_ptr<ContentFolder> content;
    Oru::StepManager* stepManager = nullptr;
    HierarchyCtrl* hierarchy = nullptr;
    QueuePageCtrl* picker = nullptr;
    Node* putPage = nullptr;
    BookAniCtrl* book = nullptr;
    std::vector<int> nextSteps;  ///< the step machine's group index at each "NextStep"

private:
    // Kept as a member because the same action is needed again to unregister it. It reads the
    // group index at the moment of the event, not when the test looks.
    Action m_nextStep{nullptr, "count NextStep", [this] { nextSteps.push_back(stepManager->StepIndex()); }};
};

TEST_F(BookAniCtrlTest, OpeningPlaysItsThreeStatesThenEndsTheStep) {
    EXPECT_EQ(book->animator->CurrentState().name, "open_idle");
    EXPECT_EQ(book->m_initParent.Get(), &Turned());
    book->OpenBookPlay();
    EXPECT_TRUE(book->animator->Enabled());
    // One clip length ends only the first of three 0.2 s states, so no step may have finished yet;
    // the next second covers the other 0.4 s.
    Run(kClip);
    EXPECT_TRUE(nextSteps.empty());
    Run(1);
    EXPECT_EQ(book->animator->CurrentState().name, "open_loop");
    EXPECT_EQ(nextSteps.size(), 1u);
}

TEST_F(BookAniCtrlTest, BelowPaperChoiceTheTornPageMakesWayForTheDefaultPage) {
    // Level 2 is below the selection level of 5, so no paper is chosen and the book supplies a
    // default page itself.
    SaveCtrl::Instance().curLevel = 2;
    SaveCtrl::Instance().selectPageLevel = 5;
    Node& torn = book->tearControl->GetNode();
    book->MoveOutBook();
    // Checked before any frame has run: the page changes parent inside the call itself.
    EXPECT_EQ(book->pageTran->Parent(), putPage);
    Run(0.45);
    EXPECT_NEAR(book->GetNode().Position().x, 3, kNear);
    EXPECT_TRUE(nextSteps.empty());
    Run(0.1);
    ASSERT_EQ(nextSteps, std::vector<int>{1}) << "one NextStep, after the picker's group was skipped";
    EXPECT_FALSE(torn.ActiveSelf());
    // The torn mesh is back at its starting offset from MakeBook, although the fold moved it.
    EXPECT_NEAR(glm::distance(torn.LocalPosition(), Vector3(0, 0.001f, 0)), 0, kNear);
    ASSERT_EQ(book->holeTranList.size(), 2u);
    // From a hole, one parent up is the mesh and two up is the page root.
    Node* page = book->holeTranList[0]->Parent()->Parent();
    EXPECT_EQ(page->Parent(), putPage);
    EXPECT_EQ(page->LocalPosition(), Vector3(0.0f));
    // The default page is not on offer in the picker, so its item component has to be off.
    EXPECT_FALSE(page->GetComponent<QueuePageItem>()->Enabled());
    EXPECT_EQ(book->holeTranList[1]->Name(), "hole_2");
    EXPECT_EQ(hierarchy->page.Get(), page->FindChild("page_mesh"));
}

TEST_F(BookAniCtrlTest, WithPaperChoiceTheTornPageGoesToThePicker) {
    // Equal levels already count as having the choice.
    SaveCtrl::Instance().curLevel = 5;
    SaveCtrl::Instance().selectPageLevel = 5;
    Node& torn = book->tearControl->GetNode();
    book->MoveOutBook();
    // Past the 0.3 s fold but short of the 0.5 s put-down time.
    Run(0.35);
    EXPECT_FALSE(torn.ActiveSelf()) << "the fold is over first";
    EXPECT_TRUE(nextSteps.empty());
    Run(0.2);
    EXPECT_EQ(nextSteps, std::vector<int>{0});
    // The holes are filled from the default page, which this path does not create.
    EXPECT_TRUE(book->holeTranList.empty());
}

TEST_F(BookAniCtrlTest, TheFinishedPageGoesBackAndTheBookCloses) {
    SaveCtrl::Instance().curLevel = 5;
    SaveCtrl::Instance().selectPageLevel = 5;
    book->animator->SetEnabled(true);  // the book was opened
    book->MoveOutBook();
    Run(0.6);
    // Stands in for the player's choice: a page from the picker's template, of which the book
    // receives the mesh node.
    Node* chosen = picker->pageTemplate->Instantiate(putPage)->FindChild("page_mesh");
    // An uneven scale lets the end of the test show that changing parents kept the page's world
    // size.
    chosen->SetLocalScale(Vector3(0.45f));
    book->pageTran = chosen;
    // Moving out already recorded one NextStep; clearing leaves only those from putting back.
    nextSteps.clear();
    book->PutBackBook();
    // Lift of 0.2 s, return of 0.4 s and a little slack; by then the book is home and the page
    // belongs to the model again.
    Run(0.2 + 0.4 + 0.05);
    EXPECT_NEAR(glm::length(book->GetNode().Position()), 0, kNear);
    EXPECT_EQ(chosen->Parent(), &Turned());
    // Covers the 0.3 s in which the page settles into its old pose; total time is 0.95 s against
    // 0.9 s needed.
    Run(0.3);
    EXPECT_NEAR(glm::distance(chosen->LocalPosition(), Vector3(0, 0.15f, 0)), 0, kNear);
    EXPECT_NEAR(chosen->LocalEulerAngles().y, 10, kNear);
    EXPECT_NEAR(chosen->LossyScale().x, 0.45f, kNear);
    EXPECT_EQ(book->animator->CurrentState().name, "close_loop");
    EXPECT_TRUE(nextSteps.empty());
    // Long enough for the three closing states, 0.6 s together, after which exactly one NextStep
    // is due.
    Run(1);
    EXPECT_EQ(nextSteps.size(), 1u);
}

TEST_F(BookAniCtrlTest, ADragTurnsTheBookAndAResetTurnsItBack) {
    book->isRot = true;
    // The pointer is placed before the press so that the drag starts with no leftover movement.
    Send(Kind::MouseMove, {300, 600});
    Send(Kind::MouseDown, {300, 600});
    Step();
    Send(Kind::MouseMove, {310, 600});
    Step();
    // 10 pixels to the right times rotModulus 2 gives -20 degrees, which reads back as 340.
    EXPECT_NEAR(book->m_curRotVal, -20, kNear);
    EXPECT_NEAR(Turned().LocalEulerAngles().z, 340, kNear);

    book->BookResetPos();
    EXPECT_FALSE(book->isRot);
    // The button is still down. If these 30 pixels counted, the angle would go 60 degrees further
    // away instead of back towards 360.
    Send(Kind::MouseMove, {340, 600});
    Run(0.25);
    float halfway = Turned().LocalEulerAngles().z;
    EXPECT_GT(halfway, 340) << "the drag no longer turns it";
    Run(0.3);
    float z = Turned().LocalEulerAngles().z;
    // An angle near zero can read as just under 360, so the shorter way round is measured.
    EXPECT_NEAR(std::min(z, 360 - z), 0, kNear);
    Send(Kind::MouseUp, {340, 600});
}

TEST_F(BookAniCtrlTest, ANewPendantReplacesTheOldOneWithItsSolver) {
    Oru::CrossCtxEvtManager::PubEvt(BookAniCtrl::kSetPendantShow, std::string("bell"));
    EXPECT_TRUE(book->bookCollider->Enabled());
    // Held by Ref, which turns false once its node is destroyed; the checks after the second event
    // rely on that.
    Ref<Node> first = book->PendantCtrlObj();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->FindChild("bell")->ActiveSelf());
    EXPECT_FALSE(first->FindChild("star")->ActiveSelf());
    Step();
    Ref<Node> solver = first->GetComponent<PendantCtrl>()->ropeSolver;
    // Outside the pendant's hierarchy the solver would not be destroyed along with it, so
    // replacing the pendant must remove it separately.
    EXPECT_EQ(solver->Parent(), nullptr) << "the solver lives at the scene root";
    EXPECT_TRUE(solver->ActiveSelf());
    EXPECT_TRUE(FindNode("emoji_happy")) << "the one effect that exists is played";

    Oru::CrossCtxEvtManager::PubEvt(BookAniCtrl::kSetPendantShow, std::string());
    Ref<Node> second = book->PendantCtrlObj();
    // A frame passes before the checks so that the destruction of the old nodes has taken effect.
    Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(solver);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Parent(), book->pendantNode.Get());
    EXPECT_FALSE(second->FindChild("bell")->ActiveSelf());
    EXPECT_FALSE(second->GetComponent<PendantCtrl>()->ropeSolver->ActiveSelf());
}

TEST_F(BookAniCtrlTest, HolesAndCoversFollowTheirEvents) {
    Node* hole = Node::Create("hole");
    Node* other = Node::Create("other");
    Oru::CrossCtxEvtManager::PubEvt(BookAniCtrl::kHoleTriggerEvent, Value(hole));
    // An exit event for a node that never entered must leave the list alone.
    Oru::CrossCtxEvtManager::PubEvt(BookAniCtrl::kHoleExitEvent, Value(other));
    EXPECT_EQ(book->holeTranList, std::vector<Ref<Node>>{Ref<Node>(hole)});
    Oru::CrossCtxEvtManager::PubEvt(BookAniCtrl::kHoleExitEvent, Value(hole));
    EXPECT_TRUE(book->holeTranList.empty());

    Oru::CrossCtxEvtManager::PubEvt(BookAniCtrl::kSelectCoverShow, std::string("cover_star"));
    EXPECT_FALSE(book->coverPendantList[0]->ActiveSelf());
    EXPECT_TRUE(book->coverPendantList[1]->ActiveSelf());
    // Covers are matched by node name, so a name that fits none hides them all.
    Oru::CrossCtxEvtManager::PubEvt(BookAniCtrl::kSelectCoverShow, std::string("cover_none"));
    EXPECT_FALSE(book->coverPendantList[1]->ActiveSelf());
}

TEST_F(BookAniCtrlTest, ADestroyedBookLeavesNoTweenOrListenerBehind) {
    book->MoveOutBook();
    // One frame starts the tweens, so the book is destroyed in the middle of its move.
    Step();
    Destroy(&book->GetNode());
    Step();
    // Well beyond the 0.5 s at which the move would have raised NextStep, had a tween survived.
    Run(1);
    EXPECT_TRUE(nextSteps.empty());
    // PubEvt reports false here because the destroyed book was the event's listener and has
    // unregistered.
    EXPECT_FALSE(Oru::CrossCtxEvtManager::PubEvt(BookAniCtrl::kSetPendantShow, std::string("bell")));
}

}  // namespace
}  // namespace BookTest
