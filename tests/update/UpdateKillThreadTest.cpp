// An update killed at random points and started again ends with the data
// folder the server describes, and never fetches again what it already had.
#include <algorithm>
#include <csignal>
#include <random>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestServers.h"
#include "update/UpdateDriver.h"

using namespace Oru;
namespace fs = std::filesystem;

extern char** environ;

namespace {

constexpr std::size_t kBulkBytes = 1536 * 1024;
constexpr int kKills = 6;
constexpr std::uint32_t kSeed = 20261229;

class UpdateKillThreadTest : public UpdateDriverFixture {
protected:
    /// The data folder without the download cache and the stage.
    std::map<std::string, std::string> Content() {
        auto tree = Tree(DataPath());
        std::erase_if(tree, [](const auto& entry) {
            return entry.first.rfind("Update/", 0) == 0 || entry.first.rfind(".stage/", 0) == 0;
        });
        return tree;
    }
};

// The installation window: the child below installs an update and kills
// itself a few milliseconds into it; the next start (the installation's
// completion, with the server down) must find one whole version, and a start
// with the server up the new one.
constexpr const char* kChildData = "FOLIO_INSTALL_CHILD_DATA";
constexpr const char* kChildUrl = "FOLIO_INSTALL_CHILD_URL";
constexpr const char* kChildDelay = "FOLIO_INSTALL_CHILD_DELAY_US";
constexpr const char* kChildFromPlan = "FOLIO_INSTALL_CHILD_FROM_PLAN";
constexpr int kInstallKills = 50;

TEST_F(UpdateKillThreadTest, KillsDuringTheInstallationLeaveOneWholeVersion) {
    BuildVersion(content, 1);
    fs::path served = root / "www" / "game";
    BuildVersion(served, 2);
    ZipEntries many;
    for (int i = 0; i < 3000; ++i) {  // a switch long enough for kills to land inside it
        many.emplace_back("many/" + std::to_string(i) + ".txt", "page " + std::to_string(i));
    }
    MakeArchive(served / "packs/many.zip", many, ZipCompression::kStore);
    ResManifest::Publish(served.string(), 2);
    const auto oldVersion = Installed(content);
    const auto newVersion = Installed(served);
    TestSupport::Nginx server(root / "www", root / "nginx");
    ASSERT_TRUE(server.Running());

    std::mt19937 random(kSeed);
    int mixedBeforeCompletion = 0;
    int endedOld = 0;
    int endedNew = 0;
    for (int kill = 0; kill < kInstallKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        fs::path downloads = root / "downloads";
        if (fs::exists(DataPath() / "Update")) {
            fs::rename(DataPath() / "Update", downloads);  // kept, so that every start installs at once
        }
        fs::remove_all(DataPath());
        InstallAsReleased(content);
        if (fs::exists(downloads)) {
            fs::rename(downloads, DataPath() / "Update");
        }
        // Half the kills from the moment the plan is written (the switch), half
        // from the start of the installation (the stage).
        bool fromPlan = kill % 2 == 0;
        int delayUs = std::uniform_int_distribution<int>(0, fromPlan ? 250000 : 60000)(random);
        std::string filter = "--gtest_filter=UpdateKillThreadTest.InstallingChild";
        std::vector<std::string> environment = {std::string(kChildData) + "=" + data.string(),
                                                std::string(kChildUrl) + "=" + server.Url("/game/meta.json"),
                                                std::string(kChildDelay) + "=" + std::to_string(delayUs),
                                                std::string(kChildFromPlan) + "=" + (fromPlan ? "1" : "0")};
        for (char** entry = environ; *entry; ++entry) {
            environment.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string quiet = "--gtest_brief=1";
        char* argv[] = {self.data(), filter.data(), quiet.data(), nullptr};
        pid_t child = -1;
        ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) == 0));

        auto found = Content();
        mixedBeforeCompletion += found != oldVersion && found != newVersion ? 1 : 0;
        // The next start, with the server down.
        EXPECT_TRUE(UpdateCenter::CompleteInstallation());
        found = Content();
        bool isOld = Differences(found, oldVersion).empty();
        bool isNew = Differences(found, newVersion).empty();
        EXPECT_TRUE(isOld || isNew) << testing::PrintToString(Differences(found, newVersion));
        endedOld += isOld ? 1 : 0;
        endedNew += isNew ? 1 : 0;
        EXPECT_FALSE(fs::exists(UpdateCenter::StagePath()));
    }
    std::printf("installation kills: %d mixed before the next start, then %d old and %d new\n",
                mixedBeforeCompletion, endedOld, endedNew);

    // A start with the server up ends on the new version.
    EventLog log;
    ASSERT_TRUE(DriveUpdate(server.Url("/game/meta.json"), log));
    EXPECT_EQ(Differences(Content(), newVersion), std::vector<std::string>{});
}

// The child process of the test above; it does nothing in a run of its own.
TEST_F(UpdateKillThreadTest, InstallingChild) {
    const char* folder = std::getenv(kChildData);
    if (!folder) {
        GTEST_SKIP() << "the child of KillsDuringTheInstallationLeaveOneWholeVersion";
    }
    Engine::Application::SetDataFolder(folder);
    PathHelper::Init(EnumI18nType::kDefault);
    std::chrono::microseconds delay(std::atoi(std::getenv(kChildDelay)));
    fs::path watched = std::string(std::getenv(kChildFromPlan)) == "1"
                           ? fs::path(UpdateCenter::StagePath()) / "plan"
                           : fs::path(UpdateCenter::StagePath());
    std::thread killer([=] {
        while (!fs::exists(watched)) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        std::this_thread::sleep_for(delay);
        ::kill(::getpid(), SIGKILL);
    });
    killer.detach();
    EventLog log;
    bool done = DriveUpdate(std::getenv(kChildUrl), log);
    std::_Exit(done ? 0 : 1);
}

TEST_F(UpdateKillThreadTest, KilledAndStartedAgainTheDataFolderEndsAsServed) {
    BuildVersion(content, 1, kBulkBytes);
    InstallAsReleased(content);
    fs::path served = root / "www" / "game";
    BuildVersion(served, 2, kBulkBytes);
    TestSupport::Nginx server(root / "www", root / "nginx", "2m");
    ASSERT_TRUE(server.Running());
    std::string url = server.Url("/game/meta.json");

    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delayMs(50, 1200);
    bool finishedEarly = false;
    for (int kill = 0; kill < kKills && !finishedEarly; ++kill) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            EventLog log;
            ::_exit(DriveUpdate(url, log) ? 0 : 1);
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
        int status = 0;
        pid_t done = 0;
        while (done == 0 && std::chrono::steady_clock::now() < deadline) {
            done = ::waitpid(child, &status, WNOHANG);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        } else {
            finishedEarly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    EventLog log;
    ASSERT_TRUE(DriveUpdate(url, log));
    EXPECT_EQ(Differences(Content(), Installed(served)), std::vector<std::string>{});

    // Each file's requests, in the order they began, ask for ever later bytes:
    // what was had is kept, unless a partial file that fails its check is
    // dropped and fetched again from the start. (The log is in the order
    // requests ended; a killed client's request may end after its successor's.)
    std::map<std::string, std::vector<std::pair<double, long>>> starts;
    std::ifstream access(server.Log());
    std::string line;
    while (std::getline(access, line)) {
        std::istringstream fields(line);
        std::string uri, range, status, bytes;
        double end = 0;
        double duration = 0;
        fields >> uri >> range >> status >> bytes >> end >> duration;
        if (uri == "/game/meta.json") {
            continue;
        }
        std::size_t equals = range.find('=');
        starts[uri].emplace_back(end - duration,
                                 equals == std::string::npos ? 0 : std::stol(range.substr(equals + 1)));
    }
    EXPECT_FALSE(starts.empty());
    for (auto& [uri, requests] : starts) {
        std::sort(requests.begin(), requests.end());
        for (std::size_t i = 1; i < requests.size(); ++i) {
            const long from = requests[i].second;
            EXPECT_TRUE(from == 0 || from >= requests[i - 1].second)
                << uri << ": request " << i << " asks from " << from << " after " << requests[i - 1].second;
        }
    }
}

}  // namespace
