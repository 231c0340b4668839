// Updates against a loopback server of our own that serves a folder and
// misbehaves on purpose for one file: no bad file is ever installed, no
// failure is reported as success, and once the server behaves the data folder
// holds exactly what is served.
#include <fstream>
#include <mutex>

#include <fmt/format.h>

#include "support/TestServers.h"
#include "update/UpdateDriver.h"

using namespace Oru;
using TestSupport::RawServer;
namespace fs = std::filesystem;

namespace {

enum class Fault {
    kNone,
    kGzipLabel,       ///< labelled as gzip-encoded
    kShortLength,     ///< 100 bytes short, with a length to match
    kFlippedByte,     ///< one byte changed
    kWrongOffset,     ///< a 206 whose body starts 100 bytes after what its header says
    kChunked,         ///< chunked, no length (sound)
    kCloseDelimited,  ///< no length, ends with the connection (sound)
    kPieces,          ///< every range answered with at most 4096 bytes (sound)
};

/// Serves a folder with ranges; the file `victim` is answered with the fault
/// for its first `times` requests.
class FolderServer {
public:
    FolderServer(fs::path folder, std::string victim)
        : m_folder(std::move(folder)),
          m_victim(std::move(victim)),
          m_server([this](int socket, const RawServer::Request& request, RawServer&) {
              Serve(socket, request);
          }) {}

    void Misbehave(Fault fault, int times) {
        std::lock_guard guard(m_lock);
        m_fault = fault;
        m_times = times;
    }
    int VictimRequests() {
        std::lock_guard guard(m_lock);
        return m_victimRequests;
    }
    std::string Url(const std::string& path) const { return m_server.Url(path); }

private:
    void Serve(int socket, const RawServer::Request& request) {
        std::string path = request.path.substr(1);
        std::ifstream file(m_folder / path, std::ios::binary);
        std::string body(std::istreambuf_iterator<char>(file), {});
        if (!fs::is_regular_file(m_folder / path)) {
            RawServer::Answer(socket, "404 Not Found", {"Content-Length: 0"}, "");
            return;
        }
        Fault fault = Fault::kNone;
        {
            std::lock_guard guard(m_lock);
            if (path == m_victim) {
                ++m_victimRequests;
                if (m_times > 0) {
                    --m_times;
                    fault = m_fault;
                }
            }
        }
        auto range = request.headers.find("range");
        std::size_t from = range == request.headers.end() ? 0 : std::stoul(range->second.substr(6));
        std::size_t size = body.size();
        switch (fault) {
            case Fault::kGzipLabel:
                RawServer::Answer(socket, "200 OK",
                                  {"Content-Length: " + std::to_string(size), "Content-Encoding: gzip"},
                                  body);
                return;
            case Fault::kShortLength:
                RawServer::Answer(socket, "200 OK", {"Content-Length: " + std::to_string(size - 100)},
                                  body.substr(0, size - 100));
                return;
            case Fault::kFlippedByte:
                body[size / 2] ^= 0x01;
                RawServer::Answer(socket, "200 OK", {"Content-Length: " + std::to_string(size)}, body);
                return;
            case Fault::kWrongOffset: {
                std::string part = body.substr(from + 100) + std::string(100, 'x');
                RawServer::Answer(socket, "206 Partial Content",
                                  {"Content-Length: " + std::to_string(part.size()),
                                   fmt::format("Content-Range: bytes {}-{}/{}", from, size - 1, size)},
                                  part);
                return;
            }
            case Fault::kChunked: {
                std::string text = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
                for (std::size_t at = 0; at < size; at += 5000) {
                    std::string piece = body.substr(at, 5000);
                    text += fmt::format("{:x}\r\n", piece.size()) + piece + "\r\n";
                }
                RawServer::Send(socket, text + "0\r\n\r\n");
                return;
            }
            case Fault::kCloseDelimited:
                RawServer::Send(socket, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
                return;
            case Fault::kPieces:
            case Fault::kNone:
                break;
        }
        std::size_t end = fault == Fault::kPieces ? std::min(size, from + 4096) : size;
        std::string part = from < size ? body.substr(from, end - from) : "";
        if (size == 0 || from >= size) {
            RawServer::Answer(socket, "200 OK", {"Content-Length: " + std::to_string(size)}, body);
            return;
        }
        RawServer::Answer(socket, "206 Partial Content",
                          {"Content-Length: " + std::to_string(part.size()),
                           fmt::format("Content-Range: bytes {}-{}/{}", from, end - 1, size)},
                          part);
    }

    fs::path m_folder;
    std::string m_victim;
    std::mutex m_lock;
    Fault m_fault = Fault::kNone;
    int m_times = 0;
    int m_victimRequests = 0;
    RawServer m_server;
};

class UpdateServerThreadTest : public UpdateDriverFixture {
protected:
    void SetUp() override {
        UpdateDriverFixture::SetUp();
        BuildVersion(content, 1, kBulk);
        InstallAsReleased(content);
        BuildVersion(served(), 2, kBulk);
    }
    fs::path served() const { return root / "www"; }
    /// The data folder without the download folder and the stage.
    std::map<std::string, std::string> Content() {
        auto tree = Tree(DataPath());
        std::erase_if(tree, [](const auto& entry) {
            return entry.first.starts_with("Update/") || entry.first.starts_with(".stage/");
        });
        return tree;
    }

    static constexpr std::size_t kBulk = 40000;
};

TEST_F(UpdateServerThreadTest, ABadDownloadIsNeverInstalledAndTheFailureNamesTheFile) {
    const std::string victim = BundlePath();
    const std::pair<Fault, const char*> faults[] = {
        {Fault::kGzipLabel, "gzip"},
        {Fault::kShortLength, "100 bytes short"},
        {Fault::kFlippedByte, "a flipped byte"},
        {Fault::kWrongOffset, "a 206 at the wrong offset"},
    };
    auto before = Content();
    for (const auto& [fault, name] : faults) {
        SCOPED_TRACE(name);
        fs::remove_all(DataPath() / "Update");
        FolderServer server(served(), victim);
        server.Misbehave(fault, 1000);
        EventLog log;
        EXPECT_FALSE(DriveUpdate(server.Url("/meta.json"), log));
        EXPECT_FALSE(log.Has("unzipFinish"));
        EXPECT_FALSE(log.Has("startUnzip"));
        auto failed = log.Last("updateFailed").AsRecord<Error>();
        ASSERT_TRUE(failed);
        EXPECT_TRUE(failed->Description->starts_with(victim + ": ")) << *failed->Description;
        EXPECT_EQ(server.VictimRequests(), UpdateCenter::kMaxAttempts);
        EXPECT_EQ(Differences(Content(), before), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(DataPath() / "Update" / victim));
    }

    // Bad once, then sound: fetched again from the start within the same update.
    {
        FolderServer server(served(), victim);
        server.Misbehave(Fault::kFlippedByte, 1);
        EventLog log;
        ASSERT_TRUE(DriveUpdate(server.Url("/meta.json"), log));
        EXPECT_EQ(server.VictimRequests(), 2);
        EXPECT_EQ(Differences(Content(), Installed(served())), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(UpdateCenter::StagePath()));
    }
}

TEST_F(UpdateServerThreadTest, RetryGoesOnWithTheItemThatFailed) {
    FolderServer server(served(), BundlePath());
    server.Misbehave(Fault::kShortLength, UpdateCenter::kMaxAttempts);
    EventLog log;
    EXPECT_FALSE(DriveUpdate(server.Url("/meta.json"), log));
    ASSERT_TRUE(log.Has("updateFailed=record"));
    UpdateCenter::Instance().Retry();
    ASSERT_TRUE(StepUntil([&] { return log.Has("unzipFinish"); }));
    EXPECT_EQ(server.VictimRequests(), UpdateCenter::kMaxAttempts + 1);
    EXPECT_EQ(log.Count("startUnzip"), 1);
    EXPECT_EQ(Differences(Content(), Installed(served())), std::vector<std::string>{});
}

TEST_F(UpdateServerThreadTest, AnswersWithoutLengthAndRangesInPiecesAreAccepted) {
    const std::string victim = BundlePath();
    const std::pair<Fault, const char*> answers[] = {
        {Fault::kChunked, "chunked"},
        {Fault::kCloseDelimited, "to the end of the connection"},
        {Fault::kPieces, "a range in pieces"},
    };
    for (const auto& [answer, name] : answers) {
        SCOPED_TRACE(name);
        fs::remove_all(DataPath());
        InstallAsReleased(content);
        FolderServer server(served(), victim);
        server.Misbehave(answer, 1000);
        EventLog log;
        ASSERT_TRUE(DriveUpdate(server.Url("/meta.json"), log));
        EXPECT_FALSE(log.Has("updateFailed=record"));
        // Pieces continue within one try: one start per piece, no failed tries.
        std::size_t size = fs::file_size(served() / victim);
        int expected = answer == Fault::kPieces ? static_cast<int>((size + 4095) / 4096) : 1;
        EXPECT_EQ(server.VictimRequests(), expected);
        EXPECT_EQ(Differences(Content(), Installed(served())), std::vector<std::string>{});
    }
}

// Only the manifest at the top is held back for the switch: plain files whose
// names merely look like it are content like any other.
TEST_F(UpdateServerThreadTest, FilesNamedLikeTheManifestAreInstalled) {
    Write(content / "notes/meta.json.txt", "notes v1");
    ResManifest::Publish(content.string(), 1);
    InstallAsReleased(content);
    Write(served() / "notes/meta.json.txt", "notes v2");
    Write(served() / "extra/meta.json.bak", "new in v2");
    Write(served() / "extra/meta.json", "a page's own description");
    ResManifest::Publish(served().string(), 2);
    FolderServer server(served(), "");
    EventLog log;
    ASSERT_TRUE(DriveUpdate(server.Url("/meta.json"), log));
    EXPECT_EQ(Differences(Content(), Installed(served())), std::vector<std::string>{});
    EXPECT_EQ(Read(DataPath() / "notes/meta.json.txt"), "notes v2");
}

// A rename that fails in the middle of the switch: the update says so, its
// plan stays, a later update of the same run stages nothing over it, and the
// next start, once the way is clear, completes it.
TEST_F(UpdateServerThreadTest, ASwitchThatStopsPartWayIsKeptForTheNextStart) {
    fs::path blocker = DataPath() / "Settings/config.db";
    fs::remove(blocker);
    fs::create_directories(blocker / "inside");  // a folder stands where the new database must go
    fs::path plan = fs::path(UpdateCenter::StagePath()) / "plan";
    FolderServer server(served(), "");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EventLog log;
        EXPECT_FALSE(DriveUpdate(server.Url("/meta.json"), log));
        EXPECT_FALSE(log.Has("unzipFinish"));
        auto failed = log.Last("updateFailed").AsRecord<Error>();
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->Code, UpdateCenter::kSwitchFailed);
        EXPECT_TRUE(fs::exists(plan));
        if (attempt == 1) {
            EXPECT_EQ(log.Count("keepUnzip"), 0) << "staged over a plan still standing";
        }
    }
    fs::remove_all(blocker);
    EXPECT_TRUE(UpdateCenter::CompleteInstallation());
    EXPECT_EQ(Differences(Content(), Installed(served())), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(UpdateCenter::StagePath()));
}

}  // namespace
