// An update killed at random points and started again ends with the data
// folder the server describes, and never fetches again what it already had.
#include <algorithm>
#include <csignal>
#include <random>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "support/TestServers.h"
#include "update/UpdateDriver.h"

using namespace Oru;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBulkBytes = 1536 * 1024;
constexpr int kKills = 6;
constexpr std::uint32_t kSeed = 20261229;

class UpdateKillThreadTest : public UpdateDriverFixture {
protected:
    /// The data folder without the download cache.
    std::map<std::string, std::string> Content() {
        auto tree = Tree(DataPath());
        std::erase_if(tree, [](const auto& entry) { return entry.first.rfind("Update/", 0) == 0; });
        return tree;
    }
};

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
    // what was had is kept. (The log is in the order requests ended; a killed
    // client's request may end after its successor's.)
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
        EXPECT_TRUE(std::is_sorted(requests.begin(), requests.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })) << uri;
    }
}

}  // namespace
