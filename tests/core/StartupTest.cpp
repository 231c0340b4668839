// The start-up from the scene "init" to the entered script package, the
// language it chooses, the application's life-cycle events, and the restart
// of the script package after a content update.
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "CoreFixture.h"
#include "core/events/EventBuses.h"
#include "core/log/Log.h"
#include "core/settings/AppSettings.h"
#include "core/startup/CompIniter.h"
#include "core/time/Runloop.h"
#include "core/ui/UIRoot2d.h"
#include "data/assets/AssetBundleManager.h"
#include "data/assets/Assets.h"
#include "data/files/PathHelper.h"
#include "data/tables/DataJson.h"
#include "data/tables/DataSqlite.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/os/WorkerPool.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "net/Reachability.h"
#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"
#include "update/UpdateCenter.h"
#include "update/http/HttpDownloadTask.h"

namespace fs = std::filesystem;
using Oru::CrossCtxEvtManager;

namespace {

// The UI root with its four layers, and both start components.
constexpr const char* kInitScene = R"({"nodes": [
    {"name": "UIRoot", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "Oru.UIRoot2d"}],
     "children": [{"name": "LowLayer"}, {"name": "MidLayer"}, {"name": "HighLayer"}, {"name": "HighestLayer"}]},
    {"name": "GameStart", "components": [{"type": "Game.GameStart"}]},
    {"name": "App", "components": [{"type": "Oru.GameApp"}]}]})";

/// A script package whose entry reports how often its domain was entered,
/// and answers "ping" with "pong".
constexpr const char* kPackage = R"(
    local GameStart = class("Game.GameStart")
    GameStart.entered = 0
    function GameStart.GameInit()
        GameStart.entered = GameStart.entered + 1
        Oru.CrossCtxEvtManager.PubEvt("entered", tostring(GameStart.entered))
        Oru.CrossCtxEvtManager.AddNoArgEvtListener("ping", function()
            Oru.CrossCtxEvtManager.PubEvt("pong", tostring(GameStart.entered))
        end)
    end
)";

class StartupTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        root = fs::temp_directory_path() / ("folio-startup-" + std::to_string(::getpid()));
        fs::remove_all(root);
        content = root / "content";
        data = root / "data";
        fs::create_directories(content / "Patch");
        fs::create_directories(data);
        Engine::Application::SetDataFolder(data.string());
        Engine::Application::SetContentFolder(content.string());
        std::ofstream(content / "buildInfo.json")
            << R"({"patch@hotfix": ["Assets/Resources/Patch/Hotfix.bytes"]})";
        WritePackage();
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(content.string()));
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        for (const char* name : {"entered", "pong"}) {
            CrossCtxEvtManager::AddEvtListener(
                name, Oru::ObjEvtListener(nullptr, name, [this, name](const Engine::Value& v) {
                    heard.push_back(std::string(name) + " " + v.AsString());
                }));
        }
    }
    void TearDown() override {
        CoreFixture::TearDown();
        // What the start-up loaded stays in the asset registry and the caches.
        Oru::DataJson::Close();
        Oru::Assets::assets.clear();
        Oru::AssetBundleManager::ClearResPathCache();
        Oru::PathHelper::PurgeCachedEntries();
        Engine::Resources::UnmountAll();
        fs::remove_all(root);
    }

    void WritePackage() {
        Script::ModuleImage image;
        image.Add("Game/GameStart.lua", kPackage);
        Engine::Bytes bytes = image.Serialize();
        std::ofstream(content / "Patch" / "Hotfix.bytes", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void StartUp() {
        Engine::SceneManager::LoadSceneFromText("init", kInitScene);
        Step();
        Step();
    }

    fs::path root;
    fs::path content;
    fs::path data;
    std::vector<std::string> heard;
};

TEST_F(StartupTest, RunsOnceAndLeavesItsServicesOnTheSharedRoot) {
    Oru::AppSettings settings;
    settings.gameKey = "shelf";
    Oru::AppSettings::SetCurrent(settings);
    Oru::Console::SetEnabled(false);  // as a publisher's bridge leaves it
    // Settings that start-up must change, so that a start-up that left them
    // alone would show.
    Engine::WorkerPool::Shared().SetLimits(7, 6);
    Engine::TweenSettings tweens = Engine::Tweens::Settings();
    tweens.keepCompleted = true;
    tweens.logWarnings = true;
    tweens.defaultUpdate = Engine::UpdateMode::Normal;
    Engine::Tweens::Configure(tweens);
    Oru::Reachability::Instance()->Init(9);
    StartUp();
    EXPECT_TRUE(Oru::Console::Enabled());

    // Both start components started the game; the package was entered once.
    EXPECT_EQ(heard, std::vector<std::string>{"entered 1"});
    EXPECT_TRUE(CompIniter::Started());
    EXPECT_EQ(CompIniter::VERSION, Engine::Application::Version());
    EXPECT_EQ(CompIniter::GAMEKEY, "shelf");

    Engine::Node& shared = CompIniter::Instance()->GetNode();
    EXPECT_EQ(shared.Name(), "CompIniter");
    EXPECT_NE(shared.GetComponent<Oru::DownloadManager>(), nullptr);
    EXPECT_EQ(Oru::AssetBundleManager::Instance(), shared.GetComponent<Oru::AssetBundleManager>());
    EXPECT_EQ(Oru::Runloop::Instance(), shared.GetComponent<Oru::Runloop>());
    EXPECT_NE(Oru::Reachability::Instance(), nullptr);
    EXPECT_NE(Oru::DataJson::DS, nullptr);

    char date[16];
    std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    EXPECT_EQ(Log::FilePath(), Oru::PathHelper::DataPath() + "logs/KEX-" + date + ".log");
    EXPECT_TRUE(fs::is_regular_file(Log::FilePath()));

    EXPECT_EQ(Engine::Tweens::Settings().defaultUpdate, Engine::UpdateMode::Fixed);
    EXPECT_FALSE(Engine::Tweens::Settings().keepCompleted);
    EXPECT_FALSE(Engine::Tweens::Settings().logWarnings);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), CompIniter::kFrameRate);
    EXPECT_TRUE(Engine::Application::ScreenNeverSleeps());
    EXPECT_EQ(Engine::WorkerPool::Shared().Limit(Engine::WorkerPool::Lane::Worker), 4);
    EXPECT_EQ(Engine::WorkerPool::Shared().Limit(Engine::WorkerPool::Lane::Io), 4);
    EXPECT_EQ(Oru::Reachability::Instance()->TimeGap(), 2) << "polled every 2 seconds";

    // The UI root, the start node and the services outlive the next scene.
    Engine::SceneManager::LoadSceneFromText("next", R"({"nodes": []})");
    Step();
    EXPECT_NE(Oru::UIRoot2d::Instance(), nullptr);
    EXPECT_NE(Engine::FindNode("GameStart"), nullptr);
    EXPECT_EQ(Oru::Runloop::Instance(), shared.GetComponent<Oru::Runloop>());
    CompIniter::Instance()->StartGame();
    EXPECT_EQ(heard.size(), 1u);
}

// A read-only or full disk under the data folder leaves the game without its
// log file, never without the game.
TEST_F(StartupTest, ADataFolderThatCannotBeWrittenStillStartsTheGame) {
    std::ofstream(root / "plain") << "not a folder";
    Engine::Application::SetDataFolder((root / "plain" / "inside").string());
    Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
    TestSupport::ExpectFaults faults;
    StartUp();
    EXPECT_EQ(heard, std::vector<std::string>{"entered 1"});
    EXPECT_TRUE(faults.Contains("log file"));
    // No file there; the log file stays open for the process, so an earlier
    // start-up in this process may still hold its own.
    EXPECT_FALSE(Log::FilePath().starts_with((root / "plain").string())) << Log::FilePath();
}

// A switch that stopped part way is finished by the next start; while it
// cannot be, the start says so and keeps the plan for a later one.
TEST_F(StartupTest, AnUpdateThatCannotBeSwitchedInWholeIsReportedAndKept) {
    fs::path stage = Oru::UpdateCenter::StagePath();
    fs::path live = Oru::PathHelper::DataPath();
    fs::create_directories(stage / "files");
    std::ofstream(stage / "plan") << "";
    std::ofstream(stage / "files/a.txt") << "new a";
    std::ofstream(stage / "files/b.txt") << "new b";
    fs::create_directories(live / "b.txt/inside");  // a folder stands where the file must go
    auto Text = [](const fs::path& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    TestSupport::ExpectFaults faults;
    StartUp();
    EXPECT_EQ(heard, std::vector<std::string>{"entered 1"});
    EXPECT_TRUE(faults.Contains("could not be switched in whole"));
    EXPECT_TRUE(fs::exists(stage / "plan"));
    EXPECT_EQ(Text(live / "a.txt"), "new a");

    fs::remove_all(live / "b.txt");
    EXPECT_TRUE(Oru::UpdateCenter::CompleteInstallation());
    EXPECT_EQ(Text(live / "b.txt"), "new b");
    EXPECT_FALSE(fs::exists(stage));
}

TEST_F(StartupTest, AFreshStartAfterTheWorldWasShutDownRunsTheStartUpAgain) {
    StartUp();
    Engine::SceneManager::Shutdown();
    EXPECT_FALSE(CompIniter::Started()) << "its services went with the world";
    StartUp();
    EXPECT_TRUE(CompIniter::Started());
    EXPECT_EQ(heard, (std::vector<std::string>{"entered 1", "entered 1"})) << "a fresh domain entered";
    Engine::Node& shared = CompIniter::Instance()->GetNode();
    EXPECT_EQ(shared.Name(), "CompIniter");
    EXPECT_NE(shared.GetComponent<Oru::DownloadManager>(), nullptr);
    EXPECT_EQ(Oru::AssetBundleManager::Instance(), shared.GetComponent<Oru::AssetBundleManager>());
}

TEST_F(StartupTest, EitherLoaderBringsInTheInitScene) {
    fs::create_directories(content / "scenes");
    std::ofstream(content / "scenes/init.json") << kInitScene;
    for (const char* loader : {"InitLoader", "LoadingScene"}) {
        SCOPED_TRACE(loader);
        Engine::SceneManager::LoadSceneFromText(
            "start",
            std::string(R"({"nodes": [{"name": "Loader", "components": [{"type": ")") + loader + R"("}]}]})");
        for (int i = 0; i < 5; ++i) {
            Step();
        }
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "init");
        EXPECT_EQ(Engine::SceneManager::GetSceneByName("start"), nullptr);
    }
    EXPECT_EQ(heard, std::vector<std::string>{"entered 1"});
}

TEST_F(StartupTest, WithoutAUiRootTheStartUpStopsThere) {
    EXPECT_THROW(CompIniter::Instance()->StartGame(), std::logic_error);
    EXPECT_TRUE(heard.empty());
    EXPECT_NE(CompIniter::Instance()->GetNode().Name(), "CompIniter");
}

TEST_F(StartupTest, TheLanguageFollowsTheStoredChoiceOrTheDevice) {
    struct Case {
        int stored;  ///< kFollowDevice stands for no stored value
        const char* device;
        std::vector<const char*> packaged;
        const char* folder;
    };
    const Case cases[] = {
        {CompIniter::kFollowDevice, "zh_CN", {"zh-cn", "br"}, "Zh-cn/"},
        {CompIniter::kFollowDevice, "zh_TW", {"zh-cn"}, "Zh-cn/"},
        {CompIniter::kFollowDevice, "pt_BR", {"br"}, "Br/"},
        {CompIniter::kFollowDevice, "pt_BR", {}, "Default/"},
        {CompIniter::kFollowDevice, "fr_FR", {"zh-cn", "br"}, "Default/"},
        {5, "en_US", {"br"}, "Br/"},
        {5, "en_US", {}, "Default/"},
        {0, "zh_CN", {"zh-cn"}, "Default/"},  // only the Brazilian choice is honoured
        {3, "pt_BR", {"br"}, "Default/"},
    };
    fs::path languages = content / Oru::PathHelper::AssetBundlePath() / "assets/bundleediting/resources";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.device);
        fs::remove_all(languages);
        for (const char* folder : c.packaged) {
            fs::create_directories(languages / folder);
        }
        Engine::Preferences::DeleteKey(CompIniter::kLanguagePreference);
        if (c.stored != CompIniter::kFollowDevice) {
            Engine::Preferences::SetInt(CompIniter::kLanguagePreference, c.stored);
        }
        ::setenv("LANGUAGE", c.device, 1);
        CompIniter::Instance()->SetCurLanguage();
        EXPECT_EQ(Oru::PathHelper::GetCurLangPath(), c.folder);
    }
    ::unsetenv("LANGUAGE");
}

TEST_F(StartupTest, PauseFocusAndQuitReachTheBusAndTheJsonStore) {
    StartUp();
    std::vector<std::string> events;
    for (const char* name : {"applicationPause", "applicationFocus"}) {
        CrossCtxEvtManager::AddEvtListener(
            name, Oru::ObjEvtListener(nullptr, name, [&, name](const Engine::Value& v) {
                // The store closes only after every listener ran.
                events.push_back(std::string(name) + (v.AsBool() ? " on" : " off") +
                                 (Oru::DataJson::DS ? " open" : " closed"));
            }));
    }
    CrossCtxEvtManager::AddNoArgEvtListener(
        "applicationQuit", Oru::EvtListener(nullptr, "quit", [&] { events.push_back("quit"); }));
    Engine::Frame::SendApplicationPause(true);
    EXPECT_EQ(Oru::DataJson::DS, nullptr);
    Engine::Frame::SendApplicationPause(false);
    EXPECT_NE(Oru::DataJson::DS, nullptr);
    Engine::Frame::SendApplicationFocus(false);
    EXPECT_NE(Oru::DataJson::DS, nullptr);
    Engine::Frame::SendApplicationQuit();
    EXPECT_EQ(Oru::DataJson::DS, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"applicationPause on open", "applicationPause off closed",
                                                "applicationFocus off open", "quit"}));
}

TEST_F(StartupTest, ReloadEntersThePackageAgainInAFreshDomain) {
    // The packaged configuration database, and an updated copy in the data folder.
    auto makeDb = [](const fs::path& path) {
        fs::create_directories(path.parent_path());
        Oru::SqliteConnection db(path.string(), 0x2 | 0x4);
        db.Execute("CREATE TABLE facts (name TEXT)");
    };
    makeDb(content / "Settings/config.db");
    StartUp();
    auto firstApp = Script::HotfixManager::Instance().GetApp();
    fs::path updated = fs::path(Oru::PathHelper::DataPath()) / "Settings/config.db";
    makeDb(updated);

    bool completed = false;
    Oru::UIRoot2d* ui = Oru::UIRoot2d::Instance();
    ui->Reload(Engine::Action([&] { completed = true; }));
    EXPECT_FALSE(completed);  // the asset system re-reads its map first, a frame later
    Step();
    Step();
    EXPECT_TRUE(completed);
    EXPECT_EQ(ui->ReloadCount(), 1);
    // A fresh domain counts its own entry; the old one would have said 2.
    EXPECT_EQ(heard, (std::vector<std::string>{"entered 1", "entered 1"}));
    auto app = Script::HotfixManager::Instance().GetApp();
    EXPECT_NE(app, firstApp);
    EXPECT_EQ(app->asset, firstApp->asset);  // the module came through the asset door again
    EXPECT_EQ(app->asset->references, 1);    // the old app gave its reference back
    EXPECT_EQ(Oru::DataSqlite::s_path, updated.string());
    EXPECT_NE(Oru::DataJson::DS, nullptr);

    // Only the new domain answers: the old one's listener went with it.
    firstApp.reset();
    heard.clear();
    CrossCtxEvtManager::PubNoArgEvt("ping");
    EXPECT_EQ(heard, std::vector<std::string>{"pong 1"});

    // Without any database the reload says so and still enters the package.
    fs::remove(updated);
    fs::remove(content / "Settings/config.db");
    ui->Reload({});
    Step();
    Step();
    EXPECT_EQ(ui->ReloadCount(), 2);
    EXPECT_EQ(heard.back(), "entered 1");
    EXPECT_EQ(Oru::DataSqlite::DB, nullptr);
    EXPECT_TRUE(Printed("Reload: no configuration database"));
}

}  // namespace
