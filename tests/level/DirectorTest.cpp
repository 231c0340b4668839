#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "core/scene/AniWrapper.h"
#include "data/saves/SaveCtrl.h"
#include "engine/geometry/RuntimeMeshCombiner.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/content/Primitives.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/QueuePageItem.h"
#include "level/book/SpriteCtrl.h"
#include "level/director/StepLevel01.h"
#include "level/result/ShowCanvas.h"
#include "level/result/ShowSceneCtrl.h"
#include "level/service/LvMgr.h"
#include "level/steps/StepKinds.h"
#include "level/steps/StepManager.h"
#include "support/PackedContent.h"

namespace {

using namespace LevelTest;
using Panel = Oru::EnumCompositePanelType;

/// Stands in for a tool: a component whose node the director switches.
class FakeTool : public Engine::Component {};

/// A book level without its book: the level service, the layering service
/// with a page, stand-ins for the tools, and the director.
class DirectorTest : public LevelFixture {
protected:
    void SetUp() override {
        TestSupport::MountPackedContent();
        LevelFixture::SetUp();
        Engine::Node::Create("Level")->AddComponent<Oru::LvMgr>();
        layers = Engine::Node::Create("Layers")->AddComponent<HierarchyCtrl>();
        // The page hangs below a node with a QueuePageItem, as the guide test reaches the template
        // guides through the page's parent.
        Engine::Node* pageItem = Engine::Node::Create("PaperPage");
        pageItem->AddComponent<QueuePageItem>();
        page = Engine::Node::Create("page_mesh", pageItem);
        layers->page = page;
        // The loop fills all six tool members through pointers to them. Each tool starts switched
        // off, so one that is active later was switched on by the director.
        for (Engine::Ref<Engine::Component>* tool : {&tape, &sticker, &flower, &seal, &title, &printer}) {
            Engine::Node* node = Engine::Node::Create("tool");
            node->SetActive(false);
            *tool = node->AddComponent<FakeTool>();
        }
        Engine::Node* directorNode = Engine::Node::Create("Director");
        // The director stays inactive until its references, and the layering service's link back
        // to it, are set.
        directorNode->SetActive(false);
        director = directorNode->AddComponent<Oru::StepLevel01>();
        director->hierarchyCtrl = layers;
        director->tapeNode = tape;
        director->stickerNode = sticker;
        director->dryFlowerNode = flower;
        director->sealCtrl = seal;
        director->titleNode = title;
        director->printerCtrl = printer;
        director->okFxObj = Engine::Node::Create("OkFx");
        director->okFxObj->SetActive(false);
        layers->stepLevel = director;
        directorNode->SetActive(true);
        Step();
        // Recording begins after the first frame, so anything published during start-up stays out
        // of the lines the tests compare.
        bus.Follow({"setTotalStep", "showCurrentStep", "CompositePanelEvent", "FinishBtnStates",
                    "RevokeBtnStatus", "ShowPreviewEvent", "NextStep", "GetKeyEvent", "ShowTemplateEvent",
                    "tutorial_hide_step", "tutorial_hidestep", "SelectFinalMake", "ShowPendantSelect",
                    "ShowSceneEvent", "HideLevelShow", "setBarShow", "showCurrentProgress", "CutToolEvent"});
    }
    void TearDown() override {
        // The base fixture tears down first, so the content is still mounted while it does.
        LevelFixture::TearDown();
        Engine::Resources::UnmountAll();
    }
    // The ids used below are 1 for the tear, 3 for the composite panel, 5 for the knife, 8 for the
    // presentation and 9 for the pendant choice.
    static void Action(int id) { Oru::CrossCtxEvtManager::PubEvt("EventStep", id); }
    static void Finish() { Oru::CrossCtxEvtManager::PubEvt("FinishStepEvent", Engine::Value()); }
    static void KeyRewardDone() { Oru::CrossCtxEvtManager::PubEvt("GetKeyFinish", Engine::Value()); }
    // The order is tape, sticker, flower, seal, and the expected lists below depend on it. Title
    // and printer are not reported.
    std::vector<bool> ToolsActive() const {
        std::vector<bool> active;
        for (const auto& tool : {tape, sticker, flower, seal}) {
            active.push_back(tool->GetNode().ActiveSelf());
        }
        return active;
    }

    HierarchyCtrl* layers = nullptr;
    Engine::Node* page = nullptr;
    Oru::StepLevel01* director = nullptr;
    Engine::Ref<Engine::Component> tape, sticker, flower, seal, title, printer;
};

// Without a step list there is nothing to count, and no counter to show.
TEST_F(DirectorTest, WithoutAStepListNoTotalIsAnnouncedAndEachTearCounts) {
    for (int level : {3, 6, 9}) {
        SaveCtrl::Instance().curLevel = level;
        bus.Clear();
        Action(1);
        EXPECT_EQ(bus.lines.front(), "cross:setTotalStep 0");
    }
    // Clearing the log does not reset the director's own counter, so the third tear action
    // announces step 3.
    EXPECT_EQ(bus.Count("cross:showCurrentStep 3"), 1);  // one progress step per tear action
    // The index is the id of the latest action, not the number of actions played.
    EXPECT_EQ(director->GetCurIndex(), 1);
}

// The counter must end on the total: the level plays every action of its step
// list but the pick, which the book skips below the level that offers papers.
TEST_F(DirectorTest, WithAStepListTheTotalCountsTheActionsTheLevelPlays) {
    // The step manager sits on an inactive node, so its list can be counted without its steps
    // being played.
    Engine::Node* steps = Engine::Node::Create("Steps");
    steps->SetActive(false);
    director->stepManager = steps->AddComponent<Oru::StepManager>();
    for (int id = 0; id <= 9; ++id) {
        auto group = std::make_shared<Oru::StepInfoList>();
        auto* action = Engine::Node::Create("Action", steps)->AddComponent<Oru::EventStep>();
        action->eventID = id;
        group->baseHandleList.emplace_back(action);
        director->stepManager->stepList.push_back(group);
    }
    SaveCtrl& save = SaveCtrl::Instance();
    save.selectPageLevel = 3;
    save.selectCoverLevel = 6;
    // The total rises from 6 to 7 where the level reaches selectPageLevel, because the pick then
    // counts as well. Reaching selectCoverLevel at 6 leaves it at 7.
    for (auto [level, total] : {std::pair{1, 6}, {3, 7}, {6, 7}}) {
        save.curLevel = level;
        bus.Clear();
        Action(1);
        EXPECT_EQ(bus.lines.front(), "cross:setTotalStep " + std::to_string(total)) << "level " << level;
    }
}

TEST_F(DirectorTest, TheTearPreviewLoopsUntilThePointerGoesDownAndADragTearsThePageOff) {
    // At this ratio 100 pixels of drag advance the tear by one unit, which keeps the sums below
    // simple.
    director->frameRatioPage = 100;
    director->limmitFramePage = 1;
    Action(1);
    // The start values lie at opposite ends of the preview's range of about -1.18 to 0, so each is
    // moved only by values the preview really reaches.
    float lowest = 0, highest = -2;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        lowest = std::min(lowest, director->m_curFramePage);
        highest = std::max(highest, director->m_curFramePage);
    }
    EXPECT_NEAR(lowest, -1.18f, 0.05f);
    EXPECT_NEAR(highest, 0, 0.05f);

    Send(Kind::MouseMove, {100, 100});
    Send(Kind::MouseDown, {100, 100});
    Step();
    // The value is taken after the frame that handles the press, since the preview may have
    // stopped at any point of its loop. Later checks are relative to it.
    const float pressed = director->m_curFramePage;
    Step();
    EXPECT_FLOAT_EQ(director->m_curFramePage, pressed);  // the preview is over
    // Back and forth advance alike: 50 pixels each way is one unit.
    Send(Kind::MouseMove, {150, 100});
    Step();
    Send(Kind::MouseMove, {100, 100});
    Step();
    EXPECT_NEAR(director->m_curFramePage, pressed + 1, 1e-4);
    Send(Kind::MouseUp, {100, 100});
    Run(1);
    EXPECT_NEAR(director->m_curFramePage, pressed + 1, 1e-4);  // a released page stays
    EXPECT_TRUE(director->m_isTearPage);

    bus.Clear();
    // The second press starts a new drag from its own position. Moving 300 pixels adds 3 units to
    // the 1 already made. As the press came between about -1.18 and 0, one unit leaves the tear at
    // 1 or less, while four bring it to 2.8 or more, beyond the limit of 1.
    Send(Kind::MouseDown, {100, 100});
    Step();
    Send(Kind::MouseMove, {400, 100});
    Step();
    EXPECT_NEAR(director->m_curFramePage, pressed + 4, 1e-4);
    EXPECT_FALSE(director->m_isTearPage);
    EXPECT_EQ(bus.Count("cross:tutorial_hidestep 7"), 2);  // listening while dragged, then for good
    EXPECT_EQ(Oru::LvMgr::CurrentSound(), "tear_off");
}

TEST_F(DirectorTest, APointerHeldBeforeTheTearGoesLiveDoesNothingUntilPressedAgain) {
    director->frameRatioPage = 100;
    Send(Kind::MouseMove, {100, 100});
    Send(Kind::MouseDown, {100, 100});
    // This frame uses up the press before the tear goes live, so the director finds a button that
    // is held but not newly pressed.
    Step();
    Action(1);
    Step();
    Send(Kind::MouseMove, {900, 100});
    Step();
    EXPECT_TRUE(director->m_isTearPage);
    // The start point of the drag is still zero, so the 800 pixel move was never measured against
    // anything. Counted as a drag, it would have been 8 units.
    EXPECT_EQ(director->m_beginPage, Engine::Vector3(0.0f));
}

TEST_F(DirectorTest, TheFinishButtonClosesEachActionItsOwnWay) {
    SaveCtrl& save = SaveCtrl::Instance();
    // Level 2 lies below the knife level 3, which is what makes action 5 further down a mere
    // effect.
    save.curLevel = 2;
    save.selectKnifeLevel = 3;

    Action(2);
    // The log is cleared between start and finish, so the exact comparison covers only what the
    // finish publishes.
    bus.Clear();
    Finish();
    EXPECT_EQ(bus.lines, (std::vector<std::string>{"cross:RevokeBtnStatus False", "cross:NextStep",
                                                   "cross:ShowPreviewEvent False"}));
    EXPECT_TRUE(director->okFxObj->ActiveSelf());

    Action(3);
    EXPECT_EQ(bus.Count("cross:CompositePanelEvent True"), 1);
    EXPECT_EQ(bus.Count("cross:FinishBtnStates True"), 1);
    // Choosing the sticker switches a tool on, so that the check after the reward can show the
    // finish switching it off again.
    Oru::CrossCtxEvtManager::PubEvt("SelectCompositePanel", Panel::kSticker);
    bus.Clear();
    Finish();
    // The finish only asks for the key reward here. Closing the panel and moving on wait for
    // "GetKeyFinish"; if they came at once, the level would run on beneath the reward.
    EXPECT_EQ(bus.lines, (std::vector<std::string>{"cross:GetKeyEvent null"}));
    KeyRewardDone();
    EXPECT_EQ(ToolsActive(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(bus.lines,
              (std::vector<std::string>{"cross:GetKeyEvent null", "cross:CompositePanelEvent False",
                                        "cross:RevokeBtnStatus False", "cross:NextStep"}));

    Action(5);  // below the knife choice: only the effect
    bus.Clear();
    Finish();
    EXPECT_TRUE(bus.lines.empty());

    Action(42);  // not a book action: stored, and the finish moves on
    EXPECT_EQ(director->GetCurIndex(), 42);
    Finish();
    EXPECT_EQ(bus.lines, (std::vector<std::string>{"cross:NextStep"}));
}

TEST_F(DirectorTest, TheCompositePanelSwitchesOneToolAtATime) {
    // The cases run in sequence on one director, so each also checks that the tool of the case
    // before is switched off. The last two choices have no tool among the four and leave them all
    // off.
    const std::vector<std::pair<Panel, std::vector<bool>>> cases = {
        {Panel::kSideType, {true, false, false, false}}, {Panel::kSticker, {false, true, false, false}},
        {Panel::kFlower, {false, false, true, false}},   {Panel::kSeal, {false, false, false, true}},
        {Panel::kCut, {false, false, false, false}},     {Panel::kNull, {false, false, false, false}},
    };
    for (const auto& [choice, active] : cases) {
        Oru::CrossCtxEvtManager::PubEvt("SelectCompositePanel", choice);
        EXPECT_EQ(ToolsActive(), active) << static_cast<int>(choice);
    }
    TestSupport::ExpectFaults faults;
    // A text in place of the panel type makes the publication throw instead of being ignored.
    EXPECT_ANY_THROW(Oru::CrossCtxEvtManager::PubEvt("SelectCompositePanel", "sticker"));
}

TEST_F(DirectorTest, PrintedLabelsAreNumberedAndOnlyTheNewestShowsItsHandle) {
    // In the template "@Picture:MeshRenderer" refers to a component on the child named Picture,
    // and "@Change" to a child node itself. That child is the handle checked below.
    director->printerItemTemplate = Engine::Template::Parse("label.json", R"({
        "name": "label",
        "components": [{"type": "SpriteCtrl", "stickerType": 5, "meshRenderer": "@Picture:MeshRenderer",
                        "change": "@Change"}],
        "children": [{"name": "Picture", "components": [{"type": "MeshRenderer",
                                                         "materials": ["materials/paper.mat"]}]},
                     {"name": "Change"}]})");
    for (int i = 0; i < 3; ++i) {
        // The event carries only the picture's name, so the texture has to be stored under that
        // name first.
        SaveCtrl::Instance().AddPrinterTexture("Printer" + std::to_string(i),
                                               std::make_shared<Engine::Texture>(4, 4));
        auto info = std::make_shared<TexTureInfo>();
        info->commonTex = "Printer" + std::to_string(i);
        Oru::CrossCtxEvtManager::PubEvt("CreatePrinterEvent", Engine::Value(info));
    }
    ASSERT_EQ(layers->titleList.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SpriteCtrl* label = layers->titleList[i].Get();
        EXPECT_EQ(label->GetNode().Name(), "Printer" + std::to_string(i));
        // Each new label takes the handle away from the one before, so of the three only the last,
        // with i equal to 2, still shows it.
        EXPECT_EQ(label->change->ActiveSelf(), i == 2);
        // The template calls this node Picture, so the new name is given when the label is made.
        EXPECT_EQ(label->meshRenderer->GetNode().Name(), "drag_rot_zoom");
        // The queues run 3005, 3006, 3007. A higher queue draws later, so a newer label covers an
        // older one.
        EXPECT_EQ(label->meshRenderer->material()->RenderQueue(), 3005 + i);
    }
    Step();  // their first frame shows the printed pictures
}

TEST_F(DirectorTest, TemplateGuidesShowTheNamedOnesAndHideTheRest) {
    auto* pageItem = page->Parent()->GetComponent<QueuePageItem>();
    // There are four guides for two names: the first two guides are used in list order, and the
    // rest must be switched off.
    for (int i = 0; i < 4; ++i) {
        Engine::Node* guide = Engine::Node::Create("guide", page);
        auto* renderer = guide->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(Engine::Resources::Load<Engine::Material>("materials/paper.mat"));
        pageItem->templateMeshRendererList.emplace_back(renderer);
    }
    auto info = std::make_shared<Oru::TemplateInfo>();
    info->nameList = {"heart", "star"};
    info->direction = "Textures";
    {
        // The inner block limits the tolerated faults to this one publication.
        TestSupport::ExpectFaults missing;  // the guide pictures are not in this content
        Oru::CrossCtxEvtManager::PubEvt("ShowTemplateEvent", Engine::Value(info));
    }
    std::vector<bool> shown;
    for (const auto& guide : pageItem->templateMeshRendererList) {
        shown.push_back(guide->GetNode().ActiveSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false}));
    // An info without names hides the guides that were showing.
    Oru::CrossCtxEvtManager::PubEvt("ShowTemplateEvent",
                                    Engine::Value(std::make_shared<Oru::TemplateInfo>()));
    EXPECT_FALSE(pageItem->templateMeshRendererList[0]->GetNode().ActiveSelf());
}

/// The knife step with a real merged page: a quad page under the layering
/// service, the combiner and its copy, and the two cut materials.
class KnifeStepTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        page->AddComponent<Engine::MeshFilter>()->sharedMesh = Engine::Primitives::Plane();
        page->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(
            Engine::Resources::Load<Engine::Material>("materials/paper.mat"));
        Engine::Node* combined = Engine::Node::Create("Combined");
        combined->AddComponent<Engine::RuntimeMeshCombiner>()->originals =
            Engine::RuntimeMeshCombiner::Originals::DisableRenderers;
        combined->SetActive(false);
        Engine::Node* strip = Engine::Node::Create("Strip");
        strip->SetActive(false);
        director->runTimeMeshCombiner = combined;
        director->runTimeMeshCombinerOut = strip;
        // Each mask gets a material of its own, because the page and the strip hold different
        // values under the same property names. With one shared material, the bounds of a strip
        // would overwrite those of the page.
        for (Engine::Ref<Engine::MeshRenderer>* mask :
             {&director->runTimeMeshRender, &director->runTimeMeshRenderOut}) {
            Engine::Node* node = Engine::Node::Create("CutMask");
            auto* renderer = node->AddComponent<Engine::MeshRenderer>();
            renderer->SetSharedMaterial(std::make_shared<Engine::Material>(
                Engine::Resources::Load<Engine::Shader>("shaders/page-cut.shader")));
            // The masks are not drawn. They hold the cut values, which Cut reads back.
            renderer->SetEnabled(false);
            *mask = renderer;
        }
        Engine::Node* line = Engine::Node::Create("CutLine");
        director->runTimeCutLine = line->AddComponent<Engine::MeshRenderer>();
        director->runTimeCutLine->SetSharedMaterial(
            Engine::Resources::Load<Engine::Material>("materials/paper.mat"));
        director->slicerNode = Engine::Node::Create("Knife");
        director->slicerNode->SetActive(false);
        // The tests begin with the knife already out: the action starts here and the frames that
        // follow let its opening finish.
        Action(5);
        Run(1.1);
    }
    float Cut(const Engine::Ref<Engine::MeshRenderer>& mask, const char* property) const {
        return mask->material()->GetFloat(property);
    }
};

TEST_F(KnifeStepTest, EachCutWritesItsLinesAndTheStripBoundsInTheFixedOrder) {
    EXPECT_TRUE(director->slicerNode->ActiveSelf());
    EXPECT_EQ(bus.Count("cross:setBarShow "), 1);
    EXPECT_EQ(bus.Count("cross:ShowTemplateEvent record"), 1);
    const auto& out = director->runTimeMeshRenderOut;
    // The strip slides away from this position with each cut and has to be back here for the next
    // one.
    const Engine::Vector3 home = director->runTimeMeshCombinerOut->LocalPosition();

    director->KnifeCutMesh();  // left
    EXPECT_FLOAT_EQ(Cut(out, "_CutRight"), 0.7f);
    EXPECT_FLOAT_EQ(Cut(out, "_CutLeft"), 0);
    EXPECT_FLOAT_EQ(Cut(out, "_CutTop"), 0);
    EXPECT_FLOAT_EQ(Cut(out, "_CutBottom"), 1);
    EXPECT_FLOAT_EQ(Cut(out, "_LeftSoftness"), 0);
    EXPECT_FLOAT_EQ(Cut(out, "_RightSoftness"), 1);
    EXPECT_FLOAT_EQ(Cut(out, "_BottomSoftness"), 1);
    Run(0.5);
    // Halfway through the slide the tolerance admits offsets from -1.6 to -0.4, which pins down
    // the direction but not the easing.
    EXPECT_NEAR(director->runTimeMeshCombinerOut->LocalPosition().x, home.x - 1, 0.6);  // sliding towards -x
    Run(0.6);
    EXPECT_FALSE(director->runTimeMeshCombinerOut->ActiveSelf());
    // After 1.1 seconds in all the slide is over, and the one strip object is hidden and put back
    // for reuse.
    EXPECT_EQ(director->runTimeMeshCombinerOut->LocalPosition(), home);

    director->KnifeCutMesh();  // top
    EXPECT_FLOAT_EQ(Cut(out, "_CutTop"), 0.3f);
    // The strip's cut bounds are set afresh for each cut: _CutRight goes back from 0.7 to 1. The
    // line of the earlier cut lives on in _RightSoftness, which drops from 1 to 0.7.
    EXPECT_FLOAT_EQ(Cut(out, "_CutRight"), 1);
    EXPECT_FLOAT_EQ(Cut(out, "_RightSoftness"), 0.7f);
    Run(1.1);
    director->KnifeCutMesh();  // right
    Run(1.1);
    director->KnifeCutMesh();  // bottom: the cut line goes as it starts
    EXPECT_FALSE(director->runTimeCutLine->GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(Cut(out, "_CutBottom"), 0.7f);
    EXPECT_FLOAT_EQ(Cut(out, "_RightSoftness"), 0.7f);
    EXPECT_FLOAT_EQ(Cut(out, "_LeftSoftness"), 0.3f);

    const auto& in = director->runTimeMeshRender;
    // Unlike the strip, the page keeps the line of every cut, so after four cuts it is bounded by
    // 0.3 and 0.7 in both directions.
    EXPECT_FLOAT_EQ(Cut(in, "_CutLeft"), 0.3f);
    EXPECT_FLOAT_EQ(Cut(in, "_CutRight"), 0.7f);
    EXPECT_FLOAT_EQ(Cut(in, "_CutTop"), 0.3f);
    EXPECT_FLOAT_EQ(Cut(in, "_CutBottom"), 0.7f);
    // The merged page draws by the same values.
    auto* merged = director->runTimeMeshCombiner->GetComponent<Engine::MeshRenderer>();
    ASSERT_TRUE(merged);
    EXPECT_FLOAT_EQ(merged->materials().front()->GetFloat("_CutBottom"), 0.7f);

    // The fourth strip is still sliding, so nothing of the hand-over has been published yet. The
    // lines compared next show its full order.
    bus.Clear();
    Run(1.1);
    EXPECT_EQ(bus.lines, (std::vector<std::string>{"cross:showCurrentProgress 1", "cross:CutToolEvent False",
                                                   "cross:GetKeyEvent null"}));
    // The merged page becomes a child of the page and so moves along with it from now on.
    EXPECT_EQ(director->runTimeMeshCombiner->Parent(), page);
    EXPECT_FALSE(director->slicerNode->ActiveSelf());
    director->KnifeCutMesh();  // a fifth cut does nothing
    EXPECT_FALSE(director->runTimeMeshCombinerOut->ActiveSelf());
    // As with the composite panel, the step moves on only once the reward is done.
    KeyRewardDone();
    EXPECT_EQ(bus.lines.back(), "cross:NextStep");
}

TEST_F(KnifeStepTest, CutsInQuickSuccessionEachShowTheirStripAndHandOverOnce) {
    const Engine::Vector3 home = director->runTimeMeshCombinerOut->LocalPosition();
    // One frame between cuts leaves the previous slide running. Its end must neither hide the
    // strip of the newer cut nor trigger a hand-over of its own.
    for (int cut = 0; cut < 4; ++cut) {
        director->KnifeCutMesh();
        Step();
        EXPECT_TRUE(director->runTimeMeshCombinerOut->ActiveSelf()) << cut;
    }
    EXPECT_LT(director->runTimeMeshCombinerOut->LocalPosition().z, home.z);  // the last strip slides off -z
    // Four cuts are made, but the reward is asked for only when the last slide has ended, and then
    // just once.
    EXPECT_EQ(bus.Count("cross:GetKeyEvent null"), 0);
    Run(1.1);
    EXPECT_EQ(bus.Count("cross:GetKeyEvent null"), 1);
    KeyRewardDone();
    EXPECT_EQ(bus.Count("cross:NextStep"), 1);
}

TEST_F(DirectorTest, LockingTheBookLeavesThePendantFree) {
    Engine::Node* book = Engine::Node::Create("Book");
    Engine::Node* cover = Engine::Node::Create("cover", book);
    auto* coverBody = cover->AddComponent<Engine::Rigidbody>();
    auto* coverCollider = cover->AddComponent<Engine::BoxCollider>();
    // Cover and pendant both lie below the book and both have a body. The branch under this node
    // has to keep moving while the rest is frozen.
    Engine::Node* parent = Engine::Node::Create("pendantParent", cover);
    auto* pendantBody = Engine::Node::Create("pendant", parent)->AddComponent<Engine::Rigidbody>();
    Oru::StepLevel01::LockChildRigidbody(*book);
    EXPECT_EQ(coverBody->constraints, Engine::kFreezeAll);
    EXPECT_FALSE(coverCollider->Enabled());
    EXPECT_EQ(pendantBody->constraints, Engine::kFreezeNone);
}

}  // namespace

namespace {

/// The book (with an animation wrapper that has nothing to play), the result
/// canvas and the presentation poses.
class PresentationTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        Engine::Node* bookNode = Engine::Node::Create("Book");
        // The book is activated only after its animation wrapper is assigned.
        bookNode->SetActive(false);
        book = bookNode->AddComponent<BookAniCtrl>();
        book->aniWrapper = Engine::Node::Create("book_root", bookNode)->AddComponent<AniWrapper>();
        bookNode->SetActive(true);
        director->bookAniCtrl = book;
        director->showCanvas = Engine::Node::Create("Result")->AddComponent<Oru::ShowCanvas>();
        director->showCanvas->GetNode().SetActive(false);
        director->finalStatusTran = Engine::Node::Create("FinalPose");
        director->finalStatusTran->SetPosition({0, 2, -1});
        // These three times are the basis of the waits below: half a second of delay, one second
        // for the move to the final pose and one second before the show.
        director->finalStatusTime = 1;
        director->delayTime = 0.5f;
        director->showTime = 1;
        director->sceneObj = Engine::Node::Create("Scenery");
        Step();
    }
    BookAniCtrl* book = nullptr;
};

TEST_F(PresentationTest, ThePresentationMovesTheBookAndEndsWithItsTurn) {
    Action(8);
    EXPECT_TRUE(director->showCanvas->GetNode().ActiveSelf());
    // At 0.6 seconds the delay of 0.5 is over, but the move of 1 second is not. At 1.1 seconds the
    // move has ended too, so it runs alongside the delay and not after it, which would take 1.5
    // seconds.
    Run(0.6);
    EXPECT_EQ(bus.Count("cross:HideLevelShow null"), 1);
    EXPECT_EQ(bus.Count("cross:NextStep"), 0);
    Run(0.5);
    EXPECT_EQ(bus.Count("cross:NextStep"), 1);
    EXPECT_NEAR(glm::distance(book->GetNode().Position(), Engine::Vector3(0, 2, -1)), 0, 1e-4);
}

TEST_F(PresentationTest, ThePendantChoiceAndTheSuccessResult) {
    Action(9);
    EXPECT_EQ(bus.Count("cross:SelectFinalMake null"), 1);
    for (int i = 0; i < 2; ++i) {
        Oru::CrossCtxEvtManager::PubEvt("SelectFinalResult", 1);
    }
    Oru::CrossCtxEvtManager::PubEvt("SelectFinalResult", 3);
    // Three choices were published but only two opened the pendant selection, so not every choice
    // leads there.
    EXPECT_EQ(bus.Count("cross:ShowPendantSelect True"), 2);
    EXPECT_EQ(bus.Count("cross:FinishBtnStates True"), 2);
    EXPECT_TRUE(book->isRot);

    bus.Clear();
    Finish();  // through the cover hook
    // The size is asserted first because the next checks read the lines by index.
    ASSERT_GE(bus.lines.size(), 2u);
    EXPECT_EQ(bus.lines[0], "cross:showCurrentStep 2");
    // The total is 0 because this director has no step list to count.
    EXPECT_EQ(bus.lines[1], "cross:setTotalStep 0");
    EXPECT_FALSE(director->sceneObj->ActiveSelf());
    EXPECT_FALSE(book->isRot);
    // The waits of 0.9 and then 1.1 seconds in all lie on either side of showTime, which is 1.
    Run(0.9);
    EXPECT_EQ(bus.Count("cross:ShowSceneEvent True"), 0);
    Run(0.2);
    EXPECT_EQ(bus.Count("cross:ShowSceneEvent True"), 1);
    // The book's node is kept in the save service, from where the show scene takes it over.
    EXPECT_EQ(SaveCtrl::Instance().bookPrefab.Get(), &book->GetNode());
}

TEST_F(PresentationTest, LeavingTheLevelDuringThePresentationRunsNothingMore) {
    Action(8);
    // Only the director is destroyed, so the book and the canvas live on while its pending delay
    // and move are cut off.
    Engine::Destroy(director);
    // Two seconds are well past both the delay and the move, so a callback that had survived would
    // have published by now.
    Run(2);
    EXPECT_EQ(bus.Count("cross:HideLevelShow null"), 0);
    EXPECT_EQ(bus.Count("cross:NextStep"), 0);
}

}  // namespace

namespace {

TEST_F(PresentationTest, TheShowSceneTakesTheKeptBookAndEndsFourSecondsLater) {
    // This sets up by hand what the success result leaves behind, so the show scene can be tested
    // alone.
    SaveCtrl::Instance().bookPrefab = &book->GetNode();
    // This event is not among those the fixture follows.
    bus.Follow({"gameOver"});
    Engine::Node* stage = Engine::Node::Create("Show");
    stage->SetActive(false);
    auto* show = stage->AddComponent<Oru::ShowSceneCtrl>();
    show->bookNode = Engine::Node::Create("BookStand", stage);
    show->targetCamera = Engine::Node::Create("ShowCamera", stage);
    show->targetPos = {0, 3, -3};
    stage->SetActive(true);
    Step();
    EXPECT_EQ(book->GetNode().Parent(), show->bookNode.Get());
    // The book's controller is switched off once the scene has placed the book on its stand, so it
    // no longer acts on it frame by frame.
    EXPECT_FALSE(book->Enabled());
    // The two waits end at 3.8 and 4.1 seconds and so enclose the four-second end. By then the
    // camera has also reached targetPos.
    Run(3.8);
    EXPECT_EQ(bus.Count("cross:gameOver True"), 0);
    Run(0.3);
    EXPECT_EQ(bus.Count("cross:gameOver True"), 1);
    EXPECT_NEAR(glm::distance(show->targetCamera->Position(), Engine::Vector3(0, 3, -3)), 0, 1e-4);
}

}  // namespace
