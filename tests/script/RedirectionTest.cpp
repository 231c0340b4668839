/*
 * Runs scripts against the host's JSON, SQLite and module loading. The Lua in kRows declares
 * classes with typed fields, and the tests that load it check how JSON text and database rows fill
 * them and how bad input is refused. Other tests take a module from its packed bytes to its
 * functions: through buildInfo.json and a mounted folder, by plain paths, from the packed content,
 * or enciphered. Start-up finds the module through the mount and the asset index, so both are set
 * up before EnterScripts. The fixture gives each test a temporary folder and removes it
 * afterwards.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/settings/AppSettings.h"
#include "data/assets/AssetBundleManager.h"
#include "data/tables/DataJson.h"
#include "data/tables/DataSqlite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "script/host/HotfixManager.h"
#include "script/redirect/SqlConnection.h"
#include "support/PackedContent.h"

using namespace Engine;
using namespace Script;

namespace {

namespace fs = std::filesystem;

// Field lists give types by name: tags is a list of strings, and reward is another class, named
// here before it is declared, so the name has to be resolved later than the class call. Read
// prints a whole level on one line, so one comparison covers all its fields. Names asks for
// falling ids through the second argument of OrderBy.
constexpr const char* kRows = R"(
    local Test = class("Game.Test")
    local Level = class("Game.Level", {fields = {
        {"id", "int"}, {"name", "string"}, {"speed", "float"}, {"open", "bool"},
        {"tags", {"string"}}, {"reward", "Game.Reward"}}})
    local Reward = class("Game.Reward", {fields = {{"coins", "int"}}})
    function Test.Read(text)
        local levels = Json.ToObject(text, Game.Level)
        local out = {}
        for _, level in ipairs(levels) do
            out[#out + 1] = string.format("%d %s %.1f %s %s %d", level.id, level.name, level.speed,
                tostring(level.open), table.concat(level.tags, "+"), level.reward.coins)
        end
        return table.concat(out, "; ")
    end
    function Test.Names(db, minimum)
        local out = {}
        for _, level in ipairs(Query(db, Game.Level):Where("id", ">=", minimum):OrderBy("id", true):ToList()) do
            out[#out + 1] = level.name
        end
        return table.concat(out, ",")
    end
    function Test.Count(db, name) return Query(db, Game.Level):Where("name", "=", name):Count() end
    function Test.BadColumn(db) return Query(db, Game.Level):Where("id; DROP TABLE Level", "=", 1):Count() end
    function Test.BadConnection() return Query({}, Game.Level):Count() end
)";

class RedirectionTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that go side by side apart. Tests within one process
        // share the path, which is why TearDown has to remove the folder with all it holds.
        m_folder = fs::temp_directory_path() / ("folio-script-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        HotfixManager::Instance().Reload();
        // Unmounted before the folder behind the mount is deleted.
        Resources::UnmountAll();
        fs::remove_all(m_folder);
    }
    // Separate from SetUp, because some tests pack or mount a module of their own instead of one
    // built in memory.
    void Load(const std::string& source) {
        ModuleImage image;
        image.Add("Game/Test.lua", source);
        HotfixManager::Instance().Initialize();
        HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
    }
    Value Call(const std::string& method, std::vector<Value> args = {}) {
        return HotfixManager::Instance().InvokeStatic("Game.Test", method, args);
    }
    fs::path m_folder;
};

TEST_F(RedirectionTest, JsonFillsScriptClassesByDeclaredTypes) {
    Load(kRows);
    // The inner object becomes a Game.Reward whose coins can be read, the two tags keep their
    // order, and the undeclared key extra is passed over without an error.
    EXPECT_EQ(Call("Read", {R"([{"id": 1, "name": "a", "speed": 2, "open": true, "tags": ["x", "y"],
                                "reward": {"coins": 5}, "extra": 0}])"})
                  .AsString(),
              "1 a 2.0 true x+y 5");
    try {
        Call("Read", {R"([{"id": "one"}])"});
        FAIL() << "a text read as an int";
    } catch (const ScriptError& e) {
        // The message has to name both class and field, so that the bad entry can be found in a
        // large table. FAIL above returns and does not throw, so this handler sees only errors of
        // the call.
        EXPECT_NE(std::string(e.what()).find("Game.Level.id: an integer expected"), std::string::npos)
            << e.what();
    }
    // Text that breaks off inside an object is an error, not an empty list.
    EXPECT_THROW(Call("Read", {"[{"}), ScriptError);
}

TEST_F(RedirectionTest, QueryBindsValuesAndQuotesDeclaredNames) {
    Load(kRows);
    std::string path = (m_folder / "config.db").string();
    auto db = SqlConnection::Open(path, false);
    // Only id and name get values. The other columns stay NULL, and ToList has to cope with that
    // when Names turns rows into levels.
    ASSERT_EQ(
        sqlite3_exec(
            db->Handle(),
            "CREATE TABLE Level (id INTEGER, name TEXT, speed REAL, open INTEGER, tags TEXT, reward TEXT);"
            "INSERT INTO Level (id, name) VALUES (1, 'one'), (2, 'two'), (3, 'three');",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The connection crosses as a shared pointer, so scripts work on the same open database as db.
    Value connection = ValueTraits<std::shared_ptr<SqlConnection>>::To(db);
    // A minimum of 2 leaves the rows 2 and 3, and the falling order puts three first.
    EXPECT_EQ(Call("Names", {connection, 2}).AsString(), "three,two");
    // Joined into the SQL text, this name would make the condition true for all rows and count 3.
    // As a bound value it is compared as a whole and matches none.
    EXPECT_EQ(Call("Count", {connection, "two' OR '1'='1"}).AsInt(), 0);  // bound, never spliced in
    // A column name cannot be bound like a value, so only names from the class's field list are
    // accepted, and this text is not one of them.
    EXPECT_THROW(Call("BadColumn", {connection}), ScriptError);
    EXPECT_THROW(Call("BadConnection"), ScriptError);
    // Counting once more shows that the table and the connection outlived the refused calls.
    EXPECT_EQ(Call("Count", {connection, "one"}).AsInt(), 1);
}

TEST_F(RedirectionTest, StartUpEntersThePackedModuleAndSurvivesAMissingOne) {
    ModuleImage image;
    image.Add("Game/GameStart.lua", R"(
        local GameStart = class("Game.GameStart")
        GameStart.entered = 0
        function GameStart.GameInit() GameStart.entered = GameStart.entered + 1 end
        function GameStart.Entered() return GameStart.entered end
    )");
    fs::create_directories(m_folder / "Patch");
    Bytes bytes = image.Serialize();
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(m_folder / "Patch" / "Hotfix.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The index names the module by its project path. Below the mount the same file lies at
    // Patch/Hotfix.bytes, without the Assets/Resources/ in front.
    std::ofstream(m_folder / "buildInfo.json")
        << R"({"patch@hotfix": ["Assets/Resources/Patch/Hotfix.bytes"]})";
    Resources::Mount(std::make_shared<FolderSource>(m_folder.string()));
    Oru::AssetBundleManager::Initialize();

    HotfixManager& host = HotfixManager::Instance();
    // EnterScripts loads the module and calls GameInit. The count is kept in the domain's own
    // class table, so it tells how often this domain was entered.
    host.EnterScripts();
    EXPECT_EQ(host.InvokeStatic("Game.GameStart", "Entered", {}).AsInt(), 1);
    // Kept beyond the app, so that its reference count can still be read after the reload has
    // dropped the app that used it.
    auto asset = host.GetApp()->asset;
    host.Reload();
    host.EnterScripts();  // a fresh domain: its own count
    EXPECT_EQ(host.InvokeStatic("Game.GameStart", "Entered", {}).AsInt(), 1);
    // The second Dispose must not count down again: references has to stay at 0.
    host.GetApp()->Dispose();
    host.GetApp()->Dispose();
    EXPECT_EQ(host.GetApp()->asset->references, 0);
    EXPECT_EQ(asset->references, 0);

    std::ofstream(m_folder / "buildInfo.json") << "{}";  // content without a script module
    // The path found earlier has to be forgotten too, since the module's bytes still lie in Patch
    // and an old entry could lead to them.
    Oru::AssetBundleManager::ClearResPathCache();
    Oru::AssetBundleManager::Initialize();
    host.Reload();
    host.EnterScripts();  // "Load DLL error": no domain, and start-up goes on
    // The app object is there without a domain behind it, so calls by name answer None instead of
    // throwing.
    ASSERT_NE(host.GetApp(), nullptr);
    EXPECT_TRUE(host.InvokeStatic("Game.GameStart", "Entered", {}).IsNone());
    EXPECT_FALSE(host.GetTypes().has_value());
}

TEST_F(RedirectionTest, ModuleFilesLoadByPath) {
    fs::create_directories(m_folder / "scripts" / "Game");
    // The module returns a table, and require('Game.Util') hands that table to Main; the dot in
    // the name stands for the folder.
    std::ofstream(m_folder / "scripts" / "Game" / "Util.lua")
        << "return {double = function(x) return 2 * x end}\n";
    std::ofstream(m_folder / "scripts" / "Game" / "Main.lua")
        << "local util = require('Game.Util')\n"
           "local Main = class('Game.Main')\n"
           "function Main.Run(x) return util.double(x) end\n";
    std::string module = (m_folder / "Hotfix.bytes").string();
    ModuleImage::Pack((m_folder / "scripts").string(), module);
    HotfixManager& host = HotfixManager::Instance();
    host.Initialize();
    // Given paths, InitApp reads the module itself, with no mount or asset index. The second path
    // names a file that does not exist, which must not stop the load.
    host.InitApp(module, (m_folder / "missing.pdb").string());
    EXPECT_EQ(host.InvokeStatic("Game.Main", "Run", std::vector<Value>{21}).AsInt(), 42);
}

TEST_F(RedirectionTest, PackedContentModuleEntersItsGameStart) {
    TestSupport::MountPackedContent();
    Oru::AssetBundleManager::Initialize();
    Oru::DataJson::Init();  // as start-up does: the shop reads its JSON tables as it opens
    HotfixManager& host = HotfixManager::Instance();
    host.EnterScripts();
    auto types = host.GetTypes();
    ASSERT_TRUE(types.has_value());
    EXPECT_TRUE(std::any_of(types->begin(), types->end(),
                            [](const ScriptType& type) { return type.fullName == "Game.GameStart"; }));
    // A handle can also call static functions of its class. GameInit runs a second time here,
    // since EnterScripts has already called it once.
    auto handle = host.Instantiate("Game.GameStart", {});
    EXPECT_EQ(handle->InvokeStatic("GameInit", {}).IsNone(), true);  // the entry returns nothing

    // Scripts load scenes and build nodes with the engine's types.
    auto app = std::static_pointer_cast<HotfixApp_SCVM>(host.GetApp());
    // The chunk runs in the loaded domain, so Open becomes part of the packed GameStart class. The
    // child's world position equals its local one because root stays at the origin: y prints as
    // the float 2.0, while childCount prints as the integer 1.
    app->Domain()->Run("scenes", R"(
        function Game.GameStart.Open()
            local name = SceneManager.LoadScene("empty")
            local root = Node.Create("root")
            local child = Node.Create("child", root)
            child.localPosition = Vector3(1, 2, 3)
            return name .. " " .. tostring(root:FindChild("child").position.y) .. " " .. root.childCount
        end
    )");
    EXPECT_EQ(host.InvokeStatic("Game.GameStart", "Open", {}).AsString(), "empty 2.0 1");
    // This fixture's TearDown touches neither scenes nor JSON tables, so what the test opened is
    // closed here.
    SceneManager::Shutdown();
    Oru::DataJson::Close();
}

}  // namespace

TEST_F(RedirectionTest, TheSettingsKeyEnciphersThePackedModuleAndTheHostOpensIt) {
    fs::create_directories(m_folder / "scripts" / "Game");
    std::ofstream(m_folder / "scripts" / "Game" / "GameStart.lua")
        << "local GameStart = class('Game.GameStart')\nfunction GameStart.Answer() return 42 end\n";
    // The test does not make the Patch folder, so Pack has to create it on the way to the file.
    std::string module = (m_folder / "Patch" / "Hotfix.bytes").string();
    // Opens the file anew on each call, since the test packs twice to the same path. The two
    // characters start as zeros, so a file that cannot be read never passes for a plain module.
    auto firstBytes = [&] {
        std::ifstream in(module, std::ios::binary);
        std::string head(2, '\0');
        in.read(head.data(), 2);
        return head;
    };
    ModuleImage::Pack((m_folder / "scripts").string(), module);
    EXPECT_EQ(firstBytes(), "MZ") << "without a key the module stays plain";

    Oru::AppSettings settings;
    settings.scriptCipherKey = "k3y-0f-8";
    // Pack and the host both go by the current settings, so this one call covers the writing and
    // the reading further down.
    Oru::AppSettings::SetCurrent(settings);
    ModuleImage::Pack((m_folder / "scripts").string(), module);
    EXPECT_NE(firstBytes(), "MZ");
    std::ofstream(m_folder / "buildInfo.json")
        << R"({"patch@hotfix": ["Assets/Resources/Patch/Hotfix.bytes"]})";
    Resources::Mount(std::make_shared<FolderSource>(m_folder.string()));
    Oru::AssetBundleManager::Initialize();
    HotfixManager& host = HotfixManager::Instance();
    host.EnterScripts();
    EXPECT_EQ(host.InvokeStatic("Game.GameStart", "Answer", {}).AsInt(), 42);
    // Settings are shared by the whole process and TearDown does not reset them; a key left here
    // would make later tests pack enciphered modules.
    Oru::AppSettings::SetCurrent(Oru::AppSettings{});
}

TEST_F(RedirectionTest, ScriptsQueryTheConfigurationDatabaseEvenPastItsClose) {
    // DB is called through its reflected entry, found by name and a count of 0 parameters, so the
    // test handles the result as a Value and can pass it straight on to a script.
    const MethodInfo* db = Types::Find("DataSqlite")->FindMethod("DB", 0);
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->invoke(nullptr, {}).IsNone()) << "none while the database is closed";
    std::string path = (m_folder / "config.db").string();
    // A handle of its own makes the database and closes it before DataSqlite opens the same path.
    sqlite3* maker = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &maker), SQLITE_OK);
    sqlite3_exec(maker, "CREATE TABLE Level (id INTEGER, name TEXT); INSERT INTO Level VALUES (1, 'one');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(maker);
    Oru::DataSqlite::Init(path);
    Load(kRows);
    Value connection = db->invoke(nullptr, {});
    ASSERT_FALSE(connection.IsNone());
    EXPECT_EQ(Call("Count", {connection, "one"}).AsInt(), 1);
    Oru::DataSqlite::Close();
    EXPECT_EQ(Call("Count", {connection, "one"}).AsInt(), 1) << "the script's connection keeps it open";
}
