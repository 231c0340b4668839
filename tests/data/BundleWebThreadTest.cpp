#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "data/DataFixture.h"
#include "data/assets/Bundle.h"
#include "data/assets/TextAsset.h"
#include "data/files/PathHelper.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Oru;

namespace {

/// Serves one file over loopback HTTP, one connection at a time; any other
/// path answers 404.
class OneFileServer {
public:
    OneFileServer(std::string path, std::string body) : m_path(std::move(path)), m_body(std::move(body)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_listen, 8);
        m_thread = std::thread([this] { Serve(); });
    }
    ~OneFileServer() {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int Requests() const { return m_requests; }

private:
    void Serve() {
        while (!m_stop) {
            int socket = ::accept(m_listen, nullptr, nullptr);
            if (socket < 0) {
                return;
            }
            ++m_requests;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t got = ::recv(socket, buffer, sizeof(buffer), 0);
                if (got <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(got));
            }
            bool found = request.rfind("GET " + m_path + " ", 0) == 0;
            std::string body = found ? m_body : "missing";
            std::string answer = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                                 "\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + body;
            ::send(socket, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(socket);
        }
    }

    std::string m_path;
    std::string m_body;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

class BundleWebThreadTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        Engine::Time::SetClock([this] { return m_now; });
        PathHelper::Init(EnumI18nType::kDefault);
        MakeArchive(root / "ui.rq", {{"assets/ui/hello.txt", "hello"}});
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Engine::Time::SetClock(nullptr);
        DataFixture::TearDown();
    }
    /// Steps frames until the bundle is done; false when it never is.
    bool Finish(Bundle& bundle) {
        for (int frame = 0; frame < 2000; ++frame) {
            if (bundle.isDone()) {
                return true;
            }
            m_now += 1.0 / 30;
            Engine::Frame::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    double m_now = 0;
};

TEST_F(BundleWebThreadTest, NetworkBundlesAreFetchedOnceIntoTheCache) {
    OneFileServer server("/bundles/ui.rq", Read(root / "ui.rq"));
    BundleHash version{1, 2, 3, 4};
    auto bundle = std::make_shared<BundleWeb>(server.Url("/bundles/ui.rq"), version);
    bundle->Load();
    EXPECT_FALSE(bundle->isDone()) << "the download runs on a worker";
    ASSERT_TRUE(Finish(*bundle));
    ASSERT_TRUE(bundle->error.empty()) << bundle->error;
    ASSERT_TRUE(bundle->assetBundle());
    auto hello = bundle->LoadAsset<TextAsset>("hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->Text(), "hello");
    EXPECT_EQ(server.Requests(), 1);
    std::string cached = BundleWeb::CachePath(server.Url("/bundles/ui.rq"), version);
    EXPECT_EQ(cached.rfind(PathHelper::DataPath() + BundleWeb::kCacheFolder, 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(cached));
    bundle->Unload();

    auto again = std::make_shared<BundleWeb>(server.Url("/bundles/ui.rq"), version);
    again->Load();
    ASSERT_TRUE(Finish(*again));
    EXPECT_TRUE(again->assetBundle());
    EXPECT_EQ(server.Requests(), 1) << "the same address and version come from the cache";
    again->Unload();

    EXPECT_NE(BundleWeb::CachePath(server.Url("/bundles/ui.rq"), {9, 9, 9, 9}), cached)
        << "another version is another file";
}

TEST_F(BundleWebThreadTest, AFailedDownloadEndsInAnError) {
    OneFileServer server("/bundles/ui.rq", "");
    auto bundle = std::make_shared<BundleWeb>(server.Url("/bundles/other.rq"), BundleHash{1, 1, 1, 1});
    bundle->Load();
    ASSERT_TRUE(Finish(*bundle));
    EXPECT_NE(bundle->error.find("LoadFromFileAsync falied."), std::string::npos) << bundle->error;
    EXPECT_FALSE(bundle->assetBundle());
}

}  // namespace
