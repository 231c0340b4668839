// What the game's windows reach of the data layer from Lua: the text table in
// the player's language, the configuration database, stored preferences and
// scene changes with their progress.
#include <cstdint>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "data/DataFixture.h"
#include "data/files/PathHelper.h"
#include "data/tables/DataSqlite.h"
#include "engine/os/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"
#include "support/TestSupport.h"

using namespace Script;

namespace {

// Row sets __table because the database table is not called Row. Load empties progress before it
// starts the load, so each load reports into a new list, and Loaded shows "-" as long as the final
// callback has not run. The percentages go through %d, which in Lua 5.3 and later raises an error
// for a number with a fraction.
constexpr const char* kScripts = R"(
    local Test = class("Game.Test")
    local Row = class("Game.Row", {fields = {{"id", "int"}, {"name", "string"}}})
    Row.__table = "customer"

    function Test.Say(key) return Texts.Get(key) .. "|" .. Texts.Language() end
    function Test.Customers()
        if not DataSqlite.Open() then return "closed" end
        local names = {}
        for _, row in ipairs(Query(DataSqlite.DB(), Row):OrderBy("id"):ToList()) do
            names[#names + 1] = row.name
        end
        return table.concat(names, ",")
    end
    function Test.Store(key, value)
        Preferences.SetInt(key, value)
        return Preferences.Save()
    end
    function Test.Load(name)
        Test.progress = {}
        LoadingManager.LoadScene(name, function(percent) Test.progress[#Test.progress + 1] = percent end,
            function(loaded) Test.loaded = loaded end)
    end
    function Test.Loaded()
        local shown = {}
        for _, p in ipairs(Test.progress) do shown[#shown + 1] = string.format("%d", p) end
        return (Test.loaded or "-") .. " " .. table.concat(shown, ",")
    end
)";

/// A KEX text table of rows (key, English, Chinese); the other languages stay empty.
std::string TextTable(const std::vector<std::vector<std::string>>& rows) {
    // Writes the four bytes lowest first by shifting, so the result does not depend on the
    // machine's byte order: 18 becomes 12 00 00 00 in hex.
    auto int32 = [](std::int32_t v) {
        std::string bytes(4, '\0');
        for (int i = 0; i < 4; ++i) {
            bytes[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
        }
        return bytes;
    };
    // The length counts bytes, not characters: "KEX" gives 3, while a Chinese character of the
    // test's texts takes three bytes in UTF-8.
    auto text = [&](const std::string& s) { return int32(static_cast<std::int32_t>(s.size())) + s; };
    constexpr int kColumns = 18, kEnglish = 4, kChinese = 17;
    // The row count has to stand before the cells, since the cells carry no mark of where a row or
    // a column ends.
    std::string out = text("KEX") + int32(2) + int32(static_cast<std::int32_t>(rows.size()));
    // Cells go out column by column, not row by row: with two rows the two keys come first, then
    // both cells of column 1, and so on up to 36 texts.
    for (int column = 0; column < kColumns; ++column) {
        for (const auto& row : rows) {
            // An unused language still gets an empty text, four zero bytes; leaving it out would
            // shift the cells after it out of their places.
            out += text(column == 0          ? row[0]
                        : column == kEnglish ? row[1]
                        : column == kChinese ? row[2]
                                             : "");
        }
    }
    return out;
}

// Builds on DataFixture's folders and adds a clock under the test's control and a mount of the
// content folder. SetUp does not start the scripts, so a test can prepare files or search paths
// before it calls Enter.
class DataBindingsTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The clock reads this fixture's m_now, so TearDown has to take it off before the object
        // goes away.
        Engine::Time::SetClock([this] { return m_now; });
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(content.string()));
    }
    void TearDown() override {
        // The app is dropped first, while the world, the mounts and the database it may use are
        // still there. The base class comes last, because its folder lies behind the mount.
        HotfixManager::Instance().Reload();
        TestSupport::ResetWorld();
        Engine::Time::SetClock(nullptr);
        Engine::Resources::UnmountAll();
        Oru::DataSqlite::Close();
        DataFixture::TearDown();
    }
    void Enter() {
        ModuleImage image;
        image.Add("Game/Test.lua", kScripts);
        HotfixManager::Instance().Initialize();
        HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
    }
    Engine::Value Call(const std::string& method, std::vector<Engine::Value> args = {}) {
        return HotfixManager::Instance().InvokeStatic("Game.Test", method, args);
    }
    // In seconds. It moves only where a test adds to it, which makes frame times repeatable.
    double m_now = 0;
};

TEST_F(DataBindingsTest, TextsFollowThePlayersLanguageAndShowWhatIsMissing) {
    Write(content / "Config" / "texts.kex",
          TextTable({{"play", "Make the book", "开始制作"}, {"only_en", "English only", ""}}));
    Enter();
    struct Case {
        Oru::EnumI18nType language;
        const char* key;
        const char* shown;
    };
    const Case cases[] = {
        {Oru::EnumI18nType::kDefault, "play", "Make the book|en"},
        {Oru::EnumI18nType::kZh_cn, "play", "开始制作|zh"},
        {Oru::EnumI18nType::kZh_cn, "only_en", "English only|zh"},  // an untranslated row falls back
        {Oru::EnumI18nType::kDefault, "nowhere", "nowhere|en"},     // a missing key shows itself
    };
    for (const Case& c : cases) {
        // The language changes under a running domain, so Texts has to follow it without a reload.
        // The last case leaves kDefault behind for later tests.
        Oru::I18nHelper::s_curLang = c.language;
        EXPECT_EQ(Call("Say", {c.key}).AsString(), c.shown) << c.key;
    }
}

TEST_F(DataBindingsTest, TheConfigurationDatabaseOpensWhereThePathSearchFindsIt) {
    Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
    Enter();
    EXPECT_EQ(Call("Customers").AsString(), "closed");  // none yet: reported, the scripts go on
    std::filesystem::create_directories(content / "Settings");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((content / "Settings" / "config.db").c_str(), &db), SQLITE_OK);
    // The rows go in as 2, then 1, so the order of the answer below shows that OrderBy took
    // effect.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE customer (id INTEGER, name TEXT);"
                           "INSERT INTO customer VALUES (2, 'customer_02'), (1, 'customer_01');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The search above ran while the database did not exist. What was cached by then has to go, so
    // that the next search looks at the folder again.
    Oru::PathHelper::PurgeCachedEntries();
    EXPECT_EQ(Call("Customers").AsString(), "customer_01,customer_02");
}

TEST_F(DataBindingsTest, PreferencesAreStoredAndScenesLoadBehindTheProgress) {
    Enter();
    EXPECT_TRUE(Call("Store", {"shop.coins", 120}).AsBool());
    // Reading the store again makes sure that 120 comes from what Save wrote, not from a value
    // still in memory.
    Engine::Preferences::Reload();
    EXPECT_EQ(Engine::Preferences::GetInt("shop.coins"), 120);

    Write(content / "scenes" / "next.json", R"({"nodes": [{"name": "Counter"}]})");
    Call("Load", {"next"});
    // Twelve frames of 1/30 second give the load 0.4 seconds. In that time progress has to be
    // reported exactly four times, in rising order up to 100, and the final callback has to
    // receive the scene's name.
    for (int i = 0; i < 12; ++i) {
        m_now += 1.0 / 30;
        Engine::Frame::Step();
    }
    EXPECT_EQ(Call("Loaded").AsString(), "next 30,60,90,100");
    EXPECT_TRUE(Engine::FindNode("Counter"));
}

}  // namespace
