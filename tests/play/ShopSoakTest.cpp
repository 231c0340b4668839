// Twenty books in a row from the real start-up with the packed content: the
// shop comes back each time with the same scene objects and running tweens,
// and the process's memory stays flat.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/base/Object.h"
#include "engine/os/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "script/host/HotfixApp.h"
#include "script/host/HotfixManager.h"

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
)";

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

class ShopSoakTest : public testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("folio-soak-" + std::to_string(::getpid()));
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
    fs::path data;
    double m_now = 0;
};

TEST_F(ShopSoakTest, TwentyBooksInARowLeaveTheShopAsItWas) {
    Engine::SceneManager::LoadScene("start");
    for (int i = 0; i < 3 && !Script::HotfixManager::Instance().GetApp(); ++i) {
        Step();
    }
    auto app = std::static_pointer_cast<Script::HotfixApp_SCVM>(Script::HotfixManager::Instance().GetApp());
    ASSERT_TRUE(app);
    app->Domain()->Run("probe", kProbe);
    WaitForOrder();
    std::size_t objects = 0;
    int tweens = 0;
    long memory = 0;
    for (int book = 0; book < kBooks; ++book) {
        Script::HotfixManager::Instance().InvokeStatic("Game.Probe", "Play", {});
        for (int i = 0; i < 30; ++i) {  // the shop leaves behind the loading bar
            Step();
        }
        WaitForOrder();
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
    EXPECT_GT(Script::HotfixManager::Instance().InvokeStatic("Game.Probe", "Coins", {}).AsInt(), 0);
}

}  // namespace
