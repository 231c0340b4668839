#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "core/events/EventBuses.h"
#include "core/time/Runloop.h"
#include "data/DataFixture.h"
#include "data/saves/SaveFailureNotice.h"
#include "data/saves/SaveLevel.h"
#include "engine/os/Preferences.h"
#include "engine/scene/Frame.h"
#include "support/TestSupport.h"

using namespace Oru;

namespace {

constexpr const char* kFolderSize = "size=256k";

Texture Photo(std::uint8_t red) {
    auto image = std::make_shared<Engine::Texture>(32, 32);
    std::vector<std::uint8_t> rgba(32 * 32 * 4, 255);
    rgba[0] = red;
    image->SetPixels(std::move(rgba));
    return image;
}

void WriteProcFile(const char* path, const std::string& text) {
    std::ofstream(path) << text;
}

/// The right to mount a small file system: root has it, anyone else gets it in a
/// user and mount namespace of the test's own, which the kernel grants a process
/// that has no other threads yet. Answers why not, or nothing.
std::string GainTheRightToMount() {
    if (::geteuid() == 0) {
        return {};
    }
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return std::string(
                   "cannot make a user namespace of its own, which takes a process with one thread "
                   "(ctest runs each test alone), a kernel that allows them and no chroot: ") +
               std::strerror(errno);
    }
    WriteProcFile("/proc/self/setgroups", "deny");
    WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    // What the test mounts stays in its own namespace.
    ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    return {};
}

/// What goes wrong with the disk under the data folder.
enum class Trouble { ReadOnly, Full };

/// The data folder on a small file system of its own, which the test makes
/// read-only or fills. Needs the right to mount (see `GainTheRightToMount`);
/// skipped with the reason without it.
class FullDataFolderTest : public DataFixture, public testing::WithParamInterface<Trouble> {
protected:
    void SetUp() override {
        const std::string refused = GainTheRightToMount();
        DataFixture::SetUp();
        SkipWithoutTheRunLoop();  // the player is told through the run loop
        if (IsSkipped()) {
            return;
        }
        if (!refused.empty()) {
            GTEST_SKIP() << refused;
        }
        if (::mount("tmpfs", data.c_str(), "tmpfs", 0, kFolderSize) != 0) {
            GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
        }
        mounted = true;
        Engine::Preferences::Reload();
        Engine::SaveStore::Forget();
        SaveLevel::Instance().items.clear();
        SaveFailureNotice::Watch();
        SaveFailureNotice::Forget();
        Runloop::Instance();
    }
    void TearDown() override {
        if (mounted) {
            ::umount2(data.c_str(), MNT_DETACH);
        }
        TestSupport::ResetWorld();
        DataFixture::TearDown();
    }
    void BringTrouble() {
        if (GetParam() == Trouble::ReadOnly) {
            ASSERT_EQ(::mount("tmpfs", data.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, kFolderSize), 0);
            return;
        }
        std::ofstream filler(data / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            filler.flush();
        }
    }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
            if (entry.is_regular_file() && entry.path().filename() != "filler") {
                files[entry.path().filename().string()] = Read(entry.path());
            }
        }
        return files;
    }

    bool mounted = false;
};

TEST_P(FullDataFolderTest, SavingFailsWithAClearMessageAndKeepsWhatWasSaved) {
    Engine::Preferences::SetString("sound", "off");
    ASSERT_TRUE(Engine::Preferences::Save());
    SaveLevel::Instance().Save(3, Photo(10));
    const auto before = Files();
    ASSERT_EQ(before.size(), 3u) << "preferences, the save store and a photo";

    BringTrouble();
    std::vector<std::string> told;
    const ObjEvtListener listener(nullptr, "FullDataFolderTest",
                                  [&](const Engine::Value& key) { told.push_back(key.AsString()); });
    CrossCtxEvtManager::AddEvtListener(SaveFailureNotice::kEvent, listener);
    {
        TestSupport::ExpectFaults faults;
        Engine::Preferences::SetString("sound", "on");
        EXPECT_FALSE(Engine::Preferences::Save());
        SaveLevel::Instance().Save(3, Photo(200));  // a new photo of the same level
        SaveLevel::Instance().Save(4, Photo(30));   // and of a new one
        const char* reason =
            GetParam() == Trouble::ReadOnly ? "Read-only file system" : "No space left on device";
        ASSERT_GE(faults.Count(), 3);
        for (const std::string& line : faults.lines) {
            EXPECT_NE(line.find(reason), std::string::npos) << line;
        }
        EXPECT_TRUE(faults.Contains("preferences"));
        EXPECT_TRUE(faults.Contains("photos"));
    }
    Engine::Frame::Step();
    CrossCtxEvtManager::RemoveEvtListener(SaveFailureNotice::kEvent, listener);
    const std::string_view message =
        GetParam() == Trouble::ReadOnly ? SaveFailureNotice::kReadOnlyText : SaveFailureNotice::kFullText;
    EXPECT_EQ(told, std::vector<std::string>{std::string(message)}) << "the player is told once";
    EXPECT_EQ(Files(), before) << "a stored file changed or a half-written one was left";

    // The next start finds everything as it was saved.
    Engine::Preferences::Reload();
    Engine::SaveStore::Forget();
    SaveLevel::Instance().items.clear();
    SaveLevel::Instance().LoadItems();
    SaveLevel::Instance().UnloadPhoto("LevelPhoto_3.png");  // the one in memory was never saved
    EXPECT_EQ(Engine::Preferences::GetString("sound"), "off");
    ASSERT_TRUE(SaveLevel::Instance().GetLevelItem(3));
    EXPECT_FALSE(SaveLevel::Instance().GetLevelItem(4));
    Texture photo = SaveLevel::Instance().LoadPhoto(SaveLevel::Instance().GetLevelItem(3)->photoPath);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->Pixels()[0], 10);
}

INSTANTIATE_TEST_SUITE_P(Troubles, FullDataFolderTest, testing::Values(Trouble::ReadOnly, Trouble::Full),
                         [](const testing::TestParamInfo<Trouble>& info) {
                             return info.param == Trouble::ReadOnly ? std::string("ReadOnly")
                                                                    : std::string("Full");
                         });

}  // namespace
