#include <cerrno>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/events/EventBuses.h"
#include "core/time/Runloop.h"
#include "data/DataFixture.h"
#include "data/saves/SaveFailureNotice.h"
#include "engine/os/DataFile.h"
#include "engine/scene/Frame.h"
#include "support/TestSupport.h"

using namespace Oru;

namespace {

/// Hears the cannot-save messages on the game-wide bus, with the thread each came on.
class SaveFailureNoticeTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        SkipWithoutTheRunLoop();  // a failure on a worker is told through the run loop
        SaveFailureNotice::Watch();
        SaveFailureNotice::Forget();
        ASSERT_NE(Runloop::Instance(), nullptr);
        CrossCtxEvtManager::AddEvtListener(SaveFailureNotice::kEvent, Listener());
    }
    void TearDown() override {
        CrossCtxEvtManager::RemoveEvtListener(SaveFailureNotice::kEvent, Listener());
        TestSupport::ResetWorld();
        DataFixture::TearDown();
    }
    ObjEvtListener Listener() {
        return ObjEvtListener(nullptr, "SaveFailureNoticeTest", [this](const Engine::Value& key) {
            heard.push_back(key.AsString());
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        });
    }
    /// A data folder below a plain file: every save there fails.
    void BreakTheDataFolder() {
        std::ofstream(data / "plain") << "not a folder";
        Engine::Application::SetDataFolder((data / "plain" / "inside").string());
        Engine::Preferences::Reload();
        Engine::SaveStore::Forget();
    }

    std::vector<std::string> heard;
    bool onMainThread = true;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(SaveFailureNoticeTest, EachKindOfTroubleHasItsMessage) {
    const std::pair<int, std::string_view> cases[] = {
        {EROFS, SaveFailureNotice::kReadOnlyText}, {EACCES, SaveFailureNotice::kReadOnlyText},
        {ENOSPC, SaveFailureNotice::kFullText},    {EDQUOT, SaveFailureNotice::kFullText},
        {ENOTDIR, SaveFailureNotice::kOtherText},  {EIO, SaveFailureNotice::kOtherText},
    };
    for (const auto& [errorNumber, key] : cases) {
        EXPECT_EQ(SaveFailureNotice::TextKeyFor(errorNumber), key) << errorNumber;
    }
}

TEST_F(SaveFailureNoticeTest, AFailedSaveOnAnyThreadIsToldOnceOnTheMainThread) {
    BreakTheDataFolder();
    TestSupport::ExpectFaults faults;
    std::thread worker([this] {
        std::string error;
        EXPECT_FALSE(Engine::DataFile::Write((data / "plain" / "record").string(), "bytes", &error));
        EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    });
    worker.join();
    EXPECT_TRUE(heard.empty()) << "told on the writing thread";
    Engine::Frame::Step();
    EXPECT_EQ(heard, std::vector<std::string>{std::string(SaveFailureNotice::kOtherText)});
    EXPECT_TRUE(onMainThread);

    // Every save after it fails the same way, frame after frame: nothing more is told.
    for (int frame = 0; frame < 5; ++frame) {
        Engine::Preferences::SetInt("frame", frame);
        EXPECT_FALSE(Engine::Preferences::Save());
        Engine::SaveStore::SaveInt("frame", frame);
        Engine::Frame::Step();
    }
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_GE(faults.Count(), 10) << "each failure is still reported";

    // Another kind of trouble is news.
    SaveFailureNotice::Tell(ENOSPC);
    SaveFailureNotice::Tell(ENOSPC);
    EXPECT_EQ(heard, (std::vector<std::string>{std::string(SaveFailureNotice::kOtherText),
                                               std::string(SaveFailureNotice::kFullText)}));

    // Before the screens are up nobody hears it: the next failure of that kind tells it.
    CrossCtxEvtManager::RemoveEvtListener(SaveFailureNotice::kEvent, Listener());
    SaveFailureNotice::Tell(EROFS);
    CrossCtxEvtManager::AddEvtListener(SaveFailureNotice::kEvent, Listener());
    SaveFailureNotice::Tell(EROFS);
    EXPECT_EQ(heard.back(), SaveFailureNotice::kReadOnlyText);
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
