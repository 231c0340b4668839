// Downloads and text requests against loopback servers that misbehave on
// purpose: every failure must reach the caller as its documented Error, with
// exactly one finish, on the main thread.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <thread>

#include <fmt/format.h>
#include <sys/socket.h>

#include "support/LoopbackHttp.h"
#include "support/TestServers.h"
#include "update/UpdateFixture.h"
#include "update/http/HttpDataTask.h"
#include "update/http/HttpDownloadTask.h"

using namespace Oru;
using TestSupport::RawServer;
namespace fs = std::filesystem;

namespace {

// Larger than 8192, so that a download consists of one full block and a rest of 1808 bytes. Many
// answers below spell the length out as 10000 and have to change along with it.
constexpr std::size_t kFileSize = 10000;

// The pattern repeats after 23 bytes, from 'a' to 'w' with the default seed. As 8192 is no
// multiple of 23, bytes written at the wrong offset do not match by chance.
std::string Body(std::size_t size, char seed = 'a') {
    std::string body(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>(seed + i % 23);
    }
    return body;
}

/// The first byte the request asks for, from "bytes=N-".
std::size_t RangeStart(const RawServer::Request& request) {
    auto range = request.headers.find("range");
    // "bytes=8192-" gives 8192: six characters are skipped and stoul stops at the dash. A request
    // without the header counts as starting at 0.
    return range == request.headers.end() ? 0 : std::stoul(range->second.substr(6));
}

/// Serves `body` as a static server would: 206 for a range, 200 otherwise.
void ServeRange(int socket, const RawServer::Request& request, const std::string& body) {
    // Without a range the start is 0, and the whole body goes out as bytes 0-9999/10000.
    std::size_t from = RangeStart(request);
    // A start equal to the size is already out of range, since the last byte is number size() - 1.
    if (from >= body.size() && !body.empty()) {
        RawServer::Answer(socket, "416 Requested Range Not Satisfiable", {}, "");
        return;
    }
    std::string part = body.substr(from);
    RawServer::Answer(socket, "206 Partial Content",
                      {"Content-Length: " + std::to_string(part.size()),
                       "Content-Range: bytes " + std::to_string(from) + "-" +
                           std::to_string(body.size() - 1) + "/" + std::to_string(body.size())},
                      part);
}

// Runs download tasks and text requests against servers living in the same process. Callbacks
// arrive while the test steps the frames, so a test has to keep stepping until the finish it waits
// for, and must keep alive whatever its callbacks refer to.
class HttpThreadTest : public UpdateFixture {
protected:
    struct Outcome {
        // A count rather than a flag, so that a second finish is noticed.
        int finishes = 0;
        bool onMainThread = true;
        ErrorPtr error;
        // Pairs of bytes so far and bytes in total, in the order they were reported.
        std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    };

    /// Runs one download to its finish and a few frames past it.
    Outcome Download(std::shared_ptr<HttpRequest> request, const fs::path& savePath) {
        Outcome outcome;
        auto main = std::this_thread::get_id();
        auto task = std::make_shared<HttpDownloadTask>();
        task->SetSavePath(savePath.string());
        // The callbacks write to a local by reference, which is why this method must not return
        // before the task has finished.
        task->SetOnTaskFinishCallback([&](HttpDownloadTask&, const ErrorPtr& error) {
            ++outcome.finishes;
            // Combined with the earlier value, so that one call on a wrong thread is not hidden by
            // a later one on the right thread.
            outcome.onMainThread = outcome.onMainThread && std::this_thread::get_id() == main;
            outcome.error = error;
        });
        task->SetOnTaskProgressCallback([&](HttpDownloadTask&, std::int64_t current, std::int64_t total) {
            outcome.onMainThread = outcome.onMainThread && std::this_thread::get_id() == main;
            outcome.progress.emplace_back(current, total);
        });
        task->Start(std::move(request));
        task.reset();  // the task keeps itself alive until its finish
        EXPECT_TRUE(StepUntil([&] { return outcome.finishes > 0; }));
        // The extra frames give a second finish or a late progress report the chance to show
        // before the counts are checked.
        for (int i = 0; i < 5; ++i) {
            Step();
        }
        EXPECT_EQ(outcome.finishes, 1);
        EXPECT_TRUE(outcome.onMainThread);
        return outcome;
    }
    Outcome Download(const std::string& url, const fs::path& savePath) {
        return Download(std::make_shared<HttpRequest>(url), savePath);
    }

    fs::path save() const { return root / "dl" / "file.bin"; }
    // The unfinished download lies beside its target under this suffix. Tests put files here to
    // stand for an earlier attempt.
    fs::path partial() const { return root / "dl" / "file.bin.download"; }

    // The folder must exist before a test starts, because WriteSparsePartial opens its file
    // directly and creates no folders.
    void SetUp() override {
        UpdateFixture::SetUp();
        fs::create_directories(root / "dl");
    }
};

TEST_F(HttpThreadTest, FreshDownloadWritesTheFileWithProgress) {
    std::string body = Body(kFileSize);
    RawServer server([&](int socket, const RawServer::Request&, RawServer&) {
        RawServer::Answer(socket, "200 OK", {"Content-Length: 10000"}, body);
    });
    // The target exists and cannot be written to, so the download has to replace the file and not
    // merely open it for writing.
    Write(save(), "an old read-only file");
    fs::permissions(save(), fs::perms::owner_read, fs::perm_options::replace);

    Outcome outcome = Download(server.Url("/file.bin"), save());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(Read(save()), body);
    EXPECT_FALSE(fs::exists(partial()));
    // Progress is reported for each block: 8192 bytes first, then the remaining 1808 make it
    // 10000.
    EXPECT_EQ(outcome.progress,
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{8192, 10000}, {10000, 10000}}));
    ASSERT_EQ(server.Seen().size(), 1u);
    // Even a fresh download sends a range, starting at 0.
    EXPECT_EQ(server.Seen()[0].headers["range"], "bytes=0-");
}

TEST_F(HttpThreadTest, CutConnectionLeavesAResumablePartialFile) {
    std::string body = Body(kFileSize);
    // Switches the one server from cutting to serving. It changes only between two downloads, when
    // no request is under way.
    bool cut = true;
    RawServer server([&](int socket, const RawServer::Request& request, RawServer&) {
        if (cut) {
            RawServer::Send(socket,
                            "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + body.substr(0, 8192));
            return;  // the connection closes 1808 bytes short
        }
        ServeRange(socket, request, body);
    });
    Outcome first = Download(server.Url("/f"), save());
    ASSERT_TRUE(first.error);
    EXPECT_EQ(first.error->Code, -1);
    EXPECT_EQ(first.error->Description, "Server disconnect");
    // The partial file holds the bytes received and a tail that describes them, so its length is
    // not the number of bytes to resume from.
    EXPECT_EQ(fs::file_size(partial()), 8192u + HttpDownloadTask::FileTailLength);

    cut = false;
    Outcome second = Download(server.Url("/f"), save());
    EXPECT_FALSE(second.error);
    // The resumed request starts after the 8192 data bytes and leaves the tail out. The comparison
    // below shows that the tail does not end up in the finished file either.
    EXPECT_EQ(server.Seen().back().headers["range"], "bytes=8192-");
    EXPECT_EQ(Read(save()), body);
    EXPECT_FALSE(fs::exists(partial()));
}

TEST_F(HttpThreadTest, AWholeAnswerToARangeStartsOver) {
    // Capitals occur nowhere in the new body, so any stale byte that survived would break the
    // comparison at the end.
    std::string stale = Body(8192, 'A');
    std::string body = Body(kFileSize);
    Write(partial(), stale);
    {
        // Make it a valid partial file of 8192 of 10000 bytes.
        HttpDownloadTask tail;
        std::string bytes = stale;
        // The tail is this marker of four bytes, then the total size and the number of bytes
        // written, each as eight bytes with the lowest first: 20 bytes in all.
        bytes += std::string("tunk", 4);
        std::uint8_t numbers[16] = {};
        for (int i = 0; i < 8; ++i) {
            // For 10000, which is 0x2710, the first two bytes are 0x10 and 0x27 and the other six
            // are 0. For 8192 they are 0x00 and 0x20.
            numbers[i] = static_cast<std::uint8_t>(std::uint64_t{kFileSize} >> (8 * i));
            numbers[8 + i] = static_cast<std::uint8_t>(std::uint64_t{8192} >> (8 * i));
        }
        bytes.append(reinterpret_cast<char*>(numbers), 16);
        Write(partial(), bytes);
        // Makes sure the hand-made file is accepted. Otherwise the download would start at 0
        // anyway and the test would miss its point.
        EXPECT_TRUE(tail.IsMidFile(partial().string()));
    }
    RawServer server([&](int socket, const RawServer::Request&, RawServer&) {
        RawServer::Answer(socket, "200 OK", {"Content-Length: 10000"}, body);
    });
    Outcome outcome = Download(server.Url("/f"), save());
    EXPECT_FALSE(outcome.error);
    // The task asked to go on at 8192 but was sent a 200, which carries the file from its first
    // byte. Appending that to the partial file would spoil it, so the old bytes have to go.
    EXPECT_EQ(server.Seen()[0].headers["range"], "bytes=8192-");
    EXPECT_EQ(Read(save()), body);
}

TEST_F(HttpThreadTest, BrokenPartialFilesAreDropped) {
    HttpDownloadTask probe;
    // Three ways to be unusable: shorter than the 20 bytes of a tail, a wrong marker in the right
    // place, and long enough but without any marker.
    const std::string broken[] = {"0123456789", std::string(8192, 'x') + "kunt" + std::string(16, '\0'),
                                  std::string(30, 'x')};
    for (const std::string& bytes : broken) {
        Write(partial(), bytes);
        EXPECT_FALSE(probe.IsMidFile(partial().string()));
    }
    std::string body = Body(kFileSize);
    RawServer server([&](int socket, const RawServer::Request& request, RawServer&) {
        ServeRange(socket, request, body);
    });
    // The last broken file still lies on the disk here, so this download has to discard it and
    // begin at 0.
    Outcome outcome = Download(server.Url("/f"), save());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(server.Seen()[0].headers["range"], "bytes=0-");
    EXPECT_EQ(Read(save()), body);
}

TEST_F(HttpThreadTest, ServerAnswersThatFail) {
    struct Case {
        std::string name;
        RawServer::Handler handler;
        int code;
        std::string description;
    };
    // Codes come from three sources: the HTTP status, an ErrorCode for trouble with the
    // connection, and -1 with a description for answers the task itself rejects. An empty
    // description means that the text is not compared.
    const Case cases[] = {
        {"416",
         [](int s, const RawServer::Request&, RawServer&) {
             RawServer::Answer(s, "416 Requested Range Not Satisfiable", {}, "");
         },
         416, ""},
        {"no length",
         [](int s, const RawServer::Request&, RawServer&) {
             // A download without an expected size cannot tell whether such a body is complete, so
             // the missing length is an error. With SetExpected the same kind of answer is
             // accepted, as a later test shows.
             RawServer::Send(s, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nsome bytes");
         },
         -1, "Content-Length is null"},
        {"bad length",
         [](int s, const RawServer::Request&, RawServer&) {
             // The length has to be a number as a whole. Reading just the leading digit would give
             // 1.
             RawServer::Answer(s, "200 OK", {"Content-Length: 1e3"}, "");
         },
         -1, "Content-Length is not a number: 1e3"},
        {"no range",
         [](int s, const RawServer::Request&, RawServer&) {
             RawServer::Answer(s, "206 Partial Content", {"Content-Length: 3"}, "abc");
         },
         -1, "Content-Range is null"},
        {"404",
         [](int s, const RawServer::Request&, RawServer&) {
             RawServer::Answer(s, "404 Not Found", {"Content-Length: 0"}, "");
         },
         404, ""},
        {"closed at once", [](int, const RawServer::Request&, RawServer&) {},
         ErrorCode::HttpNetworkConnectionLost, ""},
        {"body falls silent",
         [](int s, const RawServer::Request&, RawServer& server) {
             // The headers and a few bytes arrive in time, so what ends this download is the
             // silence in the body: 2 s as set below, against a stall of 30 s.
             RawServer::Send(s, "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\nfirst bytes");
             server.Stall(30);
         },
         ErrorCode::HttpTimeout, ""},
        {"silent", [](int, const RawServer::Request&, RawServer& server) { server.Stall(30); },
         ErrorCode::HttpTimeout, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawServer server(c.handler);
        // The marker is right, but the tail claims 0 of 0 bytes behind 8192 bytes of data.
        Write(partial(), std::string(8192, 'x') + "tunk" + std::string(16, '\0'));  // not resumable
        auto request = std::make_shared<HttpRequest>(server.Url("/f"));
        request->SetBodySilenceTimeout(2);  // the same rule as the default 30 s, sooner
        Outcome outcome = Download(request, save());
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->Code, c.code) << outcome.error->Description.value_or("");
        if (!c.description.empty()) {
            EXPECT_EQ(outcome.error->Description, c.description);
        }
        // Whatever went wrong, nothing may appear under the final name.
        EXPECT_FALSE(fs::exists(save()));
    }
}

TEST_F(HttpThreadTest, TheTimeOutBoundsTheAnswerNotAPauseInTheBody) {
    std::string body = Body(kFileSize);
    RawServer server([&](int socket, const RawServer::Request&, RawServer& self) {
        // The headers and half of the body leave at once, so the answer itself comes well within
        // the time-out of 1 s.
        RawServer::Send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + body.substr(0, 5000));
        // Longer than the time-out, but far below the default body silence limit of 30 s, so the
        // download has to wait it out.
        self.Stall(2.5);
        RawServer::Send(socket, body.substr(5000));
    });
    auto request = std::make_shared<HttpRequest>(server.Url("/f"));
    request->SetTimeout(1);
    Outcome outcome = Download(request, save());
    EXPECT_FALSE(outcome.error) << outcome.error->Description.value_or("");
    EXPECT_EQ(Read(save()), body);
}

/// Where a partial file of `written` of `total` bytes would be, made sparse.
void WriteSparsePartial(const fs::path& path, std::int64_t total, std::int64_t written) {
    { std::ofstream(path, std::ios::binary); }
    // Growing the file by its size alone writes no data: the gap reads as zeros and, where the
    // file system supports it, takes up hardly any space. The file has to exist already, hence the
    // empty stream before it.
    fs::resize_file(path, static_cast<std::uintmax_t>(written));
    std::string tail("tunk", 4);
    // Total first, then written, each with the lowest byte first, as IsMidFile expects them.
    for (std::int64_t value : {total, written}) {
        for (int i = 0; i < 8; ++i) {
            tail += static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i));
        }
    }
    // Append mode is essential here, as a plain output stream would cut the file back to nothing
    // before it wrote the tail.
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
}

TEST_F(HttpThreadTest, FilesPastTwoGibibytesResumeAndReportTheirProgress) {
    // 3221225472 bytes, beyond the 2147483647 that a signed 32-bit number can hold. The LL suffix
    // keeps the shift itself from overflowing an int.
    constexpr std::int64_t kWritten = 3LL << 30;
    constexpr std::int64_t kTotal = kWritten + 1000;
    WriteSparsePartial(partial(), kTotal, kWritten);
    // Only these last 1000 bytes travel over the connection; the partial file stands for all the
    // rest.
    std::string rest = Body(1000);
    RawServer server([&](int socket, const RawServer::Request&, RawServer&) {
        RawServer::Answer(
            socket, "206 Partial Content",
            {"Content-Length: 1000", "Content-Range: bytes " + std::to_string(kWritten) + "-" +
                                         std::to_string(kTotal - 1) + "/" + std::to_string(kTotal)},
            rest);
    });
    Outcome outcome = Download(server.Url("/big"), save());
    EXPECT_FALSE(outcome.error) << outcome.error->Description.value_or("");
    ASSERT_EQ(server.Seen().size(), 1u);
    EXPECT_EQ(server.Seen()[0].headers["range"], "bytes=" + std::to_string(kWritten) + "-");
    ASSERT_FALSE(outcome.progress.empty());
    EXPECT_EQ(outcome.progress.back(), std::make_pair(kTotal, kTotal));
    // The exact size also shows that the 20 bytes of the tail are gone.
    EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(save())), kTotal);
    std::ifstream file(save(), std::ios::binary);
    // Compares just the part that was fetched, which avoids reading 3 GiB into memory.
    file.seekg(kWritten);
    std::string tail(1000, '\0');
    file.read(tail.data(), 1000);
    EXPECT_EQ(tail, rest);
}

/// Answers that a plain static server might give, or a broken one: a
/// download with the file's size and hash counts only when it is the file.
TEST_F(HttpThreadTest, ADownloadCountsOnlyWhenItMatchesItsSizeAndHash) {
    const std::string body = Body(kFileSize);
    std::string flipped = body;
    // Changes one letter from 'u' to 'U'. The length stays the same, so nothing but the hash can
    // tell.
    flipped[4321] ^= 0x20;
    // Writes each piece behind its size in hex, 309 for 777 bytes, but leaves out the closing
    // chunk of size 0. The caller adds it for a complete body or omits it for one cut short.
    auto chunked = [](const std::string& bytes, std::size_t piece) {
        std::string text;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            std::string part = bytes.substr(at, piece);
            text += fmt::format("{:x}\r\n", part.size()) + part + "\r\n";
        }
        return text;
    };
    struct Case {
        std::string name;
        RawServer::Handler handler;
        bool resumable;       ///< starts from a partial file of 8192 bytes
        std::string failure;  ///< empty: the file arrives whole
        // How many requests the server should see. A refused answer must not be followed by
        // another try.
        std::size_t requests;
    };
    const Case cases[] = {
        {"encoded though identity was asked for",
         [&](int s, const RawServer::Request&, RawServer&) {
             // The body is the plain file, so the refusal rests on the header alone.
             RawServer::Answer(s, "200 OK", {"Content-Length: 10000", "Content-Encoding: gzip"}, body);
         },
         false, "Content-Encoding gzip is refused", 1},
        {"100 bytes short, with a length to match",
         [&](int s, const RawServer::Request&, RawServer&) {
             // Length and body agree with each other, so only the expected size gives the mistake
             // away.
             RawServer::Answer(s, "200 OK", {"Content-Length: 9900"}, body.substr(0, 9900));
         },
         false, "the server has 9900 bytes, not 10000", 1},
        {"one flipped byte",
         [&](int s, const RawServer::Request&, RawServer&) {
             RawServer::Answer(s, "200 OK", {"Content-Length: 10000"}, flipped);
         },
         false, "does not match its hash", 1},
        {"a 206 whose body starts elsewhere than it says",
         [&](int s, const RawServer::Request&, RawServer&) {
             // The headers fit the partial file perfectly and the number of bytes is right, but
             // they were taken from 8000 instead of 8192. Only the hash over the finished file can
             // notice.
             RawServer::Answer(s, "206 Partial Content",
                               {"Content-Length: 1808", "Content-Range: bytes 8192-9999/10000"},
                               body.substr(8000, 1808));
         },
         true, "does not match its hash", 1},
        {"chunked, cut short",
         [&](int s, const RawServer::Request&, RawServer&) {
             // Six chunks of 1000 bytes and no closing chunk: the connection ends before the body
             // does.
             RawServer::Send(s, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                    chunked(body.substr(0, 6000), 1000));
         },
         false, "Server disconnect", 1},
        {"chunked",
         [&](int s, const RawServer::Request&, RawServer&) {
             // Chunked answers carry no Content-Length. Here the expected size and hash decide
             // whether the file is complete.
             RawServer::Send(s, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(body, 777) +
                                    "0\r\n\r\n");
         },
         false, "", 1},
        {"no length, to the end of the connection",
         [&](int s, const RawServer::Request&, RawServer&) {
             RawServer::Send(s, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
         },
         false, "", 1},
        {"longer than the file",
         [&](int s, const RawServer::Request&, RawServer&) {
             // Bytes beyond the expected size fail the download with the same words as a body that
             // stops too early.
             RawServer::Send(s, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body + "trailing bytes");
         },
         false, "Server disconnect", 1},
        {"a 206 from another file of another size",
         [&](int s, const RawServer::Request&, RawServer&) {
             // The bytes themselves would fit, but the total of 12000 contradicts the 10000 noted
             // in the partial file's tail.
             RawServer::Answer(s, "206 Partial Content",
                               {"Content-Length: 1808", "Content-Range: bytes 8192-9999/12000"},
                               body.substr(8192));
         },
         true, "Content-Range changed", 1},
        {"a range answered in parts of 3000 bytes",
         [&](int s, const RawServer::Request& request, RawServer&) {
             // The task has to ask again from where each part ended: 0, 3000, 6000 and 9000, the
             // last part being only 1000 bytes long. That makes the four requests expected below.
             std::size_t from = RangeStart(request);
             std::string part = body.substr(from, 3000);
             RawServer::Answer(s, "206 Partial Content",
                               {"Content-Length: " + std::to_string(part.size()),
                                "Content-Range: bytes " + std::to_string(from) + "-" +
                                    std::to_string(from + part.size() - 1) + "/10000"},
                               part);
         },
         false, "", 4},
    };
    Write(root / "whole", body);
    const std::string hash = *HttpDownloadTask::FileHash((root / "whole").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the same paths, so a leftover from one would change how the next one
        // starts.
        fs::remove(save());
        fs::remove(partial());
        if (c.resumable) {
            WriteSparsePartial(partial(), kFileSize, 8192);
            // Opened for reading and writing, which keeps the length and the tail. The real bytes
            // then replace the zeros at the front, so that a correct remainder would give the
            // right hash.
            std::fstream file(partial(), std::ios::binary | std::ios::in | std::ios::out);
            file.write(body.data(), 8192);
        }
        RawServer server(c.handler);
        Outcome outcome;
        auto main = std::this_thread::get_id();
        auto task = std::make_shared<HttpDownloadTask>();
        task->SetSavePath(save().string());
        // The helper Download offers no way to set an expectation, so the task is set up by hand
        // here.
        task->SetExpected(HttpDownloadTask::Expected{static_cast<std::int64_t>(kFileSize), hash});
        task->SetOnTaskFinishCallback([&](HttpDownloadTask&, const ErrorPtr& error) {
            ++outcome.finishes;
            outcome.onMainThread = std::this_thread::get_id() == main;
            outcome.error = error;
        });
        task->Start(std::make_shared<HttpRequest>(server.Url("/f")));
        task.reset();
        ASSERT_TRUE(StepUntil([&] { return outcome.finishes > 0; }));
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_EQ(server.Requests(), static_cast<int>(c.requests));
        // Size and hash describe the plain file, so the task asks the server not to compress it.
        EXPECT_EQ(server.Seen()[0].headers["accept-encoding"], "identity");
        if (c.failure.empty()) {
            EXPECT_FALSE(outcome.error) << outcome.error->Description.value_or("");
            EXPECT_EQ(Read(save()), body);
            EXPECT_FALSE(fs::exists(partial()));
            continue;
        }
        ASSERT_TRUE(outcome.error);
        EXPECT_NE(outcome.error->Description->find(c.failure), std::string::npos)
            << *outcome.error->Description;
        EXPECT_FALSE(fs::exists(save()));
        // What was cut short may go on; what was wrong is fetched again from the start.
        if (c.failure != "Server disconnect") {
            // 8192 + 20 is the length of the partial file a case may have started from. That file
            // may still be there, but nothing longer, as it would contain rejected bytes.
            EXPECT_FALSE(fs::exists(partial()) && fs::file_size(partial()) > 8192 + 20);
        }
    }
}

TEST_F(HttpThreadTest, RangeNotSatisfiableDeletesThePartialFile) {
    std::string body = Body(100);
    RawServer server([&](int socket, const RawServer::Request&, RawServer&) {
        // 60 of 100 bytes, so that the first download fails and leaves a partial file for the
        // second.
        RawServer::Send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + body.substr(0, 60));
    });
    Download(server.Url("/f"), save());
    ASSERT_TRUE(fs::exists(partial()));
    RawServer refusing([](int socket, const RawServer::Request&, RawServer&) {
        RawServer::Answer(socket, "416 Requested Range Not Satisfiable", {"Content-Length: 0"}, "");
    });
    // Another server, but the same save path: the partial file belongs to the path and is found
    // again whatever the address.
    Outcome outcome = Download(refusing.Url("/f"), save());
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->Code, 416);
    EXPECT_EQ(outcome.error->NativeCode, static_cast<int>(HttpFailureKind::ProtocolError));
    // If it stayed, the next attempt would ask for the same refused range again.
    EXPECT_FALSE(fs::exists(partial()));
}

TEST_F(HttpThreadTest, UntrustedCertificateIsRefused) {
    TestSupport::SelfSignedHttps https(root / "tls");
    ASSERT_TRUE(https.Running());
    Outcome outcome = Download(https.Url("/f"), save());
    ASSERT_TRUE(outcome.error);
    // A self-signed certificate has no issuer the client trusts. The failure keeps its own code,
    // so that a caller can tell it from a lost connection.
    EXPECT_EQ(outcome.error->Code, ErrorCode::HttpServerCertificateUntrusted);
    EXPECT_EQ(outcome.error->NativeCode, static_cast<int>(HttpFailureKind::TrustFailure));
    EXPECT_FALSE(fs::exists(save()));
}

TEST_F(HttpThreadTest, HostErrorsMoveToTheFallbackHosts) {
    std::string body = Body(kFileSize);
    // Never answers, so each request to it ends in a time-out, which counts as a host error and
    // moves the task on to the next host.
    RawServer silent([](int, const RawServer::Request&, RawServer& server) { server.Stall(30); });
    RawServer good([&](int socket, const RawServer::Request& request, RawServer&) {
        ServeRange(socket, request, body);
    });
    auto request = std::make_shared<HttpRequest>(silent.Url("/files/file.bin"));
    // A first fallback that times out too, then the good one.
    request->SetCandidateHosts("127.0.0.1:" + std::to_string(silent.Port()) +
                               "#127.0.0.1:" + std::to_string(good.Port()));
    Outcome outcome = Download(request, save());
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(Read(save()), body);
    // Once as the original host and once as the first fallback.
    EXPECT_EQ(silent.Requests(), 2);
    ASSERT_EQ(good.Seen().size(), 1u);
    EXPECT_EQ(good.Seen()[0].path, "/files/file.bin");

    // A failure that is no host error is reported without trying further.
    RawServer missing([](int socket, const RawServer::Request&, RawServer&) {
        RawServer::Answer(socket, "404 Not Found", {"Content-Length: 0"}, "");
    });
    // A 404 is an answer from a working host, so the fallback must stay unused: good still has
    // only the one request from before.
    auto notFound = std::make_shared<HttpRequest>(missing.Url("/f"));
    notFound->SetCandidateHosts("127.0.0.1:" + std::to_string(good.Port()));
    Outcome reported = Download(notFound, save());
    ASSERT_TRUE(reported.error);
    EXPECT_EQ(reported.error->Code, 404);
    EXPECT_EQ(good.Requests(), 1);
}

TEST_F(HttpThreadTest, EmptyFileAndEmptySavePath) {
    RawServer server([](int socket, const RawServer::Request&, RawServer&) {
        RawServer::Answer(socket, "200 OK", {"Content-Length: 0"}, "");
    });
    // A body of length 0 is a success, and the file is created even though no byte arrives.
    Outcome empty = Download(server.Url("/f"), save());
    EXPECT_FALSE(empty.error);
    ASSERT_TRUE(fs::exists(save()));
    EXPECT_EQ(fs::file_size(save()), 0u);

    // A missing path is not reported by an exception but through the finish callback, once and on
    // the main thread like any other failure.
    Outcome noPath = Download(server.Url("/f"), "");
    ASSERT_TRUE(noPath.error);
    EXPECT_EQ(noPath.error->Code, -1);
    EXPECT_EQ(noPath.error->Description, "File path is empty");
}

// --- text requests

TEST_F(HttpThreadTest, TextRequestsReachTheirHandlerOnTheMainThread) {
    RawServer server([](int socket, const RawServer::Request& request, RawServer&) {
        if (request.path.rfind("/fail", 0) == 0) {
            RawServer::Answer(socket, "500 Internal Server Error", {"Content-Length: 4"}, "oops");
        } else {
            RawServer::Answer(socket, "200 OK", {"Content-Length: 3"}, "abc");
        }
    });
    auto main = std::this_thread::get_id();
    struct Answer {
        std::optional<std::string> text;
        ErrorPtr error;
        bool onMain = false;
    };
    std::vector<Answer> answers;
    // All requests share this handler. Each answer is awaited before the next start, so the index
    // in answers tells which request it belongs to.
    auto handler = [&](const std::optional<std::string>& text, const ErrorPtr& error) {
        answers.push_back({text, error, std::this_thread::get_id() == main});
    };

    HttpDefaultRequest get;
    get.StartGet(server.Url("/text"), handler);
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0].text, "abc");
    EXPECT_FALSE(answers[0].error);
    EXPECT_TRUE(answers[0].onMain);

    HttpDefaultRequest failing;
    failing.StartGet(server.Url("/fail"), handler);
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
    // A failed request hands over no text, although the server sent a body with its 500.
    EXPECT_FALSE(answers[1].text);
    ASSERT_TRUE(answers[1].error);
    EXPECT_EQ(answers[1].error->Code, 500);
    EXPECT_EQ(answers[1].error->NativeCode, 7);

    HttpDefaultRequest unsupported;
    unsupported.StartGet("ftp://127.0.0.1/x", handler);
    EXPECT_EQ(answers.size(), 2u);  // never inside the start
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 3; }));
    ASSERT_TRUE(answers[2].error);
    EXPECT_EQ(answers[2].error->Code, ErrorCode::HttpUnsupportURL);
    EXPECT_EQ(answers[2].error->Domain, ErrorDomain::Http);

    HttpDefaultRequest posts;
    posts.StartPost(server.Url("/form"), {{"a", "1"}, {"b", "2"}}, handler);
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 4; }));
    // The same requester can be used again once its answer is in.
    posts.StartPostJson(server.Url("/json"), {{"a", "1"}}, handler);
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 5; }));
    std::vector<RawServer::Request> seen = server.Seen();
    // The ftp request was refused before it reached any server, so the form is number 2 and the
    // JSON number 3.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].method, "POST");
    // StartPost puts its fields into the address and sends an empty body, while StartPostJson
    // sends them as the body.
    EXPECT_EQ(seen[2].path, "/form?a=1&b=2");
    EXPECT_EQ(seen[2].headers["content-length"], "0");
    EXPECT_EQ(seen[3].method, "POST");
    EXPECT_EQ(seen[3].headers["content-length"], "9");  // {"a":"1"}
    // Only what the request asks for goes out: no content type, no Accept.
    for (const RawServer::Request& request : seen) {
        SCOPED_TRACE(request.path);
        EXPECT_FALSE(request.headers.contains("content-type"));
        EXPECT_FALSE(request.headers.contains("accept"));
        EXPECT_FALSE(request.headers.contains("expect"));
    }
}

TEST_F(HttpThreadTest, AJsonPostSendsItsBodyAsItIsAndLogsIt) {
    TestSupport::LoopbackHttp server([](const std::string&) {
        // Answering with a 500 shows that requests and answers are logged for failures as well.
        return TestSupport::LoopbackHttp::Answer{500, "no"};
    });
    std::vector<std::string> console;
    Console::SetSink([&](Console::Level, std::string_view line) { console.emplace_back(line); });
    int answers = 0;
    HttpDefaultRequest requester;
    requester.StartPostJson(server.Url("/json"), {{"a", "1"}, {"b", "x y"}},
                            [&](const std::optional<std::string>&, const ErrorPtr&) { ++answers; });
    ASSERT_TRUE(StepUntil([&] { return answers == 1; }));
    requester.StartGet(server.Url("/text"),
                       [&](const std::optional<std::string>&, const ErrorPtr&) { ++answers; });
    ASSERT_TRUE(StepUntil([&] { return answers == 2; }));
    // The sink above refers to the local console, so it has to be replaced before that vector goes
    // out of scope.
    Console::SetSink([](Console::Level, std::string_view) {});
    std::vector<std::string> seen = server.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].starts_with("POST /json HTTP/1.1\r\n")) << seen[0];
    // The blank line is part of the comparison, so the body is exactly this text, and the space in
    // "x y" is not encoded as it would be in a query.
    EXPECT_TRUE(seen[0].ends_with("\r\n\r\n{\"a\":\"1\",\"b\":\"x y\"}")) << seen[0];
    // Header names may be written in either case, so the search runs on a lower-case copy.
    std::string lower = seen[0];
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(lower.find("content-type"), std::string::npos) << seen[0];
    EXPECT_EQ(lower.find("accept"), std::string::npos) << seen[0];
    auto logged = [&](const std::string& line) {
        return std::find(console.begin(), console.end(), line) != console.end();
    };
    EXPECT_TRUE(logged("body:{\"a\":\"1\",\"b\":\"x y\"}"));
    EXPECT_TRUE(logged("http req get: " + server.Url("/text")));
    EXPECT_EQ(std::count_if(console.begin(), console.end(),
                            [](const std::string& line) { return line.starts_with("http recv: "); }),
              2);
}

TEST_F(HttpThreadTest, ARequesterKeepsOnlyItsLatestHandler) {
    RawServer server([](int socket, const RawServer::Request&, RawServer&) {
        RawServer::Answer(socket, "200 OK", {"Content-Length: 2"}, "ok");
    });
    int first = 0;
    int second = 0;
    HttpDefaultRequest requester;
    requester.StartGet(server.Url("/1"), [&](const auto&, const auto&) { ++first; });
    // No frame is stepped between the two starts, so the first answer has not been delivered when
    // its handler is replaced. Neither request is dropped: both answers go to the second handler,
    // which therefore counts to 2.
    requester.StartGet(server.Url("/2"), [&](const auto&, const auto&) { ++second; });
    ASSERT_TRUE(StepUntil([&] { return second == 2; }));
    EXPECT_EQ(first, 0);
}

}  // namespace
