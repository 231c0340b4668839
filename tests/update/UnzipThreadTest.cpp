/*
 * Tests the extraction of zip archives, both started with callbacks and driven by hand. Most tests
 * build an archive, in some cases alter its bytes so that it lies or is damaged, and pass it to
 * Extract(), which steps the loop until the finish callback arrives and returns what was reported.
 * They then compare the output folder with that report: an extraction that fails must say why and
 * leave no partial content. The last test calls the step methods of Unzip directly, without the
 * loop.
 */
#include "update/UpdateFixture.h"
#include "update/zip/Unzip.h"

using namespace Oru;
namespace fs = std::filesystem;

namespace {

class UnzipThreadTest : public UpdateFixture {
protected:
    // The error stays null on success. Progress holds the (current, total) pairs in the order they
    // were reported.
    struct Outcome {
        int finishes = 0;
        ErrorPtr error;
        std::vector<std::pair<int, int>> progress;
    };
    Outcome Extract(const fs::path& archive, const std::string& dest, const std::string& ignore = "") {
        Outcome outcome;
        auto unzip = Unzip::Create(archive.string(), dest);
        unzip->Start(
            ignore,
            [&](Unzip&, const ErrorPtr& error) {
                ++outcome.finishes;
                outcome.error = error;
            },
            [&](Unzip&, int current, int total) { outcome.progress.emplace_back(current, total); });
        // Drops the caller's handle while the extraction may still be running, so the extraction
        // has to keep itself alive until it has reported.
        unzip.reset();
        EXPECT_TRUE(StepUntil([&] { return outcome.finishes > 0; }));
        // One more step gives a wrongly repeated finish the chance to show up before the count is
        // checked.
        Step();
        EXPECT_EQ(outcome.finishes, 1);
        return outcome;
    }
    fs::path out() const { return root / "out"; }
    /// Sets what the member declares as its size, in the local and the central header.
    static void DeclareSize(const fs::path& archive, const std::string& member, std::uint32_t size) {
        std::string bytes = Read(archive);
        auto little16 = [&](std::size_t at) {
            return static_cast<std::size_t>((bytes[at] & 0xFF) | (bytes[at + 1] & 0xFF) << 8);
        };
        // Writes the value lowest byte first, as zip headers store it: 5000 is 0x1388 and becomes
        // 88 13 00 00.
        auto put32 = [&](std::size_t at) {
            for (int i = 0; i < 4; ++i) {
                bytes[at + i] = static_cast<char>(size >> (8 * i));
            }
        };
        // In the local header the name length is at offset 26, the name at 30 and the uncompressed
        // size at 22; in the central header they are at 28, 46 and 24. Both get the same value, so
        // the headers agree with each other and only the data contradicts them. The compressed
        // size stays as it was.
        for (std::size_t at = bytes.find("PK\x03\x04"); at != std::string::npos;
             at = bytes.find("PK\x03\x04", at + 4)) {
            if (bytes.compare(at + 30, little16(at + 26), member) == 0) {
                put32(at + 22);
            }
        }
        for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
             at = bytes.find("PK\x01\x02", at + 4)) {
            if (bytes.compare(at + 46, little16(at + 28), member) == 0) {
                put32(at + 24);
            }
        }
        Write(archive, bytes);
    }
};

TEST_F(UnzipThreadTest, FilesWithoutFolderEntriesAreExtractedWithProgress) {
    fs::path archive = root / "a.zip";
    // There is no entry for "deep/" or "deep/er/", so parent folders must come from the file's
    // path. "c/" is a folder entry of its own and counts towards the total of 4.
    MakeArchive(archive, {{"a.txt", "A"}, {"deep/er/b.txt", "B"}, {"c/", ""}, {"c/d.txt", "D"}});
    Write(out() / "a.txt", "old content");
    Write(root / "victim.txt", "not to be touched");
    fs::create_directories(out() / "deep/er");
    fs::create_symlink(root / "victim.txt", out() / "deep/er/b.txt");  // a link at an entry's target
    Outcome outcome = Extract(archive, out().string());                // no trailing "/"
    // The error is dereferenced only when the check fails, which is exactly when it is set.
    EXPECT_FALSE(outcome.error) << outcome.error->Description.value_or("");
    EXPECT_EQ(outcome.progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(Read(out() / "a.txt"), "A");
    EXPECT_EQ(Read(out() / "deep/er/b.txt"), "B");
    // The link must be replaced by a real file. Writing through it would have changed victim.txt
    // outside the output folder.
    EXPECT_FALSE(fs::is_symlink(out() / "deep/er/b.txt"));
    EXPECT_EQ(Read(root / "victim.txt"), "not to be touched");
    EXPECT_EQ(Read(out() / "c/d.txt"), "D");
    EXPECT_TRUE(fs::exists(archive));
    for (const auto& entry : fs::recursive_directory_iterator(out())) {
        EXPECT_TRUE(entry.is_directory() || entry.is_regular_file()) << entry.path();
    }
}

TEST_F(UnzipThreadTest, ProgressOnlyWhenThePercentageChangesAndIgnoredNames) {
    fs::path archive = root / "many.zip";
    ZipEntries entries{{"meta.json", "m"}, {"meta.json.txt", "content, not the manifest"}};
    for (int i = 0; i < 298; ++i) {
        entries.emplace_back("f" + std::to_string(i), "x");
    }
    MakeArchive(archive, entries);
    Outcome outcome = Extract(archive, out().string() + "/", "meta.json");
    EXPECT_FALSE(outcome.error);
    // Of 300 entries, a report comes when the percentage, rounded up, changes: 1 of 300 gives 1,
    // entries 2 and 3 stay there, 4 gives 2. Entry 298 already gives 100, so no (300, 300)
    // follows. The ignored meta.json still counts towards the total.
    ASSERT_EQ(outcome.progress.size(), 100u);
    EXPECT_EQ(outcome.progress[0], std::make_pair(1, 300));
    EXPECT_EQ(outcome.progress[1], std::make_pair(4, 300));
    EXPECT_EQ(outcome.progress.back(), std::make_pair(298, 300));
    EXPECT_FALSE(fs::exists(out() / "meta.json"));
    EXPECT_EQ(Read(out() / "meta.json.txt"), "content, not the manifest");  // only the exact name is skipped
    EXPECT_TRUE(fs::exists(out() / "f297"));
}

TEST_F(UnzipThreadTest, EntriesOutsideTheFolderStopTheExtraction) {
    // One name climbs directly, one climbs only after entering a folder, and one is absolute. The
    // second resolves to "../escape.txt", so looking at the start of the name is not enough.
    for (const char* name : {"../escape.txt", "a/../../escape.txt", "/abs.txt"}) {
        SCOPED_TRACE(name);
        fs::path archive = root / "evil.zip";
        MakeArchive(archive, {{"fine.txt", "ok"}, {name, "bad"}});
        Outcome outcome = Extract(archive, out().string());
        ASSERT_TRUE(outcome.error);
        EXPECT_NE(outcome.error->Description->find(name), std::string::npos);
        EXPECT_EQ(outcome.error->Code, 0);
        EXPECT_FALSE(fs::exists(root / "escape.txt"));
        EXPECT_FALSE(fs::exists("/abs.txt"));
        EXPECT_FALSE(fs::exists(out() / "fine.txt"));  // refused before anything is written
    }
}

TEST_F(UnzipThreadTest, BombsAndSizeLiesAreRefusedAndLeaveNothing) {
    struct Case {
        std::string name;
        ZipEntries entries;
        ZipCompression compression;
        std::string liar;  ///< the member whose declared size is changed
        std::uint32_t declared;
        std::string failure;
    };
    // No single member here is conspicuous; only the archive as a whole shows how much it would
    // grow.
    ZipEntries manySmall{{"fine.txt", "ok"}};
    for (int i = 0; i < 50; ++i) {  // each under the size that is free of the ratio
        manySmall.emplace_back("zeros" + std::to_string(i) + ".bin",
                               std::string(Unzip::kRatioFreeBytes, '\0'));
    }
    // The bombs must fail with the growth message, the lying members with an error that names
    // them. The declared 4000000000 still fits the 32-bit size field, whose limit is 4294967295.
    const Case cases[] = {
        {"many small bombs", manySmall, ZipCompression::kDeflate, "", 0, "would grow"},
        {"a bomb",
         {{"fine.txt", "ok"}, {"zeros.bin", std::string(64 << 20, '\0')}},
         ZipCompression::kDeflate,
         "",
         0,
         "would grow"},
        {"declares 4 GB, holds 1 KiB",
         {{"fine.txt", "ok"}, {"liar.bin", std::string(1024, 'x')}},
         ZipCompression::kStore,
         "liar.bin",
         4000000000u,
         "liar.bin"},
        {"holds more than it declares",
         {{"fine.txt", "ok"}, {"liar.bin", std::string(100000, 'x')}},
         ZipCompression::kStore,
         "liar.bin",
         5000,
         "liar.bin"},
        {"holds less than it declares",
         {{"fine.txt", "ok"}, {"liar.bin", std::string(5000, 'x')}},
         ZipCompression::kDeflate,
         "liar.bin",
         100000,
         "liar.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(out());
        fs::path archive = root / "suspect.zip";
        MakeArchive(archive, c.entries, c.compression);
        if (!c.liar.empty()) {
            DeclareSize(archive, c.liar, c.declared);
        }
        Outcome outcome = Extract(archive, out().string());
        ASSERT_TRUE(outcome.error);
        EXPECT_NE(outcome.error->Description->find(c.failure), std::string::npos)
            << *outcome.error->Description;
        std::vector<std::string> left;
        // Folders may remain, but no file may, not even the harmless fine.txt packed before the
        // bad member. The iterator throws if the folder is missing, so the extraction must have
        // created it even when it refuses the archive.
        for (const auto& entry : fs::recursive_directory_iterator(out())) {
            if (entry.is_regular_file()) {
                left.push_back(entry.path().string());
            }
        }
        EXPECT_EQ(left, std::vector<std::string>{});
    }
}

TEST_F(UnzipThreadTest, EmptyMissingAndDamagedArchives) {
    fs::path empty = root / "empty.zip";
    Write(empty, std::string("PK\x05\x06", 4) + std::string(18, '\0'));  // only the end record
    Outcome none = Extract(empty, out().string());
    // An archive without entries is a success with no progress, unlike a missing one, which
    // reports an error.
    EXPECT_FALSE(none.error);
    EXPECT_TRUE(none.progress.empty());

    Outcome missing = Extract(root / "missing.zip", out().string());
    ASSERT_TRUE(missing.error);
    EXPECT_TRUE(missing.progress.empty());

    fs::path damaged = root / "damaged.zip";
    std::string noise(100000, ' ');
    // A fixed seed gives the same noise on every run. Noise hardly compresses, so the packed data
    // stays long enough for the byte changed below to lie inside it.
    std::uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1103515245 + 12345;
        c = static_cast<char>(state >> 24);
    }
    MakeArchive(damaged, {{"big.txt", noise}});
    std::string bytes = Read(damaged);
    auto little16 = [&](std::size_t at) { return (bytes[at] & 0xFF) | (bytes[at + 1] & 0xFF) << 8; };
    // The local header has 30 fixed bytes, then the name and the extra field. For "big.txt"
    // without an extra field the data starts at 30 + 7 = 37, and the changed byte is at 57.
    std::size_t data = 30 + little16(26) + little16(28);  // behind the local header
    bytes[data + 20] ^= 0x55;
    Write(damaged, bytes);
    Outcome broken = Extract(damaged, out().string());
    ASSERT_TRUE(broken.error);
    EXPECT_FALSE(fs::exists(out() / "big.txt"));
}

TEST(UnzipStepTest, StepByStepExtractionOnTheCallingThread) {
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("folio-unzip-steps-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    MakeArchive(folder / "s.zip", {{"one.txt", "1"}, {"two/two.txt", "2"}});
    Unzip unzip((folder / "s.zip").string(), (folder / "x").string());
    ASSERT_TRUE(unzip.Open());
    EXPECT_EQ(unzip.EntryCount(), 2);
    // A single call extracts one entry, as the next two checks show: one.txt is there and
    // two/two.txt is not yet.
    EXPECT_TRUE(unzip.UnZipSync());
    EXPECT_TRUE(fs::exists(folder / "x/one.txt"));
    EXPECT_FALSE(fs::exists(folder / "x/two/two.txt"));
    // Starts again at the first entry, so one.txt is extracted a second time and the loop counts
    // 2, not 1.
    unzip.BeginUnzip();
    int extracted = 0;
    while (unzip.HasNextEntry()) {
        extracted += unzip.UnzipNextEntry() ? 1 : 0;
    }
    unzip.EndUnzip();
    EXPECT_EQ(extracted, 2);
    EXPECT_EQ(std::ifstream(folder / "x/two/two.txt").get(), '2');
    EXPECT_FALSE(unzip.UnzipEntry("none"));
    // The archive lies in the folder removed next, so it is closed first.
    unzip.Close();
    fs::remove_all(folder);
}

}  // namespace
