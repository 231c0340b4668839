// The shop from the real start-up with the packed content: twenty books in a
// row leave it with the same scene objects, running tweens and memory, and the
// album shows and shares the finished books' photos.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "data/saves/SaveLevel.h"
#include "engine/base/Object.h"
#include "engine/gui/graphics/RawImage.h"
#include "engine/gui/graphics/Text.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "platform/haptics/ShakeMgr.h"
#include "script/host/HotfixApp.h"
#include "script/host/HotfixManager.h"
#include "ui/sound/SoundMgr.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBooks = 20;
constexpr int kFramesPerWait = 3000;  ///< at 30 frames a second: one hundred seconds of game time
constexpr long kMemorySlackKb = 16 * 1024;

/// Helpers the test adds to the entered script package.
constexpr const char* kProbe = R"(
    class("Game.Probe")
    function Game.Probe.Ready() return Game.Shop.ShopFlow.Instance().ready ~= nil end
    function Game.Probe.Play()
        Game.Shop.ShopData.Set("level", 1)  -- the table has fewer books than the run
        local flow = Game.Shop.ShopFlow.Instance()
        flow.ready = flow.data:CurrentLevel()
        flow:PlayLevel()
    end
    function Game.Probe.Coins() return Game.Shop.ShopData.Get("coins") end
    function Game.Probe.Purse() return tonumber(Node.Find("ShopUI"):FindChild("Coins/Count"):GetComponent(Text).text) end
    function Game.Probe.OpenAlbum() Game.Shop.ShopFlow.Instance():OpenAlbum() end
    function Game.Probe.ShareFirst() Game.Shop.ShopFlow.Instance().album:Share(1) end
    function Game.Probe.CloseAlbum() Game.Shop.ShopFlow.Instance().album:Close() end
)";

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

class ShopPlayTest : public testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("folio-shop-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        Engine::Application::SetDataFolder(data.string());
        Engine::Application::SetContentFolder(FOLIO_RES_DIR);
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(FOLIO_RES_DIR));
        Engine::Time::SetClock([this] { return m_now; });
    }
    void TearDown() override {
        Engine::SceneManager::Shutdown();
        Engine::Time::SetClock(nullptr);
        Engine::Resources::UnmountAll();
        fs::remove_all(data);
    }
    void Step() {
        m_now += 1.0 / 30;
        Engine::Frame::Step();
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
    fs::path data;
    double m_now = 0;
};

TEST_F(ShopPlayTest, TwentyBooksInARowLeaveTheShopAsItWas) {
    EnterTheShop();
    std::size_t objects = 0;
    int tweens = 0;
    long memory = 0;
    for (int book = 0; book < kBooks; ++book) {
        int coins = Number("Coins");
        Call("Play");
        for (int i = 0; i < 30; ++i) {  // the shop leaves behind the loading bar
            Step();
        }
        EXPECT_EQ(Number("Purse"), coins) << "the customer has not paid yet";
        WaitForOrder();
        EXPECT_GT(Number("Coins"), coins);
        EXPECT_EQ(Number("Purse"), Number("Coins")) << "the paid coins have flown in";
        if (book == 1) {  // the first visit warms the caches
            objects = Engine::Object::LiveCount();
            tweens = Engine::Tweens::ActiveCount();
            memory = ResidentKb();
        } else if (book > 1) {
            EXPECT_EQ(Engine::Object::LiveCount(), objects) << "after book " << book + 1;
            EXPECT_EQ(Engine::Tweens::ActiveCount(), tweens) << "after book " << book + 1;
        }
    }
    EXPECT_LT(ResidentKb() - memory, kMemorySlackKb);
}

TEST_F(ShopPlayTest, TheAlbumShowsEachFinishedBookAndSharesItsPhoto) {
    auto photo = std::make_shared<Engine::Texture>(4, 6);
    photo->SetPixel(0, 0, Engine::Color(0.2f, 0.4f, 0.8f, 1));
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
    fs::path shared = data / "rqframework" / "Shared";
    EXPECT_TRUE(fs::exists(shared) && !fs::is_empty(shared)) << shared;
    Engine::Node* toast = Find("Toast/Text");
    ASSERT_TRUE(toast);
    EXPECT_NE(toast->GetComponent<Engine::Text>()->text.find("Shared"), std::string::npos);

    Call("CloseAlbum");
    EXPECT_FALSE(shown->texture) << "a shut album holds no photo";
}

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
