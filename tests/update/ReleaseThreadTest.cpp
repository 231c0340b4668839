// The first-run release copies the packaged content out of the package
// archive into the data folder and records it there only once it is complete.
#include "core/events/EventBuses.h"
#include "update/UpdateCenter.h"
#include "update/UpdateDriver.h"
#include "update/release/ApkReader.h"
#include "update/release/ResRelease.h"

using namespace Oru;
namespace fs = std::filesystem;

namespace {

// Sizes are the real byte counts, but every hash is just "h", so no test here may rely on a
// matching hash. The tests also compare the released meta.json with this text, which means the
// manifest must arrive unaltered.
std::string ManifestOf(int version, const std::vector<std::pair<std::string, std::string>>& files) {
    std::string text = "{\"version\":" + std::to_string(version) + ",\"files\":{";
    for (std::size_t i = 0; i < files.size(); ++i) {
        text += (i ? "," : "") + ("\"" + files[i].first + "\":{\"hash\":\"h\",\"size\":\"" +
                                  std::to_string(files[i].second.size()) + "\"}");
    }
    return text + "}}";
}

class ReleaseThreadTest : public UpdateDriverFixture {
protected:
    // The update centre, the mobile flag and the archive path outlive a single test, so they are
    // reset here before the base fixture cleans up. Otherwise the next test would start as a
    // handset with this test's package.
    void TearDown() override {
        UpdateCenter::DestroyInstance();
        Engine::Application::SetMobile(false);
        Engine::Application::SetPackageArchive("");
        UpdateDriverFixture::TearDown();
    }

    /// Installs a package archive of version `version` with the files, as on a handset.
    void InstallPackage(int version, const std::vector<std::pair<std::string, std::string>>& files,
                        const std::string& manifest = "") {
        // A manifest passed in replaces the generated one while the files are still packed as
        // given. That lets a test list a file the archive does not hold.
        ZipEntries entries{{"assets/meta.json", manifest.empty() ? ManifestOf(version, files) : manifest}};
        for (const auto& [path, bytes] : files) {
            entries.emplace_back("assets/" + path, bytes);
        }
        fs::path archive = root / ("game-" + std::to_string(version) + ".apk");
        MakeArchive(archive, entries, ZipCompression::kStore);
        Engine::Application::SetMobile(true);
        Engine::Application::SetPackageArchive(archive.string());
        // Comes after the platform and the archive are set, as it does in the desktop case further
        // down.
        PathHelper::Init(EnumI18nType::kDefault);
    }

    // Tells the two endings apart. A run that starts copying ends with one finish, even when the
    // copy fails; a run with nothing to release has no finish and one finishRelease event.
    struct Outcome {
        std::vector<std::pair<int, int>> progress;
        int finishes = 0;
        int finishReleaseEvents = 0;
    };
    Outcome Release() {
        Outcome outcome;
        MainCtxEvtManager::AddEvtListener(
            "finishRelease", EvtListener(nullptr, "test", [&] { ++outcome.finishReleaseEvents; }));
        // The delegates are set before StartRelease, so that no progress or finish can be missed.
        ResRelease* release = UpdateCenter::Instance().InitResManifest(PathHelper::AppContentPath());
        release->progressDelegate = [&](int cur, int max) { outcome.progress.emplace_back(cur, max); };
        release->finishDelegate = [&] { ++outcome.finishes; };
        release->StartRelease();
        // The result of the wait is not checked here: a run that times out comes back with both
        // counters at 0 and fails in the calling test.
        StepUntil([&] { return outcome.finishes > 0 || outcome.finishReleaseEvents > 0; }, 30);
        for (int i = 0; i < 30; ++i) {
            Step();  // the closing routine
        }
        // The listener holds a reference to the local outcome, so it has to be removed before this
        // method returns.
        MainCtxEvtManager::RemoveEvtListener("finishRelease", EvtListener(nullptr, "test", nullptr));
        return outcome;
    }
    /// Gives the package member a compression method that cannot be read.
    static void MakeUnreadable(const fs::path& archive, const std::string& member) {
        std::string bytes = Read(archive);
        auto little16 = [&](std::size_t at) {
            return static_cast<std::size_t>((bytes[at] & 0xFF) | (bytes[at + 1] & 0xFF) << 8);
        };
        // Walks the central directory headers by their signature. In each, the name length is at
        // offset 28, the name at 46 and the compression method at 10. The member name must include
        // the "assets/" prefix.
        for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
             at = bytes.find("PK\x01\x02", at + 4)) {
            if (bytes.compare(at + 46, little16(at + 28), member) == 0) {
                bytes[at + 10] = 97;  // a method no reader here knows
                bytes[at + 11] = 0;
            }
        }
        Write(archive, bytes);
    }
};

TEST_F(ReleaseThreadTest, FirstStartCopiesThePackagedContentThenItsManifest) {
    ZipEntries files{{"one.txt", "1"}, {"a/b/c.txt", "c"}, {"two.bin", "22"}};
    InstallPackage(3, files);
    Outcome first = Release();
    EXPECT_EQ(first.finishes, 1);
    // The total counts the three listed files and not the manifest itself. Each file moves the
    // percentage by about a third, so each is reported.
    EXPECT_EQ(first.progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(Read(DataPath() / "a/b/c.txt"), "c");
    EXPECT_EQ(Read(DataPath() / "meta.json"), ManifestOf(3, files));
    // The reader takes the path as the manifest lists it, without the "assets/" prefix used inside
    // the archive.
    auto stream = ApkReader::Instance().GetInputStream("a/b/c.txt");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->get(), 'c');
    EXPECT_FALSE(ApkReader::Instance().GetInputStream("none.txt"));

    // The same version again: nothing to release.
    Write(DataPath() / "one.txt", "changed by an update");
    // Dropping the singleton stands for a restart of the game: the next Release() works with a new
    // UpdateCenter and has to judge by what is on disk.
    UpdateCenter::DestroyInstance();
    Outcome same = Release();
    EXPECT_EQ(same.finishes, 0);
    EXPECT_EQ(same.finishReleaseEvents, 1);
    EXPECT_EQ(Read(DataPath() / "one.txt"), "changed by an update");

    // A newer package: released over the data folder.
    ZipEntries newer{{"one.txt", "1 of v4"}, {"a/b/c.txt", "c"}};
    InstallPackage(4, newer);
    UpdateCenter::DestroyInstance();
    Outcome upgrade = Release();
    EXPECT_EQ(upgrade.finishes, 1);
    EXPECT_EQ(Read(DataPath() / "one.txt"), "1 of v4");
    EXPECT_EQ(Read(DataPath() / "meta.json"), ManifestOf(4, newer));

    // An installed update is newer than the package: it stays at every start.
    ZipEntries updated{{"one.txt", "1 of v6"}, {"a/b/c.txt", "c"}};
    Write(DataPath() / "meta.json", ManifestOf(6, updated));
    Write(DataPath() / "one.txt", "1 of v6");
    // Two starts in a row, because a first one that wrongly recorded the package's version 4 over
    // 6 would only do its damage at the second.
    for (int start = 0; start < 2; ++start) {
        UpdateCenter::DestroyInstance();
        Outcome kept = Release();
        EXPECT_EQ(kept.finishes, 0);
        EXPECT_EQ(kept.finishReleaseEvents, 1);
        EXPECT_EQ(Read(DataPath() / "one.txt"), "1 of v6");
        EXPECT_EQ(Read(DataPath() / "meta.json"), ManifestOf(6, updated));
    }
}

TEST_F(ReleaseThreadTest, AReleaseThatLacksAFileFailsClearlyAndRecordsNothing) {
    struct Case {
        std::string name;
        std::function<void()> spoil;
        std::string named;
    };
    ZipEntries files{{"one.txt", "1"}, {"two.bin", "22"}, {"z.txt", "z"}};
    const Case cases[] = {
        {"missing",
         [&] {
             // The manifest names gone.txt where the package holds two.bin. The copy therefore
             // gets past one.txt, fails at the second entry and must not reach z.txt.
             InstallPackage(2, files, ManifestOf(2, {files[0], {"gone.txt", "g"}, files[2]}));
         },
         "gone.txt is missing from the package"},
        {"unreadable",
         [&] {
             InstallPackage(3, files);  // another package file: packaged files are read through a cache
             MakeUnreadable(Engine::Application::PackageArchive(), "assets/two.bin");
         },
         "assets/two.bin cannot be read from the package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case copied, so the checks for meta.json and z.txt speak for
        // this case alone.
        fs::remove_all(DataPath());
        c.spoil();
        std::vector<std::string> errors;
        Console::SetSink([&](Console::Level level, std::string_view line) {
            if (level == Console::Level::Error) {
                errors.emplace_back(line);
            }
        });
        UpdateCenter::DestroyInstance();
        Outcome outcome = Release();
        // The sink above writes into the local errors vector, so it is replaced before that vector
        // goes out of scope.
        Console::SetSink([](Console::Level, std::string_view) {});
        // Finishing does not mean success. What marks a complete release is meta.json in the data
        // folder, which is checked next.
        EXPECT_EQ(outcome.finishes, 1);
        EXPECT_FALSE(fs::exists(DataPath() / "meta.json"));  // released again at the next start
        EXPECT_FALSE(fs::exists(DataPath() / "z.txt"));      // the copy stopped there
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    }
}

TEST_F(ReleaseThreadTest, ProgressComesWhenTheWholePercentageRises) {
    ZipEntries files;
    for (int i = 0; i < 200; ++i) {
        files.emplace_back("f/" + std::to_string(i) + ".txt", std::to_string(i));
    }
    InstallPackage(1, files);
    Outcome outcome = Release();
    EXPECT_EQ(outcome.finishes, 1);
    std::vector<std::pair<int, int>> expected;
    // Each file is half a percent, and the expected steps fit a percentage rounded up: 1 of 200
    // gives 1, 2 of 200 stays at 1, 3 of 200 gives 2. File 199 already reaches 100, so (200, 200)
    // is not reported.
    for (int n = 1; n < 200; n += 2) {
        expected.emplace_back(n, 200);
    }
    EXPECT_EQ(outcome.progress, expected);
}

TEST_F(ReleaseThreadTest, AFailedCopyIsNotRecordedAsAComplete) {
    ZipEntries files{{"one.txt", "1"}, {"blocked.txt", "b"}, {"z.txt", "z"}};
    InstallPackage(2, files);
    // A folder with something in it stands where the file should go, so the file cannot simply
    // take its place.
    fs::create_directories(DataPath() / "blocked.txt" / "in the way");
    Outcome outcome = Release();
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_FALSE(fs::exists(DataPath() / "meta.json"));  // so the next start releases again
    // A failed copy must not leave a temporary ".part" file behind either.
    for (const auto& entry : fs::recursive_directory_iterator(DataPath())) {
        EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
    }

    fs::remove_all(DataPath() / "blocked.txt");
    UpdateCenter::DestroyInstance();
    Outcome again = Release();
    EXPECT_EQ(again.finishes, 1);
    EXPECT_EQ(Read(DataPath() / "blocked.txt"), "b");
    EXPECT_EQ(Read(DataPath() / "meta.json"), ManifestOf(2, files));
}

TEST_F(ReleaseThreadTest, UnsafeManifestsAndDesktopRunsReleaseNothing) {
    InstallPackage(2, {{"one.txt", "1"}},
                   R"({"version":2,"files":{"../../outside.txt":{"hash":"h","size":"1"}}})");
    Outcome refused = Release();
    EXPECT_EQ(refused.finishes, 0);
    // A refused manifest ends like a start with nothing to release: the event still comes, so
    // whoever waits for it can go on.
    EXPECT_EQ(refused.finishReleaseEvents, 1);
    EXPECT_FALSE(fs::exists(DataPath() / "meta.json"));
    EXPECT_FALSE(fs::exists(data.parent_path() / "outside.txt"));

    // On the desktop without "Init.zip" in the packaged content: nothing to copy.
    Engine::Application::SetMobile(false);
    Engine::Application::SetPackageArchive("");
    PathHelper::Init(EnumI18nType::kDefault);
    Write(content / "meta.json", ManifestOf(1, {{"one.txt", "1"}}));
    Write(content / "one.txt", "1");
    UpdateCenter::DestroyInstance();
    Outcome desktop = Release();
    EXPECT_EQ(desktop.finishes, 0);
    EXPECT_EQ(desktop.finishReleaseEvents, 1);
    EXPECT_FALSE(fs::exists(DataPath() / "one.txt"));
}

}  // namespace
