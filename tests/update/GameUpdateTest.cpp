// The game itself, started as a player starts it: an update is installed and
// kept across starts with the server up or down, on the desktop and as on a
// handset, and quitting in the middle of a download ends cleanly.
#include <atomic>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <xxhash.h>

#include "data/files/PathHelper.h"
#include "engine/os/Application.h"
#include "engine/os/Package.h"
#include "support/TempFolders.h"
#include "support/TestServers.h"
#include "update/ResManifest.h"

// Handed to posix_spawn, so that the game inherits the environment of the test process.
extern char** environ;

using namespace Oru;
using TestSupport::RawServer;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNewFile = "Extra/update.txt";
constexpr const char* kBigFile = "Extra/big.bin";

// Each test publishes an update below served(), lets Play run the real binary on the shared data
// folder and then looks at what the game left on disk. Nothing is called inside the game, so the
// only evidence is the wait status, the files and the requests the server saw.
class GameUpdateTest : public TestSupport::TempFolderTest {
protected:
    GameUpdateTest() : TempFolderTest("folio-game-update") {}

    /// The packaged content's manifest with one more file, at the next version.
    /// A handset's package carries its own platform's bundles.
    void PublishUpdate(const std::vector<std::pair<std::string, std::string>>& extra, bool phone = false) {
        ResManifest packaged;
        if (phone) {
            auto package = Engine::Archive::Open(std::string(FOLIO_RES_DIR) + ".apk");
            auto bytes = package ? package->Read("assets/meta.json") : std::nullopt;
            // A failed ASSERT leaves only this helper, and it needs a void return type. That is
            // why the new number travels through the member version instead of a return value.
            ASSERT_TRUE(bytes);
            packaged.ParseText(std::string(bytes->begin(), bytes->end()), "the package's manifest");
        } else {
            packaged.Parse((fs::path(FOLIO_RES_DIR) / "meta.json").string());
        }
        // One above the packaged number, say 41 becoming 42, so that DataVersion can tell an
        // installed update from the packaged content.
        version = packaged.AppVersionCode() + 1;
        std::string files;
        // The packaged entries go over with hash and size unchanged, while their files are not put
        // below served(). A game that asked for one of them would get a 404, and the request would
        // show in the counts.
        for (const auto& [path, header] : packaged.AllResMd5()) {
            files +=
                fmt::format("\"{}\":{{\"hash\":\"{}\",\"size\":\"{}\"}},", path, header.hash, header.size);
        }
        for (const auto& [path, bytes] : extra) {
            // Written before the entry is formatted, because FileHelperHash reads the file back
            // from the disk.
            Write(served() / path, bytes);
            files += fmt::format("\"{}\":{{\"hash\":\"{}\",\"size\":\"{}\"}},", path,
                                 FileHelperHash(served() / path), bytes.size());
        }
        // Each entry ends in a comma and JSON allows none after the last. This relies on at least
        // one entry, from the package or from extra.
        files.pop_back();
        Write(served() / "meta.json", fmt::format("{{\"version\":{},\"files\":{{{}}}}}", version, files));
    }
    static std::string FileHelperHash(const fs::path& path);

    /// Runs the game for some frames; the wait status.
    int Play(bool phone, int frames, const std::string& updateUrl) {
        Write(root / "settings.json", fmt::format("{{\"updateUrl\":\"{}\"}}", updateUrl));
        // The binary is looked for in bin, beside the resource folder.
        std::string binary = (fs::path(FOLIO_RES_DIR).parent_path() / "bin" / "folio").string();
        std::vector<std::string> arguments = {binary,       "--headless",
                                              "--size",     "32x57",
                                              "--frames",   std::to_string(frames),
                                              "--data",     data.string(),
                                              "--settings", (root / "settings.json").string()};
        if (phone) {
            arguments.emplace_back("--phone");
        }
        // The pointers lead into the strings of arguments, so nothing may be added to that vector
        // from here until the spawn. The list must also end in a null pointer.
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string log = (root / "game.log").string();
        // Appending keeps the output of all starts of a test in one log. Descriptor 1 has to be
        // opened before descriptor 2 is made a copy of it, as the actions run in the order they
        // were added.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The raw status, not an exit code: callers test WIFEXITED first, so that a death by
        // signal is not taken for a normal exit.
        return status;
    }

    /// The data folder the game uses.
    fs::path GameData(bool phone) {
        // The game picks its folder in its own process, so the test works out the same path here.
        // The mobile flag must be set before Init and DataPath, and it goes back to the desktop
        // for whatever runs next.
        Engine::Application::SetMobile(phone);
        PathHelper::Init(EnumI18nType::kDefault);
        fs::path path = PathHelper::DataPath();
        Engine::Application::SetMobile(false);
        return path;
    }
    // Reads the manifest the game keeps in its data folder, so it reports what was really
    // installed.
    int DataVersion(bool phone) {
        ResManifest manifest;
        manifest.Parse((GameData(phone) / "meta.json").string());
        return manifest.AppVersionCode();
    }

    /// Serves the update folder with ranges and counts the requests per path.
    RawServer::Handler Serving(std::map<std::string, int>& requests, std::mutex& lock) {
        // The handler holds references to the map and the mutex, so both must be declared before
        // the server that uses it and outlive it.
        return [this, &requests, &lock](int socket, const RawServer::Request& request, RawServer&) {
            // Without its leading slash "/Extra/update.txt" equals the manifest's key. With the
            // slash, joining it to served() would give an absolute path outside the folder.
            std::string path = request.path.substr(1);
            {
                std::lock_guard guard(lock);
                ++requests[path];
            }
            std::ifstream file(served() / path, std::ios::binary);
            if (!file) {
                RawServer::Answer(socket, "404 Not Found", {"Content-Length: 0"}, "");
                return;
            }
            std::string body(std::istreambuf_iterator<char>(file), {});
            auto range = request.headers.find("range");
            // For "bytes=8192-" the first six characters are dropped and stoul stops at the dash,
            // which gives 8192.
            std::size_t from = range == request.headers.end() ? 0 : std::stoul(range->second.substr(6));
            // An empty file has no last byte to name in a Content-Range, as size() - 1 would wrap
            // around, so it is answered whole.
            if (range == request.headers.end() || body.empty()) {
                RawServer::Answer(socket, "200 OK", {"Content-Length: " + std::to_string(body.size())}, body);
                return;
            }
            // substr throws for a start past the end, hence the limit.
            std::string part = body.substr(std::min(from, body.size()));
            RawServer::Answer(
                socket, "206 Partial Content",
                {"Content-Length: " + std::to_string(part.size()),
                 fmt::format("Content-Range: bytes {}-{}/{}", from, body.size() - 1, body.size())},
                part);
        };
    }

    fs::path served() const { return root / "www"; }
    // Number of the update published last, 0 before the first PublishUpdate.
    int version = 0;
};

}  // namespace

// XXH32 with seed 0 over the whole file, as eight lower-case hex digits. The padding matters:
// 0x1a2b has to read 00001a2b.
std::string GameUpdateTest::FileHelperHash(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(file), {});
    return fmt::format("{:08x}", XXH32(bytes.data(), bytes.size(), 0));
}

namespace {

TEST_F(GameUpdateTest, AnUpdateIsKeptAcrossStartsWithTheServerUpOrDown) {
    constexpr int kFrames = 120;
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "as on a handset" : "on the desktop");
        PublishUpdate({{kNewFile, "a page that came with the update"}}, phone);
        // The handset round must not find what the desktop round installed.
        fs::remove_all(data);
        fs::create_directories(data);
        std::map<std::string, int> requests;
        std::mutex lock;
        {
            // The enclosing block ends this server before the counts are read and before the start
            // that has to manage without it.
            RawServer server(Serving(requests, lock));
            std::string url = server.Url("/meta.json");
            int status = Play(phone, kFrames, url);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(DataVersion(phone), version);
            EXPECT_EQ(Read(GameData(phone) / kNewFile), "a page that came with the update");

            status = Play(phone, kFrames, url);  // again, the server up
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(DataVersion(phone), version);
        }
        std::lock_guard guard(lock);
        EXPECT_EQ(requests[kNewFile], 1);  // nothing fetched again
        // The map counts paths, not requests, so asking for the manifest at both starts is fine,
        // while fetching any packaged file would add a third entry.
        EXPECT_EQ(requests.size(), 2u);    // the manifest and the new file

        int port = TestSupport::FreeLoopbackPort();
        int status =
            Play(phone, kFrames, fmt::format("http://127.0.0.1:{}/meta.json", port));  // the server down
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(DataVersion(phone), version);
        EXPECT_EQ(Read(GameData(phone) / kNewFile), "a page that came with the update");
    }
}

TEST_F(GameUpdateTest, QuittingDuringADownloadEndsCleanly) {
    constexpr int kQuits = 20;
    // 24 MiB make 384 pieces of 65536 bytes. With a pause of 0.02 s after each, the whole file
    // takes more than seven seconds.
    std::string big(24 << 20, 'b');
    PublishUpdate({{kBigFile, big}});
    std::atomic<int> cut{0};
    // The big file trickles, so that a quit finds it half fetched.
    RawServer server([&](int socket, const RawServer::Request& request, RawServer& self) {
        std::string path = request.path.substr(1);
        std::ifstream file(served() / path, std::ios::binary);
        std::string body(std::istreambuf_iterator<char>(file), {});
        // The manifest goes out at once. The big file below is always sent whole from its first
        // byte, whatever range a later start asks for.
        if (path != kBigFile) {
            RawServer::Answer(socket, "200 OK", {"Content-Length: " + std::to_string(body.size())}, body);
            return;
        }
        RawServer::Send(socket,
                        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
        for (std::size_t at = 0; at < body.size() && !self.Stopping(); at += 65536) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error. Otherwise SIGPIPE
            // would end the test process at the very moment it wants to count.
            if (::send(socket, body.data() + at, std::min<std::size_t>(65536, body.size() - at),
                       MSG_NOSIGNAL) < 0) {
                ++cut;
                return;
            }
            self.Stall(0.02);
        }
    });
    // The fixed seed repeats the same frame counts from run to run, so a failure named by the
    // trace can be tried again.
    std::mt19937 random(20261229);
    // The data folder is not emptied between rounds, so a start may also meet what an interrupted
    // one left behind.
    for (int quit = 0; quit < kQuits; ++quit) {
        int frames = std::uniform_int_distribution<int>(15, 90)(random);
        SCOPED_TRACE(fmt::format("quit after {} frames", frames));
        int status = Play(false, frames, server.Url("/meta.json"));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::printf("quits: %d of %d cut a download of the big file off\n", cut.load(), kQuits);
    // Not every quit has to hit the download, but if none did, the clean exits above would prove
    // nothing about it.
    EXPECT_GT(cut.load(), 0);
}

}  // namespace
