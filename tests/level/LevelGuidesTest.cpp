#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "LevelFixture.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "data/saves/SaveCtrl.h"
#include "data/tables/ConfigTables.h"
#include "data/tables/DataSqlite.h"
#include "engine/os/Application.h"
#include "engine/os/Screen.h"
#include "engine/os/Window.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/PageGeometry.h"
#include "level/book/QueuePageItem.h"
#include "level/director/StepLevel01.h"
#include "script/host/HotfixManager.h"
#include "support/PackedContent.h"
#include "support/SourceScripts.h"

namespace {

using namespace LevelTest;

/// The garden level: its four guides fill the page's four guide places, and
/// it has no paper step.
constexpr int kGardenLevel = 1;
const std::vector<std::string> kGardenGuides = {"title_myday_a_template", "flower_rose_template",
                                                "butterfly_template", "flower_daisy_template"};

/// The packed level scene played with the game's own script package and its
/// level window, for one level of the level table. The window takes the
/// level's photo as keys are offered, so there is a display to draw it on.
class LevelGuidesTest : public LevelFixture {
protected:
    void SetUp() override {
        Engine::WindowOptions options;
        options.size = {64, 64};
        options.headless = true;
        display = std::make_unique<Engine::Window>(options);
        m_data = std::filesystem::temp_directory_path() / ("folio-guides-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_data);
        Engine::Application::SetDataFolder(m_data.string());
        TestSupport::UsePackedContent();
        Engine::Screen::SetSize({750, 1334});
        LevelFixture::SetUp();
        Oru::AssetBundleManager::Initialize();
        TestSupport::EnterSourceScripts();
        SaveCtrl::Instance().curLevel = kGardenLevel;
        window = Script::HotfixManager::Instance().Instantiate("Game.LevelWindow", {});
        Script::HotfixManager::Instance().Invoke(window, "Open", {});
        // The key reward is over as soon as it is offered.
        Listen("GetKeyEvent", [](const Engine::Value&) { Publish("GetKeyFinish"); });
        Engine::SceneManager::LoadScene("level");
        Step();
        director = Engine::FindNode("Director")->GetComponent<Oru::StepLevel01>();
    }
    void TearDown() override {
        Script::HotfixManager::Instance().Invoke(window, "Close", {});
        window.reset();
        Script::HotfixManager::Instance().Reload();
        LevelFixture::TearDown();
        Oru::DataSqlite::Close();
        Engine::Screen::SetSize(Engine::Screen::kDesignSize);
        Engine::Resources::UnmountAll();
        std::filesystem::remove_all(m_data);
        display.reset();
    }
    bool RunUntilAction(int action, double seconds = 10) {
        for (double t = 0; t < seconds && director->GetCurIndex() != action; t += 1.0 / 30) {
            Step();
        }
        return director->GetCurIndex() == action;
    }
    /// Tears the old page out and lets the book lay the new one down.
    void ReachComposite() {
        ASSERT_TRUE(RunUntilAction(1));
        Send(Kind::MouseMove, {375, 700});
        Send(Kind::MouseDown, {375, 700});
        Step();
        for (int i = 1; i <= 6; ++i) {
            Send(Kind::MouseMove, {375 + 55.0f * i, 700});
            Step();
        }
        Send(Kind::MouseUp, {705, 700});
        Step();
        ASSERT_TRUE(RunUntilAction(3));
    }
    /// The texture each guide place of the page shows, or "" where it is hidden.
    std::vector<std::string> Shown() const {
        auto* layers = Engine::FindNode("Layers")->GetComponent<HierarchyCtrl>();
        auto* pageItem = layers->page->Parent()->GetComponent<QueuePageItem>();
        std::vector<std::string> shown;
        for (const auto& guide : pageItem->templateMeshRendererList) {
            std::shared_ptr<Engine::Texture> picture = guide->material()->mainTexture();
            std::string name = picture ? std::filesystem::path(picture->Path()).stem().string() : "none";
            shown.push_back(guide->GetNode().ActiveInHierarchy() ? name : "");
        }
        return shown;
    }
    static void Publish(const char* event, const Engine::Value& payload = Engine::Value()) {
        Oru::CrossCtxEvtManager::PubEvt(event, payload);
    }

    std::filesystem::path m_data;
    std::unique_ptr<Engine::Window> display;
    std::shared_ptr<Script::HotfixObject> window;
    Oru::StepLevel01* director = nullptr;
};

TEST_F(LevelGuidesTest, TheLevelsGuidesComeWithTheDecoratingStepsAndGoWithTheKnife) {
    ASSERT_TRUE(director);
    ReachComposite();
    EXPECT_EQ(Shown(), kGardenGuides);
    // The guides lie between the paper and the first item, apart from both for depth.
    auto* layers = Engine::FindNode("Layers")->GetComponent<HierarchyCtrl>();
    const float paper = layers->page->Position().y;
    const float firstItem = layers->GetNode().Position().y + PageGeometry::kFirstItemHeight;
    for (const auto& guide :
         layers->page->Parent()->GetComponent<QueuePageItem>()->templateMeshRendererList) {
        const float y = guide->GetNode().Position().y;
        EXPECT_GT(y - paper, PageGeometry::kItemStep) << guide->GetNode().Name();
        EXPECT_GT(firstItem - y, PageGeometry::kItemStep) << guide->GetNode().Name();
    }

    // A placed item takes its guide away once no later guide is waiting;
    // each guide keeps its place, and undo brings the guide back.
    Publish("SelectCompositePanel", Oru::EnumCompositePanelType::kFlower);
    Step();
    Publish("StickerCreateEvent", "flower_daisy");
    EXPECT_EQ(Shown(), (std::vector<std::string>{kGardenGuides[0], kGardenGuides[1], kGardenGuides[2], ""}));
    Publish("StickerCreateEvent", "flower_rose");
    EXPECT_EQ(Shown(), (std::vector<std::string>{kGardenGuides[0], kGardenGuides[1], kGardenGuides[2], ""}))
        << "the butterfly still waits after the rose";
    director->isShowAllTemplate = true;
    Publish("FinishTemplateEvent");
    EXPECT_EQ(Shown(), kGardenGuides) << "show all keeps placed items' guides";
    director->isShowAllTemplate = false;
    Run(0.5);
    Publish("RevokeBtnEvent");  // the rose goes
    Run(0.5);
    Publish("RevokeBtnEvent");  // and the daisy
    EXPECT_EQ(Shown(), kGardenGuides);

    Publish("FinishStepEvent");
    ASSERT_TRUE(RunUntilAction(4));
    EXPECT_EQ(Shown(), kGardenGuides) << "the title step keeps the guides";
    Publish("FinishStepEvent");
    ASSERT_TRUE(RunUntilAction(5));
    EXPECT_EQ(Shown(), std::vector<std::string>(4, ""));
    Publish("FinishTemplateEvent");
    EXPECT_EQ(Shown(), std::vector<std::string>(4, "")) << "nothing brings them back after the knife";
}

TEST(LevelGuideArt, EveryGuideOfTheLevelTableHasItsPicture) {
    Folio::RegisterAllTypes();
    TestSupport::UsePackedContent();
    Oru::AssetBundleManager::Initialize();
    const std::shared_ptr<LevelConfig> levels = LevelConfig::Deserialize();
    ASSERT_FALSE(levels->datas->empty());
    for (const auto& level : *levels->datas) {
        std::stringstream names(level->template_);
        int count = 0;
        for (std::string name; std::getline(names, name, '|'); ++count) {
            auto asset = Oru::AssetBundleManager::LoadResource<Engine::Texture>(level->templateDirectory,
                                                                                name + "_template");
            EXPECT_TRUE(asset && std::dynamic_pointer_cast<Engine::Texture>(asset->asset))
                << "level " << level->id << ": " << name;
        }
        EXPECT_GE(count, 1) << "level " << level->id;
        EXPECT_LE(count, 4) << "level " << level->id << " has more guides than the page has places";
    }
    Engine::Resources::UnmountAll();
}

}  // namespace
