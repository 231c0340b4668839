/*
 * Checks the engine's platform layer against the real file system, environment and threads. The
 * fixture gives each test a data folder of its own and drops what Preferences and SaveStore hold
 * in memory, so no stored value passes from one test to the next. The storage tests write, drop
 * the memory copy with Reload or Forget, and read again, so the values they compare have been
 * through a file. Where a broken file or a throwing job has to be reported, an ExpectFaults object
 * in an inner scope collects the reports.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/os/Application.h"
#include "engine/os/DataFile.h"
#include "engine/os/Network.h"
#include "engine/os/Package.h"
#include "engine/os/Preferences.h"
#include "engine/os/SaveStore.h"
#include "engine/os/WorkerPool.h"
#include "support/TempFolders.h"
#include "support/TestSupport.h"

using namespace Engine;
using TestSupport::MakeArchive;
namespace fs = std::filesystem;

namespace {

class OsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs side by side, and tests within one run, out
        // of each other's files.
        m_folder =
            fs::temp_directory_path() / ("folio-os-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a folder left by a run that was cut short could still be
        // here.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // The folder is set before the two stores forget their values, so whatever they read next
        // comes from the new folder.
        Application::SetDataFolder(m_folder.string());
        Preferences::Reload();
        SaveStore::Forget();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // code under test sees the whole text. It makes no parent folder; that has to exist already.
    void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    // A file that is missing gives an empty string rather than an error, so comparing with a
    // non-empty text also proves that the file exists.
    std::string ReadText(const fs::path& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    fs::path m_folder;
};

TEST_F(OsTest, WorkerPoolThreadRunsJobsWithinItsLimits) {
    // The first number limits the Worker lane and the second the Io lane, as the two Limit checks
    // at the end confirm.
    WorkerPool pool(2, 1);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> done{0};
    for (int i = 0; i < 12; ++i) {
        pool.Run([&](std::stop_token) {
            int now = ++running;
            // Raises the maximum without a lock. A failed exchange reloads `seen`, so the loop
            // ends either when this job has stored its count or when another has stored one at
            // least as high: with now = 2 and seen = 1 it stores 2, with now = 1 and seen = 2 it
            // does nothing.
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            // Holds the slot long enough for jobs to overlap; if they ended at once, a pool that
            // ran too many would hardly show it.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --running;
            ++done;
        });
    }
    pool.WaitIdle();
    EXPECT_EQ(done, 12);
    // An upper bound only, because the scheduler need not let two jobs overlap.
    EXPECT_LE(most, 2);
    EXPECT_EQ(pool.Limit(WorkerPool::Lane::Worker), 2);
    EXPECT_EQ(pool.Limit(WorkerPool::Lane::Io), 1);
}

TEST_F(OsTest, WorkerPoolThreadStopInTheMiddleOfJobsJoinsCleanly) {
    auto pool = std::make_unique<WorkerPool>(4, 4);
    std::atomic<int> started{0};
    std::atomic<int> stopped{0};
    std::atomic<int> queuedRan{0};
    // Odd jobs go to Io and even ones to Worker, four to each, which fills both lanes to their
    // limit of 4.
    for (int i = 0; i < 8; ++i) {
        pool->Run(
            [&](std::stop_token stop) {
                ++started;
                // These jobs end only when asked to, so Stop has to pass the request on to running
                // jobs or it would wait for ever.
                while (!stop.stop_requested()) {
                    std::this_thread::yield();
                }
                ++stopped;
            },
            i % 2 ? WorkerPool::Lane::Io : WorkerPool::Lane::Worker);
    }
    // No slot is free for this ninth job, so it is still queued when Stop comes and has to be
    // dropped, not run.
    pool->Run([&](std::stop_token) { ++queuedRan; });
    // Stop must find all eight running. A job still in the queue would be dropped, and the count
    // of stopped jobs would fall short of 8.
    while (started < 8) {
        std::this_thread::yield();
    }
    pool->Stop();
    EXPECT_EQ(stopped, 8);
    EXPECT_EQ(queuedRan, 0);
    EXPECT_FALSE(pool->Run([](std::stop_token) {}));
    // Destroys a pool that is already stopped, and does so while the counters its jobs refer to
    // are still alive; they are declared after the pool and would otherwise go first.
    pool.reset();
}

TEST_F(OsTest, WorkerPoolThreadReportsAJobThatThrowsAndGoesOn) {
    // With one slot in the lane the second job must follow the one that throws, so its running
    // shows that the slot was given back.
    WorkerPool pool(1, 1);
    std::atomic<bool> after{false};
    {
        TestSupport::ExpectFaults faults;
        pool.Run([](std::stop_token) { throw std::runtime_error("boom"); });
        pool.Run([&](std::stop_token) { after = true; });
        // The report is made on a pool thread, so the faults are looked at only once the pool is
        // idle.
        pool.WaitIdle();
        EXPECT_TRUE(faults.Contains("boom"));
    }
    EXPECT_TRUE(after);
}

TEST_F(OsTest, PreferencesKeepTypedValuesAcrossReloads) {
    Preferences::SetInt("CUR_LANGUAGE_TYPE", 5);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("AppData", "{\"id\":\"x\"}");
    Preferences::SetString("gone", "soon");
    Preferences::DeleteKey("gone");
    // There is no conversion between types: the stored 5 is not given as 5.0, and the caller's
    // default comes back.
    EXPECT_EQ(Preferences::GetFloat("CUR_LANGUAGE_TYPE", -1), -1) << "an int read as a float";
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("CUR_LANGUAGE_TYPE", -2), 5);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("AppData"), "{\"id\":\"x\"}");
    EXPECT_FALSE(Preferences::HasKey("gone"));
    EXPECT_EQ(Preferences::GetInt("missing", -2), -2);

    // Set but not saved, so Reload, which goes back to the file, loses it.
    Preferences::SetInt("unsaved", 1);
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
}

TEST_F(OsTest, AnUnparsablePreferencesFileIsSetAsideNotOverwritten) {
    fs::path file = m_folder / Preferences::kFileName;
    // Cut off before its closing brace. SetUp has already called Reload, so the next access is
    // what reads this text.
    WriteText(file, "{\"CUR_LANGUAGE_TYPE\": 5,");
    {
        TestSupport::ExpectFaults faults;
        // The first access reports the fault and carries on as if there were no preferences.
        EXPECT_FALSE(Preferences::HasKey("CUR_LANGUAGE_TYPE"));
        EXPECT_EQ(faults.Count(), 1);
    }
    Preferences::SetInt("fresh", 1);
    ASSERT_TRUE(Preferences::Save());
    // The broken text is kept byte for byte under another name, so saving new preferences does not
    // destroy what might still be recovered by hand.
    EXPECT_EQ(ReadText(m_folder / "preferences.json.unreadable"), "{\"CUR_LANGUAGE_TYPE\": 5,");
    EXPECT_EQ(ReadText(file), "{\"fresh\":1}");
}

TEST_F(OsTest, DataFileWriteReplacesWholeAndLeavesNoTemporary) {
    // The folder "sub" does not exist yet; Write has to make it.
    fs::path file = m_folder / "sub" / "record.json";
    ASSERT_TRUE(DataFile::Write(file.string(), "0123456789"));
    // Shorter than the first text, so writing over it in place would leave "abc3456789".
    ASSERT_TRUE(DataFile::Write(file.string(), "abc"));
    EXPECT_EQ(ReadText(file), "abc");
    // One entry means that only record.json is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    // A folder that cannot be made: the failure is told, nothing is touched.
    WriteText(m_folder / "plain", "kept");
    std::string error;
    EXPECT_FALSE(DataFile::Write((m_folder / "plain" / "x").string(), "a", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadText(m_folder / "plain"), "kept");
}

TEST_F(OsTest, SaveStoreKeepsTypedValuesPerFileAndSetsAsideABrokenOne) {
    SaveStore::SetDefaultFile("Folio.kvs");
    SaveStore::SaveInt("level", 3);
    SaveStore::SaveBool("sound", true);
    SaveStore::SaveJson("LevelItems", "{\"1\":{\"id\":1}}");
    SaveStore::SaveString("other", "text", "Other.kvs");
    // No save call comes before this, unlike with Preferences: each value must already be in its
    // file when the memory copy is dropped.
    SaveStore::Forget();
    EXPECT_EQ(SaveStore::LoadInt("level"), 3);
    EXPECT_TRUE(SaveStore::LoadBool("sound"));
    EXPECT_EQ(SaveStore::LoadJson("LevelItems").value_or(""), "{\"1\":{\"id\":1}}");
    // Keys belong to one file, so "other" is found only when Other.kvs is named.
    EXPECT_FALSE(SaveStore::KeyExists("other"));
    EXPECT_TRUE(SaveStore::KeyExists("other", "Other.kvs"));
    EXPECT_EQ(SaveStore::FullPath("Folio.kvs"), m_folder.string() + "/Folio.kvs");
    // The text is checked before it is stored, since one malformed value would make the whole file
    // unreadable.
    EXPECT_THROW(SaveStore::SaveJson("broken", "{\"a\":"), std::invalid_argument);
    SaveStore::Forget();
    EXPECT_EQ(SaveStore::LoadInt("level"), 3) << "a refused value leaves the file readable";

    WriteText(m_folder / "Folio.kvs", "not json");
    SaveStore::Forget();
    {
        TestSupport::ExpectFaults faults;
        EXPECT_FALSE(SaveStore::KeyExists("level"));
        EXPECT_EQ(faults.Count(), 1);
    }
    SaveStore::SaveInt("level", 4);
    EXPECT_EQ(ReadText(m_folder / "Folio.kvs.unreadable"), "not json");
}

TEST_F(OsTest, ImagesRoundTripThroughPngFiles) {
    // The two marked pixels sit in opposite corners of an image that is not square, so a flip or
    // swapped sides would show.
    Texture image(3, 2);
    // The red must survive with an alpha of 0, which rules out multiplying colour by alpha on the
    // way.
    image.SetPixel(0, 0, {1, 0, 0, 0});             // lower left red
    // 128 / 255 is an exact step of an 8-bit channel, so the pixels can be compared for equality
    // after the round trip.
    image.SetPixel(2, 1, {0, 0, 0, 128 / 255.0f});  // upper right half transparent
    SaveSettings settings{.path = "LevelPhoto_1.png"};
    ASSERT_TRUE(SaveStore::SaveImage(image, settings));
    EXPECT_TRUE(SaveStore::FileExists(settings));
    auto loaded = SaveStore::LoadImage(settings);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->Height(), 2);
    EXPECT_EQ(loaded->Pixels(), image.Pixels());
    EXPECT_FALSE(SaveStore::LoadImage({.path = "missing.png"}));
    WriteText(m_folder / "bad.png", "nope");
    EXPECT_FALSE(SaveStore::LoadImage({.path = "bad.png"}));
    EXPECT_FALSE(SaveStore::SaveImage(image, {}));
}

TEST_F(OsTest, SystemLanguageFollowsTheEnvironmentInOrder) {
    struct Case {
        const char* language;
        const char* all;
        const char* lang;
        const char* expected;
    };
    // LANGUAGE comes first and gives the first name of its list, "pt_BR:en" giving "pt_BR". LC_ALL
    // is next, then LANG, each cut at the encoding: "ar_EG.UTF-8@x" gives "ar_EG". The "C" locale
    // names no language and gives "en".
    for (const Case& c :
         {Case{"pt_BR:en", "fr_FR.UTF-8", "de_DE", "pt_BR"}, Case{"", "zh_TW.UTF-8", "de", "zh_TW"},
          Case{"", "", "ar_EG.UTF-8@x", "ar_EG"}, Case{"", "C", "", "en"}}) {
        setenv("LANGUAGE", c.language, 1);
        setenv("LC_ALL", c.all, 1);
        // The shell that runs the tests may have set this one, which could then decide the result
        // in place of LANG.
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(Application::SystemLanguage(), c.expected) << c.language << "|" << c.all << "|" << c.lang;
    }
}

TEST_F(OsTest, DeviceIdIsMadeOnceAndKeptInTheDataFolder) {
    std::string id = Application::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(ReadText(m_folder / Application::kDeviceIdFile), id + "\n");
    // The identifier belongs to the folder, not to the process: a new folder gets a new one, and
    // going back finds the first again.
    fs::path other = m_folder / "other";
    Application::SetDataFolder(other.string());
    std::string second = Application::DeviceUniqueIdentifier();
    EXPECT_NE(second, id);
    Application::SetDataFolder(m_folder.string());
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
}

TEST_F(OsTest, DeviceFactsAreFilled) {
    EXPECT_EQ(Application::Version(), FOLIO_VERSION);
    EXPECT_FALSE(Application::DeviceModel().empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(Application::OperatingSystem().rfind("Linux", 0), 0u);
    EXPECT_EQ(Application::GetPlatform(), Platform::Linux);
    Application::SetMobile(true);
    EXPECT_EQ(Application::GetPlatform(), Platform::Android);
    // Reachability follows the interfaces that carry a default route.
    bool routed = !Network::DefaultRoutes().empty();
    EXPECT_EQ(Application::InternetReachability() != NetworkReachability::NotReachable, routed);
}

TEST_F(OsTest, ApplicationDataFolderDefaultsToTheXdgFolder) {
    Application::SetDataFolder("");
    // Set after SetDataFolder and before DataFolder, so the default has to be worked out when it
    // is asked for.
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Application::DataFolder(), "/tmp/xdg/folio");
    Application::SetDataFolder("");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Application::DataFolder(), "/home/someone/.local/share/folio");
}

TEST_F(OsTest, PackagePathsReadFromTheArchive) {
    fs::path apk = m_folder / "folio.apk";
    MakeArchive(apk, {{"assets/Settings/config.db", "db"}, {"assets/empty.txt", ""}, {"lib/x.so", "so"}});
    std::string root = PackagePath::Root(apk.string());
    EXPECT_EQ(root, "jar:file://" + apk.string() + "!/assets/");
    auto parts = PackagePath::Split(root + "Settings/config.db");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->archive, apk.string());
    // Root already ends in "assets/", and Split keeps that part in the entry, because entries are
    // named from the top of the archive.
    EXPECT_EQ(parts->entry, "assets/Settings/config.db");
    EXPECT_FALSE(PackagePath::Split("/plain/file"));

    auto bytes = PackageFiles::Read(root + "Settings/config.db");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "db");
    // An empty entry gives a value with no bytes; only a missing one gives no value.
    EXPECT_TRUE(PackageFiles::Read(root + "empty.txt").has_value());
    EXPECT_FALSE(PackageFiles::Read(root + "nothing"));
    EXPECT_TRUE(PackageFiles::FileExists(root + "Settings/config.db"));
    EXPECT_FALSE(PackageFiles::FileExists(root + "Settings"));
    EXPECT_TRUE(PackageFiles::FolderExists(root + "Settings"));
    // "Setting" begins the name of a real folder but is not one, so a bare prefix match is not
    // enough.
    EXPECT_FALSE(PackageFiles::FolderExists(root + "Setting"));
    EXPECT_FALSE(PackageFiles::FileExists("jar:file:///no/such.apk!/assets/a"));

    ArchiveSource source(apk.string());
    EXPECT_TRUE(source.Exists("Settings/config.db"));
    // The archive does hold lib/x.so, but the source looks names up below assets/ and so cannot
    // reach it.
    EXPECT_FALSE(source.Exists("lib/x.so"));
    EXPECT_EQ(source.Describe("a.txt"), root + "a.txt");
    EXPECT_THROW(ArchiveSource((m_folder / "none.apk").string()), ResourceError);
}

}  // namespace
