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
        Oru::CrossCtxEvtManager::AddEvtListener("GetKeyEvent", Oru::ObjEvtListener([](const Engine::Value&) {
                                                    Oru::CrossCtxEvtManager::PubEvt("GetKeyFinish",
                                                                                    Engine::Value());
                                                }));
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

    Oru::StepLevel01* director = nullptr;
};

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

    Oru::CrossCtxEvtManager::PubEvt("SelectCompositePanel", Oru::EnumCompositePanelType::kSideType);
    EXPECT_TRUE(Engine::FindNode("Tape"));
    Finish();
    ASSERT_TRUE(RunUntilAction(4));
    EXPECT_TRUE(Engine::FindNode("Title"));
    Finish();
    ASSERT_TRUE(RunUntilAction(5));
    EXPECT_EQ(bus.Count("cross:showCurrentStep 5"), 1);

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
    auto hole = std::make_shared<HoleInfo>();
    hole->holeName = "heart";
    hole->puncherName = "puncher_heart";
    Step();
    Oru::CrossCtxEvtManager::PubEvt("HoleShapeShow", Engine::Value(hole));
    Finish();
    // Another shape once the punching has begun changes nothing: the punch goes on.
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
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("folio-label-over-title-" + std::to_string(::getpid()));
    Engine::Application::SetDataFolder(data.string());
    Engine::Application::SetContentFolder(FOLIO_RES_DIR);
    Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
    Oru::AssetBundleManager::Initialize();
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
    auto paper = [](const std::shared_ptr<Engine::Texture>& photo, float u, float v) {
        Engine::Color c =
            photo->GetPixel(static_cast<int>(u * photo->Width()), static_cast<int>(v * photo->Height()));
        return c.z > 0.8f;
    };
    for (auto [u, v] : {std::pair{0.075f, 0.2f}, {0.925f, 0.2f}, {0.5f, 0.06f}, {0.5f, 0.94f}}) {
        EXPECT_TRUE(paper(before, u, v)) << u << ", " << v;
        EXPECT_FALSE(paper(after, u, v)) << u << ", " << v;
    }
    EXPECT_TRUE(paper(after, 0.5f, 0.5f));
    // The sticker lay over the left edge at (0.075, 0.2): its inner half stays.
    EXPECT_TRUE(paper(after, 0.15f, 0.2f));
    // The binding holes still to come lie wholly on what the knife left: paper
    // just outside each hole's outer side.
    Engine::Camera* eye = Oru::LvMgr::Instance()->photoCamera->mainCamera.Get();
    auto* book = Engine::FindNode("Book")->GetComponent<BookAniCtrl>();
    ASSERT_FALSE(book->holeTranList.empty());
    for (const Engine::Ref<Engine::Node>& hole : book->holeTranList) {
        std::optional<Engine::Bounds> bounds =
            hole->FindChild("circle")->GetComponent<Engine::MeshRenderer>()->WorldBounds();
        ASSERT_TRUE(bounds) << hole->Path();
        Engine::Vector3 beside = bounds->center - Engine::Vector3(bounds->Size().x / 2 + 0.01f, 0, 0);
        Engine::Vector3 at = eye->WorldToViewportPoint(beside);
        EXPECT_TRUE(paper(after, at.x, at.y)) << hole->Path() << " reaches over the cut edge";
    }
}

}  // namespace
