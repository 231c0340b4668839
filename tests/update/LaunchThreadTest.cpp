// The launch as the game runs it: start scene, start-up, the script package's
// first-run release and update behind its progress panel against a real
// nginx, the reload, then the game's first scene on the new content.
#include "core/settings/AppSettings.h"
#include "core/startup/CompIniter.h"
#include "core/ui/UIRoot2d.h"
#include "engine/os/Package.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "support/PackedContent.h"
#include "support/TestServers.h"
#include "update/UpdateDriver.h"

using namespace Oru;
using TestSupport::Nginx;
namespace fs = std::filesystem;

namespace {

class LaunchThreadTest : public UpdateDriverFixture {
protected:
    void SetUp() override {
        UpdateDriverFixture::SetUp();
        // Installed: content version 1, already released into the data folder;
        // scenes, art and the script package are the game's own.
        BuildVersion(content, 1);
        InstallAsReleased(content);
        before = Tree(DataPath());
        TestSupport::MountPackedContent();
        CompIniter::requestedScene = "empty";
    }
    void TearDown() override {
        Engine::Resources::UnmountAll();
        UpdateDriverFixture::TearDown();
    }

    void Launch(const std::string& updateUrl) {
        AppSettings settings;
        settings.updateUrl = updateUrl;
        AppSettings::SetCurrent(settings);
        Engine::SceneManager::LoadScene("start");
        ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::GetActiveScene().Name() == "empty"; }));
    }
    /// What the game reads now: the database the reload opened, the bundle and
    /// an extracted file as the path search resolves them.
    std::string DatabaseGreeting() {
        if (!DataSqlite::DB) {
            return "";
        }
        auto rows = DataSqlite::DB->QueryValues("SELECT value FROM facts WHERE name = 'greeting'");
        return rows.empty() ? "" : rows[0][0].AsString();
    }
    std::string BundleGreeting() {
        auto bundle = Engine::Archive::Open(PathHelper::FullPathForFileName(BundlePath()).FullPath);
        auto bytes = bundle ? bundle->Read("greeting.txt") : std::nullopt;
        return bytes ? std::string(bytes->begin(), bytes->end()) : "";
    }
    /// The data folder without the day's log.
    std::map<std::string, std::string> GameFiles() {
        auto files = Tree(DataPath());
        std::erase_if(files, [](const auto& entry) { return entry.first.starts_with("logs/"); });
        return files;
    }
    Engine::Node* Panel() { return UIRoot2d::Instance()->GetLayerByIndex(3)->FindChild("UpdatePanel"); }

    std::map<std::string, std::string> before;
};

TEST_F(LaunchThreadTest, AnUpdateIsInstalledAtLaunchAndTheGameGoesOnAfterTheReload) {
    fs::path served = root / "www" / "game";
    BuildVersion(served, 2);
    Nginx server(root / "www", root / "nginx");
    ASSERT_TRUE(server.Running());
    EventLog log;

    Launch(server.Url("/game/meta.json"));
    EXPECT_TRUE(log.Has("unzipFinish"));
    EXPECT_EQ(UIRoot2d::Instance()->ReloadCount(), 1);
    EXPECT_EQ(Differences(GameFiles(), Installed(served)), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(DataPath() / "old.txt"));
    EXPECT_EQ(DatabaseGreeting(), "value v2");
    EXPECT_EQ(BundleGreeting(), "hello v2");
    EXPECT_EQ(Read(PathHelper::FullPathForFileName("packs/level/page.txt").FullPath), "page v2");
    EXPECT_FALSE(Panel()->ActiveSelf());
}

TEST_F(LaunchThreadTest, WithTheServerDownTheGameStartsOnWhatItHas) {
    EventLog log;
    Launch("http://127.0.0.1:" + std::to_string(TestSupport::FreeLoopbackPort()) + "/game/meta.json");
    EXPECT_TRUE(log.Has(std::string("checkUpdateFinish=") + UpdateCenter::kCheckFailedText));
    EXPECT_EQ(UIRoot2d::Instance()->ReloadCount(), 0);
    EXPECT_EQ(Differences(GameFiles(), before), std::vector<std::string>{});
    EXPECT_EQ(BundleGreeting(), "hello v1");
    EXPECT_FALSE(Panel()->ActiveSelf());
}

TEST_F(LaunchThreadTest, WithoutAnUpdateAddressNothingIsAsked) {
    EventLog log;
    Launch("");
    EXPECT_EQ(log.Count("checkUpdateFinish"), 0);
    EXPECT_EQ(UIRoot2d::Instance()->ReloadCount(), 0);
    EXPECT_EQ(Differences(GameFiles(), before), std::vector<std::string>{});
}

}  // namespace
