// Items that need no download (removed, or already in the download folder
// for the same hash) finish at once; ten thousand of them must not nest ten
// thousand calls deep.
#include <sys/resource.h>

#include "support/TestServers.h"
#include "update/UpdateDriver.h"

using namespace Oru;
namespace fs = std::filesystem;

namespace {

constexpr int kRemoved = 5000;
constexpr int kPresent = 5000;
constexpr rlim_t kSmallStack = 1024 * 1024;

/// One manifest entry, with the comma before every entry but the first.
std::string Entry(int index, const std::string& path, const std::string& hash) {
    return (index ? ",\"" : "\"") + path + "\":{\"hash\":\"" + hash + "\",\"size\":\"1\"}";
}

TEST_F(UpdateDriverFixture, TenThousandItemsWithoutDownloadsThread) {
    std::string local = R"({"version":1,"files":{)";
    std::string cloud = R"({"version":2,"files":{)";
    for (int i = 0; i < kRemoved; ++i) {
        std::string path = "gone/" + std::to_string(i) + ".txt";
        local += Entry(i, path, "h");
        Write(DataPath() / path, "x");
    }
    fs::path downloads = PathHelper::DownloadPath();
    for (int i = 0; i < kPresent; ++i) {
        std::string path = "kept/" + std::to_string(i) + ".txt";
        std::string hash = "h" + std::to_string(i);
        cloud += Entry(i, path, hash);
        Write(downloads / path, "y");
        Write(downloads / (path + UpdateCenter::kFetchedHashSuffix), hash);
    }
    Write(DataPath() / "meta.json", local + "}}");
    std::string served = cloud + "}}";
    TestSupport::RawServer server(
        [&](int socket, const TestSupport::RawServer::Request&, TestSupport::RawServer&) {
            TestSupport::RawServer::Answer(socket, "200 OK",
                                           {"Content-Length: " + std::to_string(served.size())}, served);
        });

    // A small stack, so that nesting per item would overflow it.
    rlimit before{};
    ::getrlimit(RLIMIT_STACK, &before);
    rlimit small = before;
    small.rlim_cur = std::min(before.rlim_cur, kSmallStack);
    ::setrlimit(RLIMIT_STACK, &small);
    EventLog log;
    bool done = DriveUpdate(server.Url("/meta.json"), log);
    ::setrlimit(RLIMIT_STACK, &before);

    ASSERT_TRUE(done);
    EXPECT_TRUE(log.Has("downloadSingleProgress=10000/10000"));
    EXPECT_EQ(server.Requests(), 2);  // the check and the manifest: nothing else fetched
    EXPECT_TRUE(fs::is_empty(DataPath() / "gone"));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(DataPath() / "kept")) {
        kept += Read(entry.path()) == "y" ? 1 : 0;
    }
    EXPECT_EQ(kept, kPresent);
    EXPECT_EQ(Read(DataPath() / "meta.json"), served);
}

}  // namespace
