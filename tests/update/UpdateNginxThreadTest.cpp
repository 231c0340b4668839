// A game on content version 1 updates against a real nginx: to version 2 (a
// changed bundle, a changed configuration database, an archive and a removed
// file), then to version 3 (the same archive changed again). What the game
// then shows is checked where the game reads it: the path search, the
// configuration database and the bundle it resolves.
#include "engine/os/Package.h"
#include "support/TestServers.h"
#include "update/UpdateDriver.h"

using namespace Oru;
using TestSupport::Nginx;
namespace fs = std::filesystem;

namespace {

class UpdateNginxThreadTest : public UpdateDriverFixture {
protected:
    /// Where the game reads a file from after a reload.
    std::string Resolve(const std::string& name) {
        PathHelper::PurgeCachedEntries();
        return PathHelper::FullPathForFileName(name).FullPath;
    }
    std::string ConfigGreeting() {
        DataSqlite::Close();
        DataSqlite::Init(Resolve("Settings/config.db"));
        auto rows = DataSqlite::DB->QueryValues("SELECT value FROM facts WHERE name = 'greeting'");
        DataSqlite::Close();
        return rows.empty() ? "" : rows[0][0].AsString();
    }
    std::string BundleGreeting() {
        auto bundle = Engine::Archive::Open(Resolve(BundlePath()));
        if (!bundle) {
            return "";
        }
        auto bytes = bundle->Read("greeting.txt");
        return bytes ? std::string(bytes->begin(), bytes->end()) : "";
    }
};

TEST_F(UpdateNginxThreadTest, VersionOneUpdatesToTwoThenThree) {
    // Installed: version 1, packaged and already released into the data folder.
    BuildVersion(content, 1);
    InstallAsReleased(content);
    fs::path served = root / "www" / "game";
    Nginx server(root / "www", root / "nginx");
    ASSERT_TRUE(server.Running());
    EXPECT_EQ(ConfigGreeting(), "value v1");
    EXPECT_EQ(BundleGreeting(), "hello v1");

    BuildVersion(served, 2);
    {
        EventLog log;
        ASSERT_TRUE(DriveUpdate(server.Url("/game/meta.json"), log));
        EXPECT_FALSE(log.Has("updateFailed=record"));
        EXPECT_EQ(log.Count("unzipFinish"), 1);
        EXPECT_TRUE(log.Has("downloadSingleProgress=4/4"));  // bundle, database, archive, removal
    }
    EXPECT_EQ(Differences(Tree(DataPath()), Installed(served)), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(DataPath() / "old.txt"));
    EXPECT_FALSE(fs::exists(DataPath() / "Update"));
    EXPECT_EQ(Resolve("Settings/config.db"), (DataPath() / "Settings/config.db").string());
    EXPECT_EQ(ConfigGreeting(), "value v2");
    EXPECT_EQ(BundleGreeting(), "hello v2");
    EXPECT_EQ(Read(Resolve("packs/level/page.txt")), "page v2");
    ResManifest installed;
    installed.Parse((DataPath() / "meta.json").string());
    EXPECT_EQ(installed.AppVersionCode(), 2);

    BuildVersion(served, 3);
    {
        EventLog log;
        ASSERT_TRUE(DriveUpdate(server.Url("/game/meta.json"), log));
        EXPECT_TRUE(log.Has("downloadSingleProgress=1/1"));  // the archive alone
    }
    EXPECT_EQ(Differences(Tree(DataPath()), Installed(served)), std::vector<std::string>{});
    EXPECT_EQ(Read(Resolve("packs/level/page.txt")), "page v3");
    EXPECT_EQ(Read(Resolve("packs/level/extra/new.txt")), "new in v3");
    EXPECT_EQ(ConfigGreeting(), "value v2");

    // Nothing new: the flow says so and leaves the data folder alone.
    EventLog again;
    ASSERT_TRUE(DriveUpdate(server.Url("/game/meta.json"), again));
    EXPECT_EQ(again.Last("metaDownloadFinish").AsRecord<UpdateDataEntity>()->data, "0.00B");
    EXPECT_TRUE(again.Has("downloadSingleProgress=0/0"));
    auto unchanged = Tree(DataPath());
    EXPECT_EQ(unchanged.erase("Update/meta.json"), 1u);  // fetched, and nothing to install
    EXPECT_EQ(Differences(unchanged, Installed(served)), std::vector<std::string>{});
}

TEST_F(UpdateNginxThreadTest, StaleDownloadsAreNotInstalledAsNew) {
    BuildVersion(content, 1);
    InstallAsReleased(content);
    fs::path served = root / "www" / "game";
    BuildVersion(served, 2);
    Nginx server(root / "www", root / "nginx");
    ASSERT_TRUE(server.Running());
    // Left in the download folder by an older update: the old archive, whole,
    // and a partial bundle, neither fetched for the hashes now served.
    fs::path downloads = PathHelper::DownloadPath();
    fs::create_directories(downloads / "packs");
    fs::copy_file(content / "packs/level.zip", downloads / "packs/level.zip");
    fs::create_directories((downloads / BundlePath()).parent_path());
    Write(downloads / (BundlePath() + ".download"), Read(content / BundlePath()).substr(0, 10));

    EventLog log;
    ASSERT_TRUE(DriveUpdate(server.Url("/game/meta.json"), log));
    EXPECT_EQ(Differences(Tree(DataPath()), Installed(served)), std::vector<std::string>{});
    EXPECT_EQ(Read(Resolve("packs/level/page.txt")), "page v2");
    EXPECT_EQ(BundleGreeting(), "hello v2");
}

TEST_F(UpdateNginxThreadTest, RefusedManifestsAndAServerThatIsDown) {
    BuildVersion(content, 1);
    InstallAsReleased(content);
    auto before = Tree(DataPath());
    Nginx server(root / "www", root / "nginx");
    ASSERT_TRUE(server.Running());
    const char* refused[] = {
        R"({"version":2,"files":{"../outside.txt":{"hash":"1","size":"3"}}})",
        R"({"version":2,"files":{"/tmp/outside.txt":{"hash":"1","size":"3"}}})",
        R"({"version":2,"files":{"same.txt":{"hash":"1","size":"three"}}})",
        "{ not json",
    };
    for (const char* manifest : refused) {
        SCOPED_TRACE(manifest);
        Write(root / "www/evil/meta.json", manifest);
        EventLog log;
        EXPECT_FALSE(DriveUpdate(server.Url("/evil/meta.json"), log));
        auto entity = log.Last("metaDownloadFinish").AsRecord<UpdateDataEntity>();
        ASSERT_TRUE(entity);
        ASSERT_TRUE(entity->error);
        EXPECT_EQ(entity->error->Domain, ErrorDomain::Update);
        EXPECT_EQ(entity->error->Code, ResManifest::kManifestRefused);
        EXPECT_EQ(UpdateCenter::Instance().CheckData()->GetUpdateContentList().size(), 0u);
    }
    auto after = Tree(DataPath());
    EXPECT_EQ(after.erase("Update/meta.json"), 1u);
    EXPECT_EQ(Differences(after, before), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(root / "outside.txt"));

    // No server: the check fails and the game goes on with what it has.
    EventLog down;
    EXPECT_FALSE(DriveUpdate(
        "http://127.0.0.1:" + std::to_string(TestSupport::FreeLoopbackPort()) + "/meta.json", down));
    EXPECT_TRUE(down.Has(std::string("checkUpdateFinish=") + UpdateCenter::kCheckFailedText));
}

}  // namespace
