/*
 * Checks how settings, photos, level records and the player record survive being saved and read
 * again. Tests change a record through its shared instance, then often call Reload, Forget or an
 * unload so that the next read has to come from storage and not from memory. Several store their
 * text before first asking for the instance, because a record may be loaded at that point. Damaged
 * input is covered as well: what can be read is kept, and unreadable text is put aside under a
 * second key.
 */
#include <cmath>
#include <limits>

#include "data/DataFixture.h"
#include "data/saves/AppData.h"
#include "data/saves/SaveCtrl.h"
#include "data/saves/SaveLevel.h"
#include "engine/os/Preferences.h"
#include "support/TestSupport.h"

using namespace Oru;
using Tallowick::AppData;

namespace {

// The red value ends up in Pixels()[0], where the tests read it to tell photos apart.
Texture Photo(std::uint8_t red) {
    auto image = std::make_shared<Engine::Texture>(2, 2);
    std::vector<std::uint8_t> rgba(2 * 2 * 4, 0);
    rgba[0] = red;  // the lower left pixel
    rgba[3] = 255;
    image->SetPixels(std::move(rgba));
    return image;
}

class SavesTest : public DataFixture {
protected:
    void TearDown() override {
        TestSupport::ResetWorld();
        DataFixture::TearDown();
    }
};

TEST_F(SavesTest, CustomTextListsKeepTheNewestFive) {
    SaveCtrl& save = SaveCtrl::Instance();
    EXPECT_EQ(&SaveCtrl::Instance(), &save);
    save.AddCustomizeText("one");
    EXPECT_EQ(save.GetCustomizeTextList(), std::vector<std::string>{"one"});
    // These make six texts in all; the list holds five, newest first, so "one" drops out.
    for (const char* text : {"two", "three", "four", "five", "six"}) {
        save.AddCustomizeText(text);
    }
    EXPECT_EQ(save.GetCustomizeTextList(), (std::vector<std::string>{"six", "five", "four", "three", "two"}));
    Engine::Preferences::Reload();
    EXPECT_EQ(Engine::Preferences::GetString("customizeText"), "six|five|four|three|two") << "stored at once";
    // The list is stored as one string joined with "|", so a text that contains the bar comes back
    // as two entries.
    save.AddPrinterTexText("a|b");
    EXPECT_EQ(save.GetPrinterTexTextList(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SavesTest, PrinterLabelsReloadTheirImagesOnStart) {
    // Printer1 is listed twice but makes one entry, so the map has two. Printer2 has no file and
    // still gets an entry, with an empty image.
    Engine::Preferences::SetString("PrinterTexText", "Printer2|Printer1|Printer1");
    Engine::Preferences::Save();
    Engine::SaveStore::SaveImage(*Photo(9), {.path = "Printer1.png"});
    SaveCtrl& save = SaveCtrl::Instance();
    ASSERT_EQ(save.printerTexDic.size(), 2u);
    EXPECT_FALSE(save.printerTexDic["Printer2"]) << "a missing image file gives none";
    ASSERT_TRUE(save.printerTexDic["Printer1"]);
    EXPECT_EQ(save.printerTexDic["Printer1"]->Pixels()[0], 9);
    save.AddPrinterTexture("Printer3", Photo(3));
    EXPECT_EQ(save.GetPrinterTexTextList().front(), "Printer3");
}

TEST_F(SavesTest, PhotoCacheSharesEntriesByFileName) {
    SaveCtrl& save = SaveCtrl::Instance();
    EXPECT_FALSE(save.LoadPhoto("shot"));
    Texture first = Photo(1);
    save.SavePhoto(first, "shot.png");
    EXPECT_EQ(save.LoadPhoto("shot"), first) << "LoadPhoto appends .png";
    std::weak_ptr<Engine::Texture> old = first;
    // With the test's own pointer gone, the cache is the only owner, so the weak pointer expires
    // once the second photo takes its place.
    first.reset();
    save.SavePhoto(Photo(2), "shot.png");
    EXPECT_TRUE(old.expired()) << "the replaced image is let go";
    save.UnloadPhoto("shot");
    EXPECT_EQ(save.LoadPhoto("shot")->Pixels()[0], 2) << "unloading without .png found nothing";
    save.UnloadPhoto("shot.png");
    EXPECT_EQ(save.LoadPhoto("shot")->Pixels()[0], 2) << "read again from its file";
    save.SavePhoto(Photo(5), "");
    save.SavePhoto(nullptr, "none.png");
    EXPECT_FALSE(std::filesystem::exists(data / "none.png"));
}

TEST_F(SavesTest, LevelRecordsKeepOneEntryPerLevel) {
    SaveLevel& records = SaveLevel::Instance();
    records.Save(3, Photo(1));
    records.Save(3, Photo(2));
    ASSERT_EQ(records.items.size(), 1u);
    EXPECT_EQ(records.GetLevelItem(3)->photoPath, "LevelPhoto_3.png");
    EXPECT_EQ(records.GetLevelItem(4), nullptr);
    EXPECT_EQ(records.GetLevelItem(3), records.items[3]) << "the stored record, not a copy";
    // Dropping the cached image forces the next load to read the file.
    records.UnloadPhoto("LevelPhoto_3.png");
    EXPECT_EQ(records.LoadPhoto("LevelPhoto_3.png")->Pixels()[0], 2) << "the second photo replaced the file";
    records.LoadItems();
    EXPECT_EQ(records.items.size(), 1u);
    records.Save(5, nullptr);
    EXPECT_TRUE(records.GetLevelItem(5)) << "stored even without a photo";
    EXPECT_TRUE(Engine::SaveStore::FileExists("Folio.kvs"));
}

TEST_F(SavesTest, SaveBeforeLoadKeepsTheStoredRecords) {
    Engine::SaveStore::SetDefaultFile("Folio.kvs");
    // Plays the part of an earlier run: level 1 is stored before SaveLevel has loaded anything.
    // Save must load first, or writing level 2 would wipe it out.
    Engine::SaveStore::SaveJson("LevelItems", R"({"1":{"id":1,"photoPath":"LevelPhoto_1.png"}})");
    SaveLevel& records = SaveLevel::Instance();
    records.Save(2, Photo(1));
    EXPECT_TRUE(records.GetLevelItem(1));
    EXPECT_TRUE(records.GetLevelItem(2));
    Engine::SaveStore::Forget();
    records.items.clear();
    records.LoadItems();
    EXPECT_EQ(records.items.size(), 2u);
}

TEST_F(SavesTest, UnreadableLevelRecordsAreKeptAside) {
    Engine::SaveStore::SetDefaultFile("Folio.kvs");
    // The key "x" is not a level number, so the text cannot be read as level records. Save reports
    // one fault and keeps the old text, unchanged, under a second key.
    Engine::SaveStore::SaveJson("LevelItems", R"({"x":{"id":1}})");
    TestSupport::ExpectFaults faults;
    SaveLevel::Instance().Save(2, nullptr);
    EXPECT_EQ(faults.Count(), 1);
    EXPECT_EQ(Engine::SaveStore::LoadJson("LevelItems.unreadable").value_or(""), R"({"x":{"id":1}})");
}

TEST_F(SavesTest, PlayerRecordStartsFreshAndRoundTrips) {
    AppData& record = AppData::Instance();
    EXPECT_EQ(record.stoneNum, 999);
    EXPECT_FLOAT_EQ(record.volume, 1);
    EXPECT_TRUE(record.isMusicOn && record.isEffectOn && record.isShakeOn && record.isnewPlayer);
    EXPECT_EQ(record.id, Engine::Application::DeviceUniqueIdentifier());
    EXPECT_EQ(record.nowrefreshTime_1, "00");

    // Thirty digits do not fit a 64-bit integer, so the number has to travel as text.
    record.stoneNum = mpz_class("123456789012345678901234567890");
    record.SaveGameDataHandler = [&] { record.introduceId = 42; };
    record.SaveData();
    Engine::Preferences::Reload();
    AppData loaded = AppData::FromJson(Engine::Preferences::GetString("AppData"));
    EXPECT_EQ(loaded.stoneNum.get_str(), "123456789012345678901234567890");
    EXPECT_EQ(loaded.introduceId, 42) << "the handler runs before the fields are read";
    EXPECT_EQ(loaded.id, record.id);
}

TEST_F(SavesTest, AStoredRecordLoadsWithoutStartValues) {
    // Members absent from the stored JSON read as zero, false or empty, not as the start values of
    // a new record: volume is 0 here and 1 in a fresh one.
    Engine::Preferences::SetString("AppData", R"({"id":"kept","str_stoneNum":"-5"})");
    AppData& record = AppData::Instance();
    EXPECT_EQ(record.id, "kept");
    EXPECT_EQ(record.stoneNum, -5);
    EXPECT_FALSE(record.isMusicOn);
    EXPECT_FLOAT_EQ(record.volume, 0);
    EXPECT_EQ(record.nowrefreshTime_0, "");
}

TEST_F(SavesTest, AnUnreadableStoneCountCostsThatFieldOnly) {
    AppData loaded =
        AppData::FromJson(R"({"id":"kept","str_stoneNum":"12x","introduceId":5,"isMusicOn":true})");
    EXPECT_EQ(loaded.stoneNum, 0);
    EXPECT_EQ(loaded.id, "kept");
    EXPECT_EQ(loaded.introduceId, 5);
    EXPECT_TRUE(loaded.isMusicOn);
}

TEST_F(SavesTest, ANonFiniteVolumeNeverCostsThePlayerRecord) {
    AppData record = AppData::MakeNew();
    record.stoneNum = 123456;
    // ToJson is called without SaveData here, so the text form of the count is filled in by hand.
    record.str_stoneNum = "123456";
    // JSON has no way to write NaN or infinity, so the volume has to come back as some finite
    // number.
    for (float volume : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        record.volume = volume;
        std::string json = record.ToJson();
        AppData back = AppData::FromJson(json);  // valid JSON: it reads
        EXPECT_TRUE(std::isfinite(back.volume)) << json;
        EXPECT_EQ(back.stoneNum, 123456);
    }
    // Records that hold one, as NaN or as a key without its value, still read.
    AppData literal = AppData::FromJson(R"({"str_stoneNum":"77","volume":NaN,"isMusicOn":true})");
    EXPECT_EQ(literal.volume, 0);
    EXPECT_EQ(literal.stoneNum, 77);
    // The nickname contains ":," inside its quotes, so coping with the empty volume must not alter
    // text within strings.
    AppData keyOnly =
        AppData::FromJson(R"({"str_stoneNum":"78","volume":,"nickName":"a:,}","isMusicOn":true})");
    EXPECT_EQ(keyOnly.volume, 0);
    EXPECT_EQ(keyOnly.stoneNum, 78);
    EXPECT_EQ(keyOnly.nickName, "a:,}");
    EXPECT_TRUE(keyOnly.isMusicOn);
}

TEST_F(SavesTest, AnUnreadablePlayerRecordIsKeptAside) {
    Engine::Preferences::SetString("AppData", "{broken");
    TestSupport::ExpectFaults faults;
    AppData& record = AppData::Instance();
    EXPECT_EQ(faults.Count(), 1);
    EXPECT_EQ(record.stoneNum, 999);
    // Saving replaces the broken text under AppData, so the copy under the second key must outlast
    // it.
    record.SaveData();
    Engine::Preferences::Reload();
    EXPECT_EQ(Engine::Preferences::GetString("AppData.unreadable"), "{broken");
}

}  // namespace
