#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "LevelFixture.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "data/saves/SaveCtrl.h"
#include "engine/os/Application.h"
#include "engine/os/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/QueuePageCtrl.h"
#include "level/book/SpriteCtrl.h"
#include "level/director/StepLevel01.h"
#include "support/PackedContent.h"
#include "tools/hole/HoleCtrl.h"
#include "tools/knife/KnifeCtrl.h"

namespace {

using namespace LevelTest;

/// The packed level scene, played by events and the mouse as the script
/// package and the player would.
class LevelSceneTest : public LevelFixture {
protected:
    void SetUp() override {
        TestSupport::MountPackedContent();
        Engine::Screen::SetSize({750, 1334});
        LevelFixture::SetUp();
        bus.Follow({"NextStep", "setTotalStep", "showCurrentStep", "FinishBtnStates", "NextBtnStates",
                    "GetKeyEvent", "tutorial_hide_step"});
        // The key reward is over as soon as it is offered.
        Listen("GetKeyEvent", [](const Engine::Value&) {
            Oru::CrossCtxEvtManager::PubEvt("GetKeyFinish", Engine::Value());
        });
        Engine::SceneManager::LoadScene("level");
        Step();
        director = Engine::FindNode("Director")->GetComponent<Oru::StepLevel01>();
    }
    void TearDown() override {
        LevelFixture::TearDown();
        Engine::Screen::SetSize(Engine::Screen::kDesignSize);
        Engine::Resources::UnmountAll();
    }
    /// Steps frames until the director reaches the book action, at most `seconds`.
    bool RunUntilAction(int action, double seconds = 10) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            if (director->GetCurIndex() == action) {
                return true;
            }
            Step();
        }
        return director->GetCurIndex() == action;
    }
    void Drag(Engine::Vector2 from, Engine::Vector2 to) {
        Send(Kind::MouseMove, from);
        Send(Kind::MouseDown, from);
        Step();
        for (int i = 1; i <= 6; ++i) {
            Send(Kind::MouseMove, from + (to - from) * (i / 6.0f));
            Step();
        }
        Send(Kind::MouseUp, to);
        Step();
    }
    static void OfferPapers() {
        Engine::ValueList papers;
        for (const char* paper : {"paper_grid", "paper_cream", "paper_kraft"}) {
            auto info = std::make_shared<PaperInfo>();
            info->materialName = paper;
            papers.emplace_back(info);
        }
        Oru::CrossCtxEvtManager::PubEvt("CreateSelectPage", Engine::Value(papers));
    }
    static void Finish() { Oru::CrossCtxEvtManager::PubEvt("FinishStepEvent", Engine::Value()); }
    /// Chooses the heart punch in the hole step's choice, a frame after the step began.
    void ChooseHeartPunch() {
        auto hole = std::make_shared<HoleInfo>();
        hole->holeName = "heart";
        hole->puncherName = "puncher_heart";
        Step();
        Oru::CrossCtxEvtManager::PubEvt("HoleShapeShow", Engine::Value(hole));
    }
    /// Swipes the old page out and takes the first paper offered; true once
    /// the composite step has come.
    bool TearAndTakeAPaper() {
        if (!RunUntilAction(1)) {
            return false;
        }
        Drag({375, 700}, {700, 700});
        if (!RunUntilAction(2)) {
            return false;
        }
        Step();
        OfferPapers();
        Run(0.5);
        Finish();
        return RunUntilAction(3);
    }

    /// Plays the level from the open book to the success result as the script
    /// package and a player would, taking the pick only where it is offered.
    bool PlayThrough() {
        if (!RunUntilAction(1)) {
            return false;
        }
        Drag({375, 700}, {700, 700});
        if (RunUntilAction(2, 4)) {
            Step();
            OfferPapers();
            Run(0.5);
            Finish();
        }
        for (int action : {3, 4}) {
            if (!RunUntilAction(action)) {
                return false;
            }
            Finish();
        }
        if (!RunUntilAction(5)) {
            return false;
        }
        Run(1.2);
        auto cut = std::make_shared<Oru::CutInfo>();
        cut->knife = "knife_roller";
        Oru::CrossCtxEvtManager::PubEvt("CutToolShow", Engine::Value(cut));
        Finish();
        Send(Kind::MouseMove, {375, 1200});
        Send(Kind::MouseDown, {375, 1200});
        const bool cut4 = RunUntilAction(6, 30);
        Send(Kind::MouseUp, {375, 1200});
        if (!cut4) {
            return false;
        }
        ChooseHeartPunch();
        Finish();
        for (int tap = 0; tap < 12 && director->GetCurIndex() == 6; ++tap) {
            Run(1.5);
            Send(Kind::MouseDown, {375, 1200});
            Step();
            Send(Kind::MouseUp, {375, 1200});
            Step();
        }
        if (!RunUntilAction(9, 30)) {
            return false;
        }
        Oru::CrossCtxEvtManager::PubEvt("SelectFinalResult", 1);
        Oru::CrossCtxEvtManager::PubEvt("SetPendantShow", "pendant_bell");
        Oru::CrossCtxEvtManager::PubEvt("SelectCoverShow", "cover_heart");
        Finish();
        Run(3);
        return true;
    }
    /// The packed game's pictures by group, as the script package reads
    /// them, with the player's data in a folder of its own; returns that folder.
    static std::filesystem::path OpenTheGamesAssets(const std::string& name) {
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("folio-" + name + "-" + std::to_string(::getpid()));
        Engine::Application::SetDataFolder(data.string());
        Engine::Application::SetContentFolder(FOLIO_RES_DIR);
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Oru::AssetBundleManager::Initialize();
        return data;
    }
    /// What the step counter was told, in order.
    std::vector<std::string> Counter() const {
        std::vector<std::string> counter;
        for (const std::string& line : bus.lines) {
            if (line.rfind("cross:setTotalStep", 0) == 0 || line.rfind("cross:showCurrentStep", 0) == 0) {
                counter.push_back(line.substr(line.find(':') + 1));
            }
        }
        return counter;
    }

    Oru::StepLevel01* director = nullptr;
};

// The total announced is what the level's own step list reaches. With the
// paper choice opening at level 5 and the cover choice at 8, a fixed 5, 6 or
// 7 by those levels would fall short: the cover step plays at every level.
TEST_F(LevelSceneTest, TheStepTotalIsWhatTheLevelReaches) {
    SaveCtrl& save = SaveCtrl::Instance();
    const int levels[] = {save.curLevel, save.selectPageLevel, save.selectCoverLevel};
    save.selectPageLevel = 5;
    save.selectCoverLevel = 8;
    for (auto [level, total] : {std::pair{6, 7}, {9, 7}, {3, 6}}) {
        save.curLevel = level;
        bus.Clear();
        // As the game does, through another scene: a level's service lives with its scene.
        Engine::SceneManager::LoadScene("empty");
        Step();
        Engine::SceneManager::LoadScene("level");
        Step();
        director = Engine::FindNode("Director")->GetComponent<Oru::StepLevel01>();
        ASSERT_TRUE(RunUntilAction(1)) << "level " << level;
        EXPECT_EQ(Counter().at(0), "setTotalStep " + std::to_string(total)) << "level " << level;
    }
    // Below the paper choice the book lays its own page and the pick is not
    // counted: the counter runs to six and the success result goes one past.
    ASSERT_TRUE(PlayThrough());
    std::vector<std::string> expected{"setTotalStep 6"};
    for (int step = 1; step <= 7; ++step) {
        expected.push_back("showCurrentStep " + std::to_string(step));
    }
    expected.emplace_back("setTotalStep 0");
    EXPECT_EQ(Counter(), expected);
    save.curLevel = levels[0];
    save.selectPageLevel = levels[1];
    save.selectCoverLevel = levels[2];
}

TEST_F(LevelSceneTest, ALevelPlaysFromTheOpenBookToTheKeptBook) {
    ASSERT_TRUE(director);
    ASSERT_TRUE(RunUntilAction(1));
    EXPECT_EQ(bus.Count("cross:tutorial_hide_step 7"), 1);
    Drag({375, 700}, {700, 700});
    ASSERT_TRUE(RunUntilAction(2));
    auto* picker = Engine::FindNode("PaperPicker")->GetComponent<QueuePageCtrl>();
    ASSERT_TRUE(picker && picker->GetNode().ActiveSelf());

    Step();  // the picker starts, and asks for the papers with "NextBtnStates"
    EXPECT_EQ(bus.Count("cross:NextBtnStates True"), 1);
    OfferPapers();
    Run(0.5);
    Finish();
    ASSERT_TRUE(RunUntilAction(3));
    auto* layers = Engine::FindNode("Layers")->GetComponent<HierarchyCtrl>();
    EXPECT_EQ(layers->page->Path(), "PageNode/0/page_mesh");  // the first paper offered
    Engine::Node* frame = layers->page->FindChild("frame");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->ActiveSelf()) << "the composite step shows the page's frame";

    Oru::CrossCtxEvtManager::PubEvt("SelectCompositePanel", Oru::EnumCompositePanelType::kSideType);
    EXPECT_TRUE(Engine::FindNode("Tape"));
    Finish();
    ASSERT_TRUE(RunUntilAction(4));
    EXPECT_TRUE(Engine::FindNode("Title"));
    Finish();
    ASSERT_TRUE(RunUntilAction(5));
    EXPECT_EQ(bus.Count("cross:showCurrentStep 5"), 1);
    EXPECT_FALSE(frame->ActiveSelf()) << "the knife hides the page's frame";

    // The knife: a model is chosen and confirmed, then a held pointer drives it
    // round the four edges.
    Run(1.2);
    auto cut = std::make_shared<Oru::CutInfo>();
    cut->knife = "knife_roller";
    cut->value = "cutline_wave";
    cut->pagePic = "mask_wave";
    Oru::CrossCtxEvtManager::PubEvt("CutToolShow", Engine::Value(cut));
    ASSERT_TRUE(director->slicerNode);
    auto* knife = director->slicerNode->GetComponent<KnifeCtrl>();
    ASSERT_TRUE(knife);
    EXPECT_EQ(knife->strKnifeName, "knife_roller") << "the director hands the chosen model to the knife";
    Finish();
    Send(Kind::MouseMove, {375, 1200});
    Send(Kind::MouseDown, {375, 1200});
    ASSERT_TRUE(RunUntilAction(6, 30));
    Send(Kind::MouseUp, {375, 1200});
    EXPECT_EQ(director->_curCutIndex, 3);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1);

    // The hole punch: a shape, the confirmation, and a tap per hole.
    ChooseHeartPunch();
    Finish();
    // Another model chosen but not confirmed stays hidden: the punch goes on without its animation.
    auto star = std::make_shared<HoleInfo>();
    star->holeName = "star";
    star->puncherName = "puncher_star";
    Oru::CrossCtxEvtManager::PubEvt("HoleShapeShow", Engine::Value(star));
    for (int tap = 0; tap < 12 && director->GetCurIndex() == 6; ++tap) {
        Run(1.5);
        Send(Kind::MouseDown, {375, 1200});
        Step();
        Send(Kind::MouseUp, {375, 1200});
        Step();
    }
    ASSERT_TRUE(RunUntilAction(7, 10));
    // Close, present, and the pendant and cover choice ends the level.
    ASSERT_TRUE(RunUntilAction(9, 20));
    Oru::CrossCtxEvtManager::PubEvt("SelectFinalResult", 1);
    Oru::CrossCtxEvtManager::PubEvt("SetPendantShow", "pendant_bell");
    Oru::CrossCtxEvtManager::PubEvt("SelectCoverShow", "cover_heart");
    bus.Follow({"ShowSceneEvent"});
    Finish();
    Run(3);
    EXPECT_EQ(bus.Count("cross:ShowSceneEvent True"), 1);
    EXPECT_EQ(SaveCtrl::Instance().bookPrefab->Name(), "Book");

    // The counter the player sees ends at the announced total: seven counted
    // actions, then the success result's one more as the counter goes away.
    std::vector<std::string> counter;
    for (const std::string& line : bus.lines) {
        if (line.rfind("cross:setTotalStep", 0) == 0 || line.rfind("cross:showCurrentStep", 0) == 0) {
            counter.push_back(line.substr(line.find(':') + 1));
        }
    }
    EXPECT_EQ(counter, (std::vector<std::string>{
                           "setTotalStep 7", "showCurrentStep 1", "showCurrentStep 2", "showCurrentStep 3",
                           "showCurrentStep 4", "showCurrentStep 5", "showCurrentStep 6", "showCurrentStep 7",
                           "showCurrentStep 8", "setTotalStep 0"}));
}

// Titles and printed labels are both made at the page's centre. The newest
// lies on top, the title's handle goes, and a drag there takes the label, so
// a label printed over a title drags off it and leaves the title in place.
TEST_F(LevelSceneTest, ALabelPrintedOverATitleIsWhatADragThereMovesOff) {
    const std::filesystem::path data = OpenTheGamesAssets("label-over-title");
    ASSERT_TRUE(TearAndTakeAPaper());
    Finish();
    ASSERT_TRUE(RunUntilAction(4));
    Run(0.5);

    auto title = std::make_shared<TexTureInfo>();
    title->commonTex = "title_hello_a";
    title->changeTex = "title_hello_b";
    Oru::CrossCtxEvtManager::PubEvt("StickerCreateEvent", Engine::Value(title));
    auto printed = std::make_shared<Engine::Texture>(8, 8);
    printed->SetPixels(std::vector<std::uint8_t>(8 * 8 * 4, 255));
    SaveCtrl::Instance().AddPrinterTexture("Printer1", printed);
    auto label = std::make_shared<TexTureInfo>();
    label->commonTex = "Printer1";
    Oru::CrossCtxEvtManager::PubEvt("CreatePrinterEvent", Engine::Value(label));
    Step();
    auto* layers = Engine::FindNode("Layers")->GetComponent<HierarchyCtrl>();
    ASSERT_EQ(layers->titleList.size(), 2u);
    SpriteCtrl& onPage = *layers->titleList[0];
    SpriteCtrl& newest = *layers->titleList[1];
    ASSERT_TRUE(onPage.change && Engine::Camera::main());
    EXPECT_FALSE(onPage.change->ActiveSelf()) << "the title under the new label still shows its handle";
    const Engine::Vector3 titleAt = onPage.meshRenderer->GetNode().Position();
    const Engine::Vector3 labelAt = newest.meshRenderer->GetNode().Position();

    Engine::Vector3 centre = Engine::Camera::main()->WorldToScreenPoint(labelAt);
    Drag({centre.x, centre.y}, {centre.x + 150, centre.y - 200});
    EXPECT_GT(glm::distance(newest.meshRenderer->GetNode().Position(), labelAt), 0.1f)
        << "the label stays on the title";
    EXPECT_EQ(onPage.meshRenderer->GetNode().Position(), titleAt)
        << "the drag took the title under the label";
    std::filesystem::remove_all(data);
}

// One finger dragging a sticker moves it once: it ends as far from where it
// lay as the finger's point on its plane went, and stays there.
TEST_F(LevelSceneTest, ADraggedStickerEndsUnderTheFinger) {
    const std::filesystem::path data = OpenTheGamesAssets("dragged-sticker");
    ASSERT_TRUE(TearAndTakeAPaper());
    Oru::CrossCtxEvtManager::PubEvt("SelectCompositePanel", Oru::EnumCompositePanelType::kSticker);
    Step();
    Oru::CrossCtxEvtManager::PubEvt("StickerCreateEvent", std::string("cat"));
    Run(0.5);
    auto* layers = Engine::FindNode("Layers")->GetComponent<HierarchyCtrl>();
    ASSERT_EQ(layers->secondList.size(), 1u);
    Engine::Node& picture = *layers->secondList[0]->FindChild("drag_rot_zoom");
    Engine::Camera& camera = *Engine::Camera::main();
    // The finger's point on the sticker's plane, as the movers take it.
    auto pointOf = [&](Engine::Vector2 screen) {
        float depth = camera.WorldToScreenPoint(picture.Position()).z;
        Engine::Vector3 at = camera.ScreenToWorldPoint({screen.x, screen.y, depth});
        return Engine::Vector3(at.x, picture.Position().y, at.z);
    };
    const Engine::Vector3 start = picture.Position();
    Engine::Vector3 centre = camera.WorldToScreenPoint(start);
    const Engine::Vector2 from{centre.x, centre.y};
    const Engine::Vector2 to = from + Engine::Vector2(120, 60);
    const Engine::Vector3 fingerFrom = pointOf(from);
    Send(Kind::MouseMove, from);
    Send(Kind::MouseDown, from);
    Step();
    for (int i = 1; i <= 10; ++i) {
        Send(Kind::MouseMove, from + (to - from) * (i / 10.0f));
        Step();
    }
    const Engine::Vector3 moved = pointOf(to) - fingerFrom;
    ASSERT_GT(glm::length(moved), 0.1f);
    // Well within one frame's movement, a tenth of the drag: a second mover
    // would add that much again.
    const float nearEnough = glm::length(moved) / 30;
    EXPECT_NEAR(glm::distance(picture.Position() - start, moved), 0, nearEnough)
        << "the sticker ran ahead of the finger";
    Send(Kind::MouseUp, to);
    Run(0.3);
    EXPECT_NEAR(glm::distance(picture.Position() - start, moved), 0, nearEnough);
    EXPECT_FLOAT_EQ(picture.Position().y, start.y) << "dragging never lifts it";
    std::filesystem::remove_all(data);
}

// Leaving the level while the last strip slides away: the cut's ending still
// runs, and nothing faults whatever goes first, the scene as a whole or the
// layering service before the director.
TEST_F(LevelSceneTest, LeavingDuringTheLastKnifeSlideEndsTheCut) {
    for (bool layersFirst : {false, true}) {
        if (layersFirst) {
            Engine::SceneManager::LoadScene("level");
            Step();
            director = Engine::FindNode("Director")->GetComponent<Oru::StepLevel01>();
        }
        ASSERT_TRUE(TearAndTakeAPaper());
        Finish();
        ASSERT_TRUE(RunUntilAction(4));
        Finish();
        ASSERT_TRUE(RunUntilAction(5));
        Run(1.2);
        auto cut = std::make_shared<Oru::CutInfo>();
        cut->knife = "knife_roller";
        cut->value = "cutline_wave";
        cut->pagePic = "mask_wave";
        Oru::CrossCtxEvtManager::PubEvt("CutToolShow", Engine::Value(cut));
        Finish();
        Send(Kind::MouseMove, {375, 1200});
        Send(Kind::MouseDown, {375, 1200});
        for (double t = 0; t < 30 && director->_curCutIndex < 3; t += 1.0 / 30) {
            Step();
        }
        ASSERT_EQ(director->_curCutIndex, 3);
        Step();
        ASSERT_TRUE(director->runTimeMeshCombinerOut->ActiveSelf()) << "the last strip is not sliding";
        BusLog ending;
        ending.Follow({"CutToolEvent", "showCurrentProgress"});
        Send(Kind::MouseUp, {375, 1200});
        if (layersFirst) {
            Engine::Destroy(Engine::FindNode("Layers")->GetComponent<HierarchyCtrl>());
            Engine::Destroy(director);
        }
        Engine::SceneManager::LoadScene("empty");
        Run(0.5);
        EXPECT_FALSE(Engine::FindNode("Director"));
        EXPECT_EQ(ending.Count("cross:CutToolEvent False"), 1) << "the last cut's ending never ran";
        EXPECT_EQ(ending.Count("cross:showCurrentProgress 1"), 1);
    }
}

}  // namespace

#include <fstream>

#include "engine/os/Window.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "level/book/BookAniCtrl.h"
#include "level/service/LvMgr.h"

namespace {

/// The same level drawn: the photo camera looks straight down at the page.
class LevelSceneLookTest : public LevelSceneTest {
protected:
    void SetUp() override {
        Engine::WindowOptions options;
        options.size = {64, 64};
        options.headless = true;
        window = std::make_unique<Engine::Window>(options);
        LevelSceneTest::SetUp();
    }
    void TearDown() override {
        LevelSceneTest::TearDown();
        window.reset();
    }
    std::shared_ptr<Engine::Texture> Photo(const std::string& name) {
        Oru::PhotoCamera* camera = Oru::LvMgr::Instance()->photoCamera.Get();
        camera->InitPhoto();
        std::shared_ptr<Engine::Texture> photo = camera->TakePhoto();
        if (const char* folder = std::getenv("FOLIO_TEST_SHOTS")) {
            Engine::Bytes png = photo->ToPng();
            std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        return photo;
    }
    std::unique_ptr<Engine::Window> window;
};

TEST_F(LevelSceneLookTest, TheKnifeTrimsThePageAndTheStickerAcrossItsEdge) {
    const std::filesystem::path data = OpenTheGamesAssets("knife-look");
    ASSERT_TRUE(TearAndTakeAPaper());
    // A sticker across the page's left edge.
    Oru::CrossCtxEvtManager::PubEvt("SelectCompositePanel", Oru::EnumCompositePanelType::kSticker);
    Step();
    Oru::CrossCtxEvtManager::PubEvt("StickerCreateEvent", "cat");
    auto* layers = Engine::FindNode("Layers")->GetComponent<HierarchyCtrl>();
    ASSERT_EQ(layers->itemList.size(), 1u);
    Engine::Node* sticker = layers->itemList.front().Get();
    Engine::Vector3 at = sticker->Position();
    sticker->SetPosition({-0.43f, at.y, -0.3f});
    Step();
    Finish();
    ASSERT_TRUE(RunUntilAction(4));
    Finish();
    ASSERT_TRUE(RunUntilAction(5));
    Run(1.2);
    std::shared_ptr<Engine::Texture> before = Photo("knife-before");
    for (int cut = 0; cut < 4; ++cut) {
        director->KnifeCutMesh();
        Run(cut == 3 ? 0.4 : 1.1);
    }
    Photo("knife-last-strip");
    Run(1);
    std::shared_ptr<Engine::Texture> after = Photo("knife-after");
    // Paper is white, the cutting mat green: just inside each edge of the page
    // there is paper before the cut and mat after it; the middle stays.
    auto pixel = [](const std::shared_ptr<Engine::Texture>& photo, float u, float v) {
        return photo->GetPixel(static_cast<int>(u * photo->Width()), static_cast<int>(v * photo->Height()));
    };
    auto paper = [&](const std::shared_ptr<Engine::Texture>& photo, float u, float v) {
        return pixel(photo, u, v).z > 0.8f;
    };
    // The mat is a pale green; the paper is white and the cat orange.
    auto mat = [&](const std::shared_ptr<Engine::Texture>& photo, float u, float v) {
        Engine::Color c = pixel(photo, u, v);
        return c.z < 0.8f && c.y >= c.x;
    };
    for (auto [u, v] : {std::pair{0.075f, 0.2f}, {0.925f, 0.2f}, {0.5f, 0.06f}, {0.5f, 0.94f}}) {
        EXPECT_TRUE(paper(before, u, v)) << u << ", " << v;
        EXPECT_FALSE(paper(after, u, v)) << u << ", " << v;
    }
    EXPECT_TRUE(paper(after, 0.5f, 0.5f));
    // The sticker lay over the left edge: its inner half stays.
    Engine::Camera* eye = Oru::LvMgr::Instance()->photoCamera->mainCamera.Get();
    Engine::Vector3 inner = eye->WorldToViewportPoint({-0.43f + 0.03f, at.y, -0.3f});
    Engine::Color cat = pixel(after, inner.x, inner.y);
    EXPECT_GT(cat.x, cat.z + 0.2f) << "the sticker's inner half went with the strip";
    // The binding holes still to come lie wholly on what the knife left: page,
    // not mat, just outside each hole's outer side.
    auto* book = Engine::FindNode("Book")->GetComponent<BookAniCtrl>();
    ASSERT_FALSE(book->holeTranList.empty());
    for (const Engine::Ref<Engine::Node>& hole : book->holeTranList) {
        std::optional<Engine::Bounds> bounds =
            hole->FindChild("circle")->GetComponent<Engine::MeshRenderer>()->WorldBounds();
        ASSERT_TRUE(bounds) << hole->Path();
        Engine::Vector3 beside = bounds->center - Engine::Vector3(bounds->Size().x / 2 + 0.01f, 0, 0);
        Engine::Vector3 at = eye->WorldToViewportPoint(beside);
        EXPECT_FALSE(mat(after, at.x, at.y)) << hole->Path() << " reaches over the cut edge";
    }
    std::filesystem::remove_all(data);
}

}  // namespace
