/*
 * Downloads bundles from a local HTTP server and checks that they are verified, cached and reused.
 * A BundleWeb starts its download on a worker in Load, and the answer reaches the bundle through
 * the run loop while Finish steps frames. The server's request count shows whether a bundle came
 * from the network or from the cache.
 */
#include <thread>

#include "data/DataFixture.h"
#include "data/assets/Bundle.h"
#include "data/assets/TextAsset.h"
#include "data/files/PathHelper.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "support/LoopbackHttp.h"
#include "support/TestSupport.h"

using namespace Oru;

namespace {

/// Serves one file; any other path answers 404.
TestSupport::LoopbackHttp::Handler OneFile(const std::string& path, const std::string& body) {
    // The path and body are captured by copy, because the server calls the handler after OneFile
    // has returned.
    return [path, body](const std::string& request) -> TestSupport::LoopbackHttp::Answer {
        // The space after the path ends the match there, so a longer path with the same beginning
        // gets a 404.
        if (request.rfind("GET " + path + " ", 0) == 0) {
            return {200, body};
        }
        return {404, "missing"};
    };
}

class BundleWebThreadTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The skip inside the helper returns from the helper only, so the lines below still run
        // and TearDown finds what it expects; the test body is what gets skipped.
        SkipWithoutTheRunLoop();  // the download's answer comes through the run loop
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
        // The clock is simulated but the worker needs real time, hence the sleep. The limit of
        // 2000 frames at 2 ms gives it at least 4 seconds.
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
    std::string file = Read(root / "ui.rq");
    TestSupport::LoopbackHttp server(OneFile("/bundles/ui.rq", file));
    // The version is the hash of the very bytes that the server sends, so the check on arrival
    // passes.
    BundleHash version =
        BundleManifest::HashOf(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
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

    // What arrives is checked against the version the manifest gives, and is not kept when it differs.
    auto other = std::make_shared<BundleWeb>(server.Url("/bundles/ui.rq"), BundleHash{9, 9, 9, 9});
    other->Load();
    // The address was cached under the right version, but the version is part of the cache path,
    // so this bundle does not pick up that file.
    ASSERT_TRUE(Finish(*other));
    EXPECT_NE(other->error.find("does not match its hash"), std::string::npos) << other->error;
    EXPECT_FALSE(other->assetBundle());
    EXPECT_FALSE(std::filesystem::exists(BundleWeb::CachePath(server.Url("/bundles/ui.rq"), {9, 9, 9, 9})));
}

TEST_F(BundleWebThreadTest, AFailedDownloadEndsInAnError) {
    TestSupport::LoopbackHttp server(OneFile("/bundles/ui.rq", ""));
    // The server knows only ui.rq, so this request gets a 404, which has to end as a done bundle
    // with an error and not as an endless wait.
    auto bundle = std::make_shared<BundleWeb>(server.Url("/bundles/other.rq"), BundleHash{1, 1, 1, 1});
    bundle->Load();
    ASSERT_TRUE(Finish(*bundle));
    EXPECT_NE(bundle->error.find("LoadFromFileAsync falied."), std::string::npos) << bundle->error;
    EXPECT_FALSE(bundle->assetBundle());
}

}  // namespace
