/*
 * Checks the shop's packed tables and the scripts that read them. The first test reads the tables
 * natively and tests the rules between their rows; the others start the game's scripts with a
 * small probe class and call it through HotfixManager. SetUp points the data folder at a fresh
 * temporary directory before the packed content is used, and EnterScripts has to run before Ask,
 * because the probe class is defined there.
 */
#include <filesystem>
#include <map>
#include <vector>

#include "LevelFixture.h"
#include "data/files/PathHelper.h"
#include "data/saves/SaveCtrl.h"
#include "data/tables/ConfigTables.h"
#include "data/tables/DataJson.h"
#include "data/tables/DataSqlite.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "level/shop/LoginCtl.h"
#include "script/host/HotfixApp.h"
#include "script/host/HotfixManager.h"
#include "support/PackedContent.h"
#include "support/SourceScripts.h"

namespace {

namespace fs = std::filesystem;
using namespace LevelTest;

/// What the test asks the shop's script data, once built from the packed tables.
constexpr const char* kProbe = R"(
    class("Game.TableProbe")
    local data = Game.Shop.ShopData()
    function Game.TableProbe.Levels() return #data.levels end
    function Game.TableProbe.Reward(id) return data.levels[id].reward end
    function Game.TableProbe.Customer(id) return (data:CustomerOf(data.levels[id])).name end
    function Game.TableProbe.Flow(id) return select(2, data:CustomerOf(data.levels[id])) end
    function Game.TableProbe.WallPrice() return data:NextUpgrade(Game.Shop.ShopData.WALL).value end
    function Game.TableProbe.Rows() return #data:DecorationRows() end
    function Game.TableProbe.PaperUnlock() return data.unlocks.paper end
    function Game.TableProbe.KeepTheBook() Game.Shop.ShopFlow.KeepTheFinishedBook() end
)";

/// The shop's tables as the game is packed (build/res), read by the JSON
/// store and the configuration database, and the game's own shop scripts.
class ShopScriptTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        // Leftovers from an earlier process with the same id are removed first.
        m_data = fs::temp_directory_path() / ("folio-shop-tables-" + std::to_string(::getpid()));
        fs::remove_all(m_data);
        fs::create_directories(m_data);
        Engine::Application::SetDataFolder(m_data.string());
        // Follows the change of data folder, so that preferences from the former folder do not
        // linger.
        Engine::Preferences::Reload();
        TestSupport::UsePackedContent();
    }
    void TearDown() override {
        // The order runs from users to resources: scripts are reset, then the database and the
        // JSON store are closed, then the content is unmounted, and the folder is deleted after
        // that.
        Script::HotfixManager::Instance().Reload();
        Oru::DataSqlite::Close();
        Oru::DataJson::Close();
        Engine::Resources::UnmountAll();
        fs::remove_all(m_data);
        LevelFixture::TearDown();
    }
    /// Enters the game's script package, from its sources, with the probe.
    static void EnterScripts() {
        TestSupport::EnterSourceScripts();
        auto app =
            std::static_pointer_cast<Script::HotfixApp_SCVM>(Script::HotfixManager::Instance().GetApp());
        ASSERT_TRUE(app);
        // Runs after the game's scripts are entered, since the probe creates a Game.Shop.ShopData
        // as soon as it loads.
        app->Domain()->Run("probe", kProbe);
    }
    static Engine::Value Ask(const char* probe) {
        return Script::HotfixManager::Instance().InvokeStatic("Game.TableProbe", probe, {});
    }
    // The probe uses the number as an index into data.levels. Lua counts from 1, so it equals the
    // level's id as long as the ids run 1, 2, 3 in table order, which the first test checks.
    static Engine::Value Ask(const char* probe, int level) {
        const Engine::Value arguments[] = {Engine::Value(level)};
        return Script::HotfixManager::Instance().InvokeStatic("Game.TableProbe", probe, arguments);
    }

private:
    fs::path m_data;
};

TEST_F(ShopScriptTest, EveryLevelHasItsCustomerAndEveryLineClimbsFromAFreeFirstGrade) {
    auto levels = LevelConfig::Deserialize();
    auto customers = CustomerConfig::Deserialize();
    auto improvements = ImprovementConfig::Deserialize();
    ASSERT_GE(levels->datas->size(), 8u);
    for (std::size_t i = 0; i < levels->datas->size(); ++i) {
        const LevelDefine& level = *(*levels->datas)[i];
        // The same order lets a level be found by its id as a position, as the probe does.
        EXPECT_EQ(level.id, static_cast<int>(i) + 1) << "the shop plays the levels in the table's order";
        EXPECT_TRUE(customers->GetCustomerByID(level.customer)) << "level " << level.id;
        EXPECT_GT(level.reward, 0) << "level " << level.id;
        EXPECT_FALSE(level.themeName.empty() || level.template_.empty()) << "level " << level.id;
    }
    EXPECT_EQ(customers->datas->size(), 3u);

    // Rows are grouped by type in table order. The map holds bare pointers into improvements,
    // which must stay alive as long as the map is used.
    std::map<int, std::vector<const ImprovementDefine*>> lines;
    for (const auto& row : *improvements->datas) {
        lines[row->type].push_back(row.get());
    }
    const std::map<int, std::size_t> grades = {{1, 15}, {2, 3}, {3, 3}};  // interior, wall, floor
    for (const auto& [line, count] : grades) {
        // Indexing with a missing line creates an empty one, so its absence shows as a wrong
        // count, and the loop below is not entered.
        ASSERT_EQ(lines[line].size(), count) << "line " << line;
        for (std::size_t i = 0; i < count; ++i) {
            const ImprovementDefine& row = *lines[line][i];
            EXPECT_EQ(row.level, static_cast<int>(i) + 1) << row.name;
            if (i > 0) {
                // Equal prices are allowed between neighbouring grades; just a drop fails.
                EXPECT_GE(row.value, lines[line][i - 1]->value)
                    << row.name << " costs less than its grade below";
            }
        }
        EXPECT_EQ(lines[line][0]->value, 0) << "the shop opens with the first grade of line " << line;
    }
}

TEST_F(ShopScriptTest, TheShopScriptReadsTheJsonTablesAndTheDatabase) {
    EnterScripts();
    // Row counts are compared with a native read of the same tables, so they follow added rows.
    // The fixed numbers below, such as the reward of 40, must be changed together with the table
    // data.
    EXPECT_EQ(Ask("Levels").AsInt(), static_cast<int>(LevelConfig::Deserialize()->datas->size()));
    EXPECT_EQ(Ask("Reward", 1).AsInt(), 40);
    EXPECT_EQ(Ask("Customer", 2).AsString(), "customer_02");
    // CustomerOf returns two values, the customer and the flow; the probe's Flow picks the second.
    EXPECT_EQ(Ask("Flow", 2).AsInt(), Oru::LoginCtl::kSadFlow) << "the sad walk comes from the database";
    EXPECT_EQ(Ask("Flow", 1).AsInt(), 0);
    EXPECT_EQ(Ask("WallPrice").AsInt(), 120);
    EXPECT_EQ(Ask("Rows").AsInt(), static_cast<int>(ImprovementConfig::Deserialize()->datas->size()));
    EXPECT_EQ(Ask("PaperUnlock").AsInt(), 2);
}

TEST_F(ShopScriptTest, TheFinishedBookLeavesTheShowStandForTheShop) {
    EnterScripts();
    Engine::Node* stand = Engine::Node::Create("BookStand");
    Engine::Node* book = Engine::Node::Create("book", stand);
    Engine::Node* rope = Engine::Node::Create("rope_solver");
    // The script call takes no arguments, so the book has to be registered here beforehand. The
    // rope is a separate root node and is not handed over at all.
    SaveCtrl::Instance().bookPrefab = book;
    Ask("KeepTheBook");
    EXPECT_EQ(book->Parent(), nullptr);
    EXPECT_TRUE(book->GetScene()->IsPersistent()) << "the next scene load would take the book with the stand";
    EXPECT_TRUE(rope->GetScene()->IsPersistent()) << "the pendant's rope goes with it";
    // The book must be detached from the stand first: persistence applies to a whole scene's
    // nodes, and the stand is meant to stay behind.
    EXPECT_FALSE(stand->GetScene()->IsPersistent());
}

}  // namespace
