/*
 * Checks the file helpers, the FileCoper jobs and the search for resources by path. A job does its
 * work on the worker pool and reports on the main thread, so RunJob waits for the pool and then
 * steps one frame. The PathHelper tests start with Init, which sets up the folder list for a
 * language, and then change folders and files to see which one wins. Application settings, the
 * package archive and the cipher settings are process-wide, so whatever changes them has to set
 * them back.
 */
#include "core/settings/AppSettings.h"
#include "data/DataFixture.h"
#include "data/files/FileHelper.h"
#include "data/files/PathHelper.h"
#include "engine/os/Package.h"
#include "engine/os/WorkerPool.h"
#include "engine/scene/Frame.h"

using namespace Oru;
namespace fs = std::filesystem;

namespace {

class FilesTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The file jobs finish through the run loop.
        std::string_view name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test's name decides: a new test that waits for a job's finish needs this prefix to
        // be skipped once the run loop has closed.
        if (name.starts_with("FileCoperThread")) {
            SkipWithoutTheRunLoop();
        }
    }
    void TearDown() override {
        Engine::Application::SetMobile(false);
        // DataFixture does not reset the package archive, so it is done here.
        Engine::Application::SetPackageArchive("");
        DataFixture::TearDown();
    }

    /// Runs a job to its finish on the main thread.
    ErrorPtr RunJob(const std::shared_ptr<FileHelper::FileCoper>& job, const std::string& ignore = "") {
        int finishes = 0;
        ErrorPtr seen;
        job->Start(ignore, [&](FileHelper::FileCoper&, const ErrorPtr& error) {
            ++finishes;
            seen = error;
        });
        // The order matters: the worker has to be through before the frame that delivers its
        // finish. The callback writes to locals of this function, so it must have run before the
        // return.
        Engine::WorkerPool::Shared().WaitIdle();
        Engine::Frame::Step();
        EXPECT_EQ(finishes, 1);
        return seen;
    }
};

TEST_F(FilesTest, NamePartsAndHashes) {
    // Only the part after the last dot counts, and it is given in lower case.
    EXPECT_EQ(FileHelper::GetSuffix("archive.tar.GZ"), "gz");
    EXPECT_EQ(FileHelper::GetSuffix("README"), "");
    EXPECT_EQ(FileHelper::GetFileName("a/b/c.txt"), "c.txt");
    EXPECT_EQ(FileHelper::GetFilePath("a/b/c.txt"), "a/b");
    EXPECT_EQ(FileHelper::GetFileName("c.txt"), "c.txt");
    EXPECT_EQ(FileHelper::GetFilePath("c.txt"), "");

    Write(data / "empty", "");
    Write(data / "abc", "abc");
    EXPECT_EQ(FileHelper::XXHash((data / "empty").string()), "02cc5d05");
    // A missing file hashes like an empty one, so the hash alone cannot tell the two apart.
    EXPECT_EQ(FileHelper::XXHash((data / "missing").string()), "02cc5d05");
    EXPECT_EQ(FileHelper::XXHash((data / "abc").string()), "32d153ff");
    // The overload for bytes writes the number in decimal, while the one for a file path writes
    // eight hex digits with a leading zero kept. Their strings cannot be compared with each other.
    EXPECT_EQ(FileHelper::XXHash(std::vector<std::uint8_t>{'a', 'b', 'c'}), std::to_string(0x32d153ffu));
}

TEST_F(FilesTest, ReadWriteAndFolders) {
    fs::path file = data / "f.bin";
    Write(file, "0123456789");
    // Writing replaces the whole file: ten bytes become three, with nothing of the old tail left.
    EXPECT_TRUE(FileHelper::WriteFile({1, 2, 3}, file.string()));
    EXPECT_EQ(fs::file_size(file), 3u);
    EXPECT_EQ(FileHelper::ReadFile(file.string()), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(FileHelper::ReadFile((data / "none").string()).empty());
    // Missing parent folders are not created, and the failure is told by the result instead of an
    // exception.
    EXPECT_FALSE(FileHelper::WriteFile({1}, (data / "no" / "such" / "f").string()));

    EXPECT_TRUE(FileHelper::CreateNewFolder((data / "a" / "b").string()));
    EXPECT_FALSE(FileHelper::CreateNewFolder((data / "a" / "b").string()));
    EXPECT_TRUE(FileHelper::CheckFolderInParent((data / "a").string(), "b"));
    Write(data / "a" / "b" / "x.txt", "12345");
    Write(data / "a" / "y.txt", "1");
    Write(data / "a" / "z.png", "22");
    EXPECT_EQ(FileHelper::GetFolders((data / "a").string()), std::vector<std::string>{"b"});
    // The search goes into subfolders: it finds y.txt and b/x.txt, and the pattern leaves out
    // z.png.
    EXPECT_EQ(FileHelper::GetAllFileNames((data / "a").string(), "*.txt").size(), 2u);
    EXPECT_TRUE(FileHelper::GetAllFileNames((data / "none").string(), "*").empty());
    // Subfolders count too: 5 bytes in b/x.txt, 1 in y.txt and 2 in z.png.
    EXPECT_EQ(FileHelper::DirSize((data / "a").string()), 8);
    FileHelper::CopyDir((data / "a").string(), (data / "copy").string());
    EXPECT_EQ(Read(data / "copy" / "b" / "x.txt"), "12345");
    EXPECT_TRUE(FileHelper::DelDir((data / "copy").string()));
    EXPECT_FALSE(FileHelper::DelDir((data / "copy").string()));
    EXPECT_TRUE(FileHelper::DelFile((data / "a" / "y.txt").string()));
    EXPECT_FALSE(FileHelper::DelFile((data / "a" / "y.txt").string()));
    EXPECT_FALSE(FileHelper::DeleteFileSync((data / "a" / "y.txt").string()));
}

TEST_F(FilesTest, ClearDirectoryEmptiesOnlyTheWritableArea) {
    fs::path folder = data / "cache";
    for (int i = 0; i < 5; ++i) {
        Write(folder / ("f" + std::to_string(i)), "x");
    }
    Write(folder / "s1" / "a", "x");
    Write(folder / "s2" / "b", "x");
    EXPECT_TRUE(FileHelper::ClearDirectory(folder.string()));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));

    Write(content / "keep" / "a", "x");
    // The content folder lies outside the writable area, so the call refuses and leaves its files
    // alone.
    EXPECT_FALSE(FileHelper::ClearDirectory((content / "keep").string()));
    EXPECT_TRUE(fs::exists(content / "keep" / "a"));

    Write(data / "rel" / "a", "x");
    // A relative name is taken from the data folder.
    EXPECT_TRUE(FileHelper::ClearDirectory("rel"));
    EXPECT_TRUE(fs::is_empty(data / "rel"));
    EXPECT_FALSE(FileHelper::ClearDirectory("nothing-here"));
}

TEST_F(FilesTest, MoveFileSyncKeepsTheDestinationWithoutASource) {
    Write(data / "dest", "old");
    // A missing source has to be noticed before the old destination is given up.
    EXPECT_FALSE(FileHelper::MoveFileSync((data / "none").string(), (data / "dest").string()));
    EXPECT_EQ(Read(data / "dest"), "old");
    Write(data / "src", "new");
    EXPECT_TRUE(FileHelper::MoveFileSync((data / "src").string(), (data / "dest").string()));
    EXPECT_EQ(Read(data / "dest"), "new");
    EXPECT_FALSE(fs::exists(data / "src"));
}

TEST_F(FilesTest, ModuleImagesRoundTripThroughTheSettingsKey) {
    std::vector<std::uint8_t> plain{'M', 'Z', 1, 2};
    std::vector<std::uint8_t> other{'M', 'Q', 1, 2};
    // The image is recognised by its first two bytes, 'M' and 'Z'. Anything else passes through
    // unchanged.
    EXPECT_EQ(FileHelper::FileEncode(other), other) << "only a plain image is enciphered";
    // One byte is too short to be judged and comes back as it is.
    EXPECT_EQ(FileHelper::FileDecode({'M'}), (std::vector<std::uint8_t>{'M'}));

    AppSettings settings;
    settings.scriptCipherKey = "8bytekey";
    AppSettings::SetCurrent(settings);
    std::vector<std::uint8_t> sealed = FileHelper::FileEncode(plain);
    EXPECT_NE(sealed, plain);
    // Four bytes go in and a multiple of eight comes out, so the sealed form is longer than the
    // plain one and its size is not that of the image.
    EXPECT_EQ(sealed.size() % 8, 0u);
    EXPECT_EQ(FileHelper::FileDecode(sealed), plain);
    EXPECT_EQ(FileHelper::FileDecode(plain), plain) << "a plain image is read as it is";

    Write(data / "module.bytes", "MZ module");
    // This overload takes a path and rewrites the file in place.
    FileHelper::FileEncode((data / "module.bytes").string());
    std::vector<std::uint8_t> stored = FileHelper::ReadFile((data / "module.bytes").string());
    EXPECT_FALSE(stored.empty() || stored[0] == 'M');
    std::vector<std::uint8_t> opened = FileHelper::FileDecode(stored);
    EXPECT_EQ(std::string(opened.begin(), opened.end()), "MZ module");
    settings.scriptCipherKey = "another!";
    AppSettings::SetCurrent(settings);
    EXPECT_NE(FileHelper::FileDecode(sealed), plain) << "another key does not open it";
    // The current settings outlive the test and DataFixture does not reset them.
    AppSettings::SetCurrent(AppSettings{});
}

TEST_F(FilesTest, PackagedFilesAreReadAndCopiedOut) {
    fs::path apk = root / "folio.apk";
    MakeArchive(apk, {{"assets/Settings/config.db", "database"}});
    // The entry is stored under assets/ in the archive, but the path after the root starts at
    // Settings/.
    std::string packaged = Engine::PackagePath::Root(apk.string()) + "Settings/config.db";
    EXPECT_TRUE(FileHelper::IsAndroidStreamingAssets(packaged));
    EXPECT_TRUE(FileHelper::IsFileExist(packaged));
    // The archive was given no entry for the folder itself; the file below it is enough for the
    // folder to count as existing.
    EXPECT_TRUE(FileHelper::IsFolderExits(Engine::PackagePath::Root(apk.string()) + "Settings"));
    EXPECT_FALSE(FileHelper::IsFileExist(""));
    FileHelper::CopyFile(packaged, (data / "config.db").string());
    EXPECT_EQ(Read(data / "config.db"), "database");
    EXPECT_THROW(FileHelper::CopyFile(packaged + "x", (data / "x").string()), fs::filesystem_error);
}

TEST_F(FilesTest, FileCoperThreadMovesAndCopies) {
    Write(data / "src", "new");
    Write(data / "out" / "dest", "old");
    auto copy = FileHelper::FileCoper::Create((data / "src").string(), (data / "out" / "dest").string(), 0);
    // Without this a job moves its source. With it the source stays, and the old destination is
    // replaced either way.
    copy->SetCanMove(false);
    EXPECT_EQ(RunJob(copy), nullptr);
    EXPECT_EQ(Read(data / "out" / "dest"), "new");
    EXPECT_TRUE(fs::exists(data / "src"));

    auto move =
        FileHelper::FileCoper::Create((data / "src").string(), (data / "deep" / "er" / "dest").string(), 3);
    EXPECT_EQ(RunJob(move), nullptr);
    EXPECT_EQ(Read(data / "deep" / "er" / "dest"), "new");
    EXPECT_FALSE(fs::exists(data / "src"));
}

TEST_F(FilesTest, FileCoperThreadMissingSourceKeepsTheDestination) {
    Write(data / "dest", "old");
    auto job = FileHelper::FileCoper::Create((data / "none").string(), (data / "dest").string(), 0);
    ErrorPtr error = RunJob(job);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Code, -1);
    EXPECT_EQ(error->Description, (data / "none").string() + " is not exist!");
    EXPECT_EQ(error->Domain, 0);
    EXPECT_EQ(Read(data / "dest"), "old");
    EXPECT_FALSE(
        FileHelper::FileCoper::Create((data / "none").string(), (data / "dest").string(), 0)->Open());

    // A job that is not shared cannot be started, and is refused before it
    // touches the destination.
    FileHelper::FileCoper direct((data / "none").string(), (data / "dest").string(), -1);
    // A type of -1 deletes the destination during Start, as FileCoperThreadDeleteJobs shows, so
    // the file kept here proves that the refusal comes before that step.
    EXPECT_THROW(direct.Start("", nullptr), std::logic_error);
    EXPECT_EQ(Read(data / "dest"), "old");
}

TEST_F(FilesTest, FileCoperThreadFailedMoveReportsAndKeepsTheDestination) {
    Write(data / "src", "new");
    // A folder that is not empty cannot be replaced by a file, which makes the copy fail at the
    // destination.
    Write(data / "dest" / "inside", "a folder stands where the file should go");
    auto job = FileHelper::FileCoper::Create((data / "src").string(), (data / "dest").string(), 0);
    job->SetCanMove(false);
    ErrorPtr error = RunJob(job);
    ASSERT_TRUE(error) << "a failed copy is no success";
    EXPECT_EQ(error->Code, -1);
    EXPECT_EQ(Read(data / "dest" / "inside"), "a folder stands where the file should go");
    EXPECT_TRUE(fs::exists(data / "src"));
    // No half-done copy may stay beside the destination after a failure.
    EXPECT_FALSE(fs::exists(data / "dest.copying"));
}

TEST_F(FilesTest, FileCoperThreadIgnoredSourceLeavesTheDestinationAlone) {
    Write(data / "meta.json", "new");
    Write(data / "out" / "meta.json", "old");
    // The ignore text matches the source's file name. The job ends without an error but does no
    // work: the source is not moved, even though moving is the default.
    auto job = FileHelper::FileCoper::Create((data / "meta.json").string(),
                                             (data / "out" / "meta.json").string(), 0);
    EXPECT_EQ(RunJob(job, "meta.json"), nullptr);
    EXPECT_EQ(Read(data / "out" / "meta.json"), "old");
    EXPECT_EQ(Read(data / "meta.json"), "new");
}

TEST_F(FilesTest, FileCoperThreadDeleteJobs) {
    Write(data / "dest", "old");
    // With type -1 the source does not matter, so its absence is no error.
    auto job = FileHelper::FileCoper::Create((data / "none").string(), (data / "dest").string(), -1);
    bool finished = false;
    job->Start("", [&](FileHelper::FileCoper&, const ErrorPtr& error) {
        finished = true;
        EXPECT_EQ(error, nullptr);
    });
    EXPECT_FALSE(fs::exists(data / "dest")) << "deleted during Start";
    Engine::WorkerPool::Shared().WaitIdle();
    EXPECT_FALSE(finished) << "the finish waits for the main thread";
    Engine::Frame::Step();
    EXPECT_TRUE(finished);

    Write(data / "dest", "old");
    Write(data / "src", "src");
    // Type -2 deletes the source as well as the destination.
    EXPECT_EQ(RunJob(FileHelper::FileCoper::Create((data / "src").string(), (data / "dest").string(), -2)),
              nullptr);
    EXPECT_FALSE(fs::exists(data / "dest"));
    EXPECT_FALSE(fs::exists(data / "src"));
}

TEST_F(FilesTest, LanguageFolders) {
    EXPECT_EQ(I18nHelper::GetCurLangFolder(EnumI18nType::kEn_us), "En-us/");
    EXPECT_EQ(I18nHelper::GetCurLangFolder(EnumI18nType::kDefault), "Default/");
    EXPECT_EQ(I18nHelper::GetCurLangFolder(EnumI18nType::kZh_cn), "Zh-cn/");
    EXPECT_EQ(I18nHelper::GetCurLangFolder(static_cast<EnumI18nType>(42)), "2/");
}

TEST_F(FilesTest, AndroidSearchListHasFiveFolders) {
    fs::path apk = root / "folio.apk";
    // The language folder is in lower case inside the package, while GetCurLangFolder gives
    // "Zh-cn/"; IsLangExist has to find it all the same.
    MakeArchive(apk, {{"assets/AssetBundles/Android/assets/bundleediting/resources/zh-cn/a.png", "x"}});
    Engine::Application::SetMobile(true);
    Engine::Application::SetPackageArchive(apk.string());
    PathHelper::Init(EnumI18nType::kZh_cn);
    std::string dataRoot = data.string() + "/rqframework/";
    std::string contentRoot = "jar:file://" + apk.string() + "!/assets/";
    // The order is the order of preference: patches, then bundles in the data folder, the data
    // folder itself, and last what the package brought along.
    EXPECT_EQ(PathHelper::GetSearchPath(),
              (std::vector<std::string>{dataRoot + "Patch/", dataRoot + "AssetBundles/Android/", dataRoot,
                                        contentRoot + "AssetBundles/Android/", contentRoot}));
    EXPECT_TRUE(PathHelper::IsLangExist(EnumI18nType::kZh_cn));
    EXPECT_FALSE(PathHelper::IsLangExist(EnumI18nType::kJp));

    PathHelper::AddPatchHash("X/");
    auto list = PathHelper::GetSearchPath();
    // Three folders join the five: the patch root and its bundle folders for the current language
    // and for Default, all placed in front.
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0], "X/Zh-cn/AssetBundles/Android/");
    EXPECT_EQ(list[1], "X/Default/AssetBundles/Android/");
    EXPECT_EQ(list[2], "X/");

    PathHelper::Reload(EnumI18nType::kDefault);
    PathHelper::AddPatchHash("X/");
    // With Default as the current language the two language folders are the same, so only one is
    // added before the patch root.
    EXPECT_EQ(PathHelper::GetSearchPath()[0], "X/Default/AssetBundles/Android/");
    EXPECT_EQ(PathHelper::GetSearchPath()[1], "X/");
}

TEST_F(FilesTest, LookupsPreferThePatchFolderAndCacheHits) {
    PathHelper::Init(EnumI18nType::kDefault);
    std::string dataRoot = PathHelper::DataPath();
    EXPECT_EQ(dataRoot, data.string() + "/rqframework/");
    Write(content / "Settings" / "config.db", "packaged");
    Write(dataRoot + "Patch/Settings/config.db", "patched");

    const ResFile& found = PathHelper::FullPathForFileName("Settings/config.db");
    EXPECT_EQ(found.FullPath, dataRoot + "Patch/Settings/config.db");
    EXPECT_EQ(found.FileName, "config.db");
    EXPECT_TRUE(found.IsAbsolutePath);
    // Backslashes are turned into slashes before the lookup, so both spellings reach the same
    // cached entry, as the equal addresses show.
    EXPECT_EQ(&PathHelper::FullPathForFileName("Settings\\config.db"), &found);

    // A cached answer is not tested again; after a purge the next folder holds it.
    fs::remove(dataRoot + "Patch/Settings/config.db");
    // found refers to the cached entry, so it is read for the last time before the purge.
    EXPECT_EQ(PathHelper::FullPathForFileName("Settings/config.db").FullPath, found.FullPath);
    PathHelper::PurgeCachedEntries();
    EXPECT_EQ(PathHelper::FullPathForFileName("Settings/config.db").FullPath,
              content.string() + "/Settings/config.db");

    const ResFile& missing = PathHelper::FullPathForFileName("none.db");
    EXPECT_EQ(missing.FullPath, "");
    // A failed lookup is not remembered: once the file exists, the next call finds it without a
    // purge.
    Write(dataRoot + "none.db", "now");
    EXPECT_EQ(PathHelper::FullPathForFileName("none.db").FullPath, dataRoot + "none.db");
    EXPECT_EQ(PathHelper::FullPathForFileName("").FullPath, "");
}

TEST_F(FilesTest, AddingAListedFolderMovesIt) {
    PathHelper::Init(EnumI18nType::kDefault);
    std::size_t size = PathHelper::GetSearchPath().size();
    std::string last = PathHelper::GetSearchPath().back();
    // The flag picks the front or the back of the list. A folder already listed changes its place
    // and is not entered twice, so the size stays the same.
    PathHelper::AddSearchPath(last, true);
    EXPECT_EQ(PathHelper::GetSearchPath().size(), size);
    EXPECT_EQ(PathHelper::GetSearchPath().front(), last);
    PathHelper::AddSearchPath("a\\b/", false);
    EXPECT_EQ(PathHelper::GetSearchPath().back(), "a/b/");
}

}  // namespace
