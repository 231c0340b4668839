// The shop from the real start-up with the packed content: twenty books made
// in a row through the real level leave it with the same nodes, bus
// listeners, running tweens, textures, meshes, open bundles, asset records and
// memory, and the album shows
// and shares the finished books' photos.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "LevelSession.h"
#include "core/events/EventBuses.h"
#include "data/assets/Assets.h"
#include "data/saves/SaveLevel.h"
#include "engine/base/Object.h"
#include "engine/gui/graphics/RawImage.h"
#include "engine/gui/graphics/Text.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "platform/haptics/ShakeMgr.h"
#include "script/host/HotfixApp.h"
#include "script/host/HotfixManager.h"
#include "support/LogCapture.h"
#include "ui/sound/SoundMgr.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBooks = 20;
constexpr int kFramesPerWait = 3000;  ///< at 30 frames a second: one hundred seconds of game time
constexpr long kMemorySlackKb = 16 * 1024;
#if defined(__SANITIZE_ADDRESS__)
/// The address sanitizer keeps freed memory resident in its quarantine; its
/// leak check stands in for the resident size there.
constexpr bool kMeasuresResidentMemory = false;
#else
constexpr bool kMeasuresResidentMemory = true;
#endif
/// The level every book of the run is made at: every choice is unlocked, and
/// the next level's customer comes in after it.
constexpr int kRunLevel = 7;

/// Helpers the test adds to the entered script package.
constexpr const char* kProbe = R"(
    class("Game.Probe")
    function Game.Probe.Ready() return Game.Shop.ShopFlow.Instance().ready ~= nil end
    function Game.Probe.Play(level)
        Game.Shop.ShopData.Set("level", level)  -- the table has fewer books than the run
        local flow = Game.Shop.ShopFlow.Instance()
        flow.ready = flow.data:CurrentLevel()
        flow:PlayLevel()
    end
    function Game.Probe.Collect() collectgarbage("collect") end
    function Game.Probe.Coins() return Game.Shop.ShopData.Get("coins") end
    function Game.Probe.Purse() return tonumber(Node.Find("ShopUI"):FindChild("Coins/Count"):GetComponent(Text).text) end
    function Game.Probe.OpenAlbum() Game.Shop.ShopFlow.Instance():OpenAlbum() end
    function Game.Probe.OpenSettings() Game.Shop.ShopFlow.Instance():OpenSettings() end
    function Game.Probe.CloseSettings() Node.Find("ShopUI"):FindChild("SettingsPanel"):SetActive(false) end
    function Game.Probe.UpgradeFloor() Game.Shop.ShopFlow.Instance():Upgrade(Game.Shop.ShopData.FLOOR) end
    function Game.Probe.ShareFirst() Game.Shop.ShopFlow.Instance().album:Share(1) end
    function Game.Probe.CloseAlbum() Game.Shop.ShopFlow.Instance().album:Close() end
)";

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

class ShopPlayTest : public PlayTest::LevelSession {
protected:
    void SetUp() override {
        Open(false);
        Engine::Application::SetContentFolder(FOLIO_RES_DIR);
    }
    bool Ask(const char* probe) {
        return Script::HotfixManager::Instance().InvokeStatic("Game.Probe", probe, {}).AsBool();
    }
    /// Steps until the customer stands ready with the next order.
    void WaitForOrder() {
        for (int i = 0; i < kFramesPerWait; ++i) {
            Step();
            if (Ask("Ready")) {
                return;
            }
        }
        FAIL() << "no customer ordered";
    }
    /// Enters the game and waits for the first order.
    void EnterTheShop() {
        Engine::SceneManager::LoadScene("start");
        for (int i = 0; i < 3 && !Script::HotfixManager::Instance().GetApp(); ++i) {
            Step();
        }
        auto app =
            std::static_pointer_cast<Script::HotfixApp_SCVM>(Script::HotfixManager::Instance().GetApp());
        ASSERT_TRUE(app);
        app->Domain()->Run("probe", kProbe);
        WaitForOrder();
    }
    int Number(const char* probe) {
        return static_cast<int>(
            Script::HotfixManager::Instance().InvokeStatic("Game.Probe", probe, {}).AsInt());
    }
    void Call(const char* probe) { Script::HotfixManager::Instance().InvokeStatic("Game.Probe", probe, {}); }
    /// A node of the shop's screen by its path, shown or not.
    static Engine::Node* Find(const std::string& path) {
        Engine::Node* screen = Engine::FindNode("ShopUI");
        return screen ? screen->FindChild(path) : nullptr;
    }
};

/// What the shop holds that a leak would grow.
struct Holdings {
    std::size_t nodes = 0;
    std::size_t objects = 0;
    std::size_t listeners = 0;
    int tweens = 0;
    std::size_t textures = 0;
    std::size_t meshes = 0;
    std::size_t bundles = 0;
    std::size_t records = 0;  ///< the asset registry's
    bool operator==(const Holdings&) const = default;
};

std::size_t CountNodes(const Engine::Node& node) {
    std::size_t count = 1;
    for (int i = 0; i < node.ChildCount(); ++i) {
        count += CountNodes(*node.Child(i));
    }
    return count;
}

Holdings Count() {
    Holdings held;
    std::vector<Engine::Scene*> scenes = Engine::SceneManager::LoadedScenes();
    if (std::find(scenes.begin(), scenes.end(), &Engine::SceneManager::PersistentScene()) == scenes.end()) {
        scenes.push_back(&Engine::SceneManager::PersistentScene());
    }
    for (Engine::Scene* scene : scenes) {
        for (Engine::Node* root : scene->Roots()) {
            held.nodes += CountNodes(*root);
        }
    }
    held.objects = Engine::Object::LiveCount();
    held.listeners = Oru::CrossCtxEvtManager::ListenerCount() + Oru::MainCtxEvtManager::ListenerCount() +
                     GameCtxEvtManager::ListenerCount() + FXEventManager::ListenerCount() +
                     RoleEditEventManager::ListenerCount();
    held.tweens = Engine::Tweens::ActiveCount();
    held.textures = Engine::Texture::LiveCount();
    held.meshes = Engine::Mesh::LiveCount();
    held.bundles = Oru::Bundles::bundles.size();
    held.records = Oru::Assets::assets.size();
    return held;
}

std::ostream& operator<<(std::ostream& out, const Holdings& held) {
    return out << held.nodes << " nodes, " << held.objects << " objects, " << held.listeners << " listeners, "
               << held.tweens << " tweens, " << held.textures << " textures, " << held.meshes << " meshes, "
               << held.bundles << " bundles, " << held.records << " asset records";
}

TEST_F(ShopPlayTest, TwentyBooksInARowLeaveTheShopAsItWas) {
    EnterTheShop();
    const Engine::Value level[] = {Engine::Value(kRunLevel)};
    Holdings shop;
    long memory = 0;
    for (int book = 0; book < kBooks; ++book) {
        int coins = Number("Coins");
        Script::HotfixManager::Instance().InvokeStatic("Game.Probe", "Play", level);
        ASSERT_TRUE(PlayThrough()) << "book " << book + 1 << " stuck at action " << Action();
        EXPECT_TRUE(Oru::Bundles::bundles.count("level.rq"))
            << "the shown book still holds the level's bundle";
        for (int i = 0; i < 30; ++i) {  // the shop comes back behind the loading bar
            Step();
        }
        EXPECT_FALSE(Oru::Bundles::bundles.count("level.rq")) << "closed a few frames after the level went";
        EXPECT_TRUE(Oru::Bundles::bundles.count("shop.rq"));
        EXPECT_EQ(Number("Purse"), coins) << "the customer has not paid yet";
        WaitForOrder();
        EXPECT_GT(Number("Coins"), coins);
        EXPECT_EQ(Number("Purse"), Number("Coins")) << "the paid coins have flown in";
        // Script garbage can hold host objects until Lua collects it, and a
        // drawn frame lets the GPU copies of what went go.
        Script::HotfixManager::Instance().InvokeStatic("Game.Probe", "Collect", {});
        Engine::RenderSystem::RenderFrame();
        if (book == 1) {  // the first visit warms the caches
            shop = Count();
            memory = ResidentKb();
        } else if (book > 1) {
            EXPECT_EQ(Count(), shop) << "after book " << book + 1;
        }
    }
    if (kMeasuresResidentMemory) {
        EXPECT_LT(ResidentKb() - memory, kMemorySlackKb);
    }
}

// The launch records no level: the level's start is recorded once, when the
// player enters it from the shop.
int LevelStarts(const LogCapture& log) {
    int count = 0;
    for (const std::string& text : log.Texts()) {
        count += text.find("======Analysis") != std::string::npos &&
                 text.find("\"actionId\":\"30001\"") != std::string::npos;
    }
    return count;
}

TEST_F(ShopPlayTest, EachLevelPlayedRecordsOneStart) {
    {
        LogCapture launch;
        EnterTheShop();
        EXPECT_EQ(LevelStarts(launch), 0);
    }
    LogCapture played;  // the publisher bridge's screens silence the console once loaded
    const Engine::Value level[] = {Engine::Value(kRunLevel)};
    Script::HotfixManager::Instance().InvokeStatic("Game.Probe", "Play", level);
    ASSERT_TRUE(PlayThrough()) << "stuck at action " << Action();
    EXPECT_EQ(LevelStarts(played), 1);
}

TEST_F(ShopPlayTest, TheAlbumShowsEachFinishedBookAndSharesItsPhoto) {
    const Engine::Color blue(0.2f, 0.4f, 0.8f, 1);
    auto photo = std::make_shared<Engine::Texture>(4, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            photo->SetPixel(x, y, blue);
        }
    }
    photo->Apply();
    SaveLevel::Instance().Save(1, photo);
    EnterTheShop();
    Call("OpenAlbum");
    Engine::Node* cell = Find("AlbumPanel/Box/Grid/Cell1");
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->ActiveSelf());
    EXPECT_FALSE(Find("AlbumPanel/Box/Grid/Cell2")->ActiveSelf()) << "book 2 is not made yet";
    EXPECT_FALSE(Find("AlbumPanel/Box/Empty")->ActiveSelf());
    auto* shown = cell->FindChild("Photo")->GetComponent<Engine::RawImage>();
    ASSERT_TRUE(shown->texture);
    EXPECT_EQ(shown->texture->Width(), 4);

    Call("ShareFirst");
    fs::path shared = root / "rqframework" / "Shared";
    EXPECT_TRUE(fs::exists(shared) && !fs::is_empty(shared)) << shared;
    Engine::Node* saved = Find("AlbumPanel/Box/Saved");
    ASSERT_TRUE(saved && saved->ActiveSelf()) << "the album says where the picture went";
    EXPECT_NE(saved->GetComponent<Engine::Text>()->text.find(shared.string()), std::string::npos);
    // The picture is the photo in the shop's frame, not the photo alone.
    std::vector<fs::path> pictures(fs::directory_iterator(shared), fs::directory_iterator{});
    ASSERT_EQ(pictures.size(), 1u);
    std::ifstream file(pictures[0], std::ios::binary);
    Engine::Bytes png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto framed = Engine::Texture::FromPng(png, pictures[0].string());
    EXPECT_EQ(framed->Width(), 600);
    EXPECT_EQ(framed->Height(), 800);
    Engine::Color middle = framed->GetPixel(300, 440);
    EXPECT_LT(glm::length(glm::vec3(middle) - glm::vec3(blue)), 0.1f) << "the photo is inside the frame";
    Engine::Color edge = framed->GetPixel(4, 400);
    EXPECT_GT(glm::length(glm::vec3(edge) - glm::vec3(blue)), 0.3f) << "and the frame around it";

    Call("CloseAlbum");
    EXPECT_FALSE(shown->texture) << "a shut album holds no photo";
}

/// Every screen of the shop and its loop, as PNGs in build/screenshots, in
/// the language the system names.
class ShopScreensTest : public ShopPlayTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ::setenv("LANGUAGE", GetParam(), 1);
        ShopPlayTest::SetUp();
    }
    void TearDown() override {
        ShopPlayTest::TearDown();
        ::unsetenv("LANGUAGE");
    }
    void Keep(const std::string& name) {
        PlayTest::WriteScreen(*window, PlayTest::ScreenshotFolder() /
                                           ("shop-" + std::string(GetParam()) + "-" + name + ".png"));
    }
    /// The level's own pictures, as they come in the level's play.
    void Shot(const std::string& name) override {
        if (name == "presenting") {
            Keep("9-show");
        } else if (name != "show") {
            Keep("8-level-" + name);
            ExpectTheLevelWindowInChinese(name);
        }
    }
    /// In Chinese no text of the level window, shown or hidden, is left in
    /// English or shows the key of a text the table lacks.
    void ExpectTheLevelWindowInChinese(const std::string& screen) {
        Engine::Node* canvas = Engine::FindNode("LevelUI");
        if (std::string(GetParam()) != "zh_CN" || !canvas) {
            return;
        }
        for (const Engine::Text* text : canvas->GetComponentsInChildren<Engine::Text>(true)) {
            EXPECT_TRUE(std::none_of(text->text.begin(), text->text.end(),
                                     [](unsigned char c) { return std::isalpha(c) != 0; }))
                << screen << ": \"" << text->text << "\" at " << text->GetNode().Path();
        }
    }
};

TEST_P(ShopScreensTest, EveryScreen) {
    auto photo = std::make_shared<Engine::Texture>(300, 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 300; ++x) {
            photo->SetPixel(x, y, Engine::Color(0.9f, 0.8f - 0.3f * y / 400.0f, 0.6f, 1));
        }
    }
    photo->Apply();
    SaveLevel::Instance().Save(1, photo);
    Engine::Preferences::SetInt("shop.coins", 150);
    Engine::Preferences::Save();
    EnterTheShop();
    Keep("1-order");
    Call("OpenSettings");
    Step();
    Keep("2-settings");
    Call("CloseSettings");
    Call("UpgradeFloor");
    Run(1);
    Keep("3-upgrade");
    Call("UpgradeFloor");  // the next grade is too dear
    Step();
    Keep("4-no-coins");
    Call("OpenAlbum");
    Step();
    Keep("5-album");
    Call("ShareFirst");
    Step();
    Keep("6-share");
    for (const auto& picture : fs::directory_iterator(root / "rqframework" / "Shared")) {
        fs::copy_file(
            picture.path(),
            PlayTest::ScreenshotFolder() / ("shop-" + std::string(GetParam()) + "-6-shared-picture.png"),
            fs::copy_options::overwrite_existing);
    }
    Call("CloseAlbum");

    const Engine::Value level[] = {Engine::Value(1)};
    Script::HotfixManager::Instance().InvokeStatic("Game.Probe", "Play", level);
    Step();
    Keep("7-loading");
    ASSERT_TRUE(PlayThrough()) << "stuck at action " << Action();
    for (int i = 0; i < 20; ++i) {
        Step();
    }
    Keep("10-collect");
    WaitForOrder();
    Keep("11-next-order");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopScreensTest, testing::Values("en", "zh_CN"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 2);
                         });

TEST_F(ShopPlayTest, StoredSwitchesReachTheSoundAndTheHaptics) {
    Engine::Preferences::SetInt("shop.sound", 0);
    Engine::Preferences::SetInt("shop.vibration", 0);
    Engine::Preferences::Save();
    EnterTheShop();
    ASSERT_TRUE(SoundMgr::Instance());
    EXPECT_FALSE(SoundMgr::Instance()->m_muteAudioFx) << "effects stay silent";
    ASSERT_TRUE(Oru::ShakeMgr::Instance());
    EXPECT_FALSE(Oru::ShakeMgr::Instance()->isShake) << "the levels' haptics keep the switch";
}

}  // namespace
