// A player may lose power at any moment of a save. A child process saves the
// player record, the level records and a photo over and over; the test kills
// it at random moments and checks that every file is whole each time.
#include <csignal>
#include <random>

#include <rapidjson/document.h>
#include <sys/wait.h>

#include "data/DataFixture.h"
#include "data/saves/AppData.h"
#include "data/saves/SaveLevel.h"
#include "engine/os/Preferences.h"
#include "engine/os/SaveStore.h"
#include "engine/render/Texture.h"

using namespace Oru;
namespace fs = std::filesystem;

namespace {

// A nickname has round % 500 letters, so the stored size changes from save to save and CheckFiles
// can work out the right length from introduceId alone: round 1203 must come with 203 letters.
constexpr int kRounds = 40;
constexpr int kLevels = 3;
constexpr int kNameCycle = 500;
constexpr int kPhotoSize = 32;

/// A photo whose every pixel carries the round's number.
Texture RoundPhoto(int round) {
    auto photo = std::make_shared<Engine::Texture>(kPhotoSize, kPhotoSize);
    std::vector<std::uint8_t> rgba(kPhotoSize * kPhotoSize * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // Red and green hold the low and the next byte of the round, so round 300 gives 44 and 1.
        // Successive photos of one level are three rounds apart, so an old and a new one differ in
        // red.
        rgba[i] = static_cast<std::uint8_t>(round);
        rgba[i + 1] = static_cast<std::uint8_t>(round >> 8);
        rgba[i + 2] = static_cast<std::uint8_t>(i);
        rgba[i + 3] = 255;
    }
    photo->SetPixels(std::move(rgba));
    return photo;
}

/// The child: carries on from what is stored and saves until it is killed.
[[noreturn]] void SaveForever(int readyPipe) {
    // The child starts with a copy of the parent's memory, so whatever is cached there is dropped
    // before the records are first used.
    Engine::Preferences::Reload();
    Engine::SaveStore::Forget();
    Tallowick::AppData& record = Tallowick::AppData::Instance();
    SaveLevel& levels = SaveLevel::Instance();
    levels.LoadItems();
    bool told = false;
    // Starting one above the stored round is what lets the test demand that the number grows after
    // a kill.
    for (int round = record.introduceId + 1;; ++round) {
        record.introduceId = round;
        record.nickName = std::string(static_cast<std::size_t>(round % kNameCycle), 'n');
        record.SaveData();
        levels.Save(round % kLevels + 1, RoundPhoto(round));
        // The byte goes out once, after the record, the level and the photo have been saved, so
        // the kill comes after at least one full round.
        if (!told) {
            char byte = 1;
            [[maybe_unused]] ssize_t sent = ::write(readyPipe, &byte, 1);
            told = true;
        }
    }
}

class SaveKillThreadTest : public DataFixture {
protected:
    static rapidjson::Document Parsed(const fs::path& path) {
        rapidjson::Document document;
        std::string text = Read(path);
        document.Parse(text.c_str(), text.size());
        EXPECT_FALSE(document.HasParseError()) << path << " is broken";
        return document;
    }

    /// Every file whole and consistent in itself; the player record's round.
    int CheckFiles() {
        rapidjson::Document preferences = Parsed(data / Engine::Preferences::kFileName);
        // An ASSERT cannot be used in a function that returns a value, so a failed check is
        // followed by a return of -1.
        EXPECT_TRUE(preferences.IsObject() && preferences.HasMember("AppData"));
        if (!preferences.IsObject() || !preferences.HasMember("AppData")) {
            return -1;
        }
        // The preferences file holds the record as a string that is JSON itself, hence the second
        // parse.
        Tallowick::AppData record = Tallowick::AppData::FromJson(preferences["AppData"].GetString());
        EXPECT_EQ(record.nickName.size(), static_cast<std::size_t>(record.introduceId % kNameCycle));

        rapidjson::Document saves = Parsed(data / "Folio.kvs");
        EXPECT_TRUE(saves.IsObject() && saves.HasMember("LevelItems"));
        for (int level = 1; level <= kLevels; ++level) {
            fs::path photo = data / fmt::format("LevelPhoto_{}.png", level);
            // A level has no photo until its turn comes: round 1 writes level 2 only.
            if (!fs::exists(photo)) {
                continue;
            }
            std::string bytes = Read(photo);
            std::shared_ptr<Engine::Texture> image;
            EXPECT_NO_THROW(
                image = Engine::Texture::FromPng(Engine::Bytes(bytes.begin(), bytes.end()), photo.string()))
                << photo << " is broken";
            if (image) {
                Engine::Color first = image->GetPixel(0, 0);
                Engine::Color last = image->GetPixel(kPhotoSize - 1, kPhotoSize - 1);
                EXPECT_EQ(first.x, last.x) << photo << " mixes two rounds";
            }
        }
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_EQ(entry.path().string().find(".unreadable"), std::string::npos)
                << entry.path() << ": a file could not be read back";
        }
        return record.introduceId;
    }
};

TEST_F(SaveKillThreadTest, KillingASaveLeavesTheOldOrTheNewFiles) {
    // The fixed seed repeats the delays, from 0 to 19999 microseconds, but not the exact point of
    // the save they hit.
    std::mt19937 random(20240307);
    int lastRound = 0;
    for (int kill = 0; kill < kRounds; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SaveForever(ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the child's byte arrives. The parent has closed its own write end, so a
        // child that dies early ends the read with 0 instead of leaving the test hanging.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child saved once";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        // Waiting until the child is gone means it no longer writes while the files are checked.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        int round = CheckFiles();
        if (HasFailure()) {
            FAIL() << "after kill " << kill;
        }
        EXPECT_GT(round, lastRound) << "each run carries on from the stored record";
        lastRound = round;
    }
}

}  // namespace
