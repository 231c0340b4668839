/*
 * Checks how JSON configuration tables are read into typed rows, shared and looked up. A test
 * writes a table under Settings, then Deserialize fetches its rows through the open DataJson
 * store, which keeps them until Close. The store must be open before a table is built, and the
 * file must be written before the first read, since later reads get the kept rows.
 */
#include "data/DataFixture.h"
#include "data/json/Json.h"
#include "data/tables/ConfigTables.h"
#include "engine/base/Value.h"
#include "engine/resources/Resources.h"

using namespace Oru;

namespace {

class TablesTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // Clears earlier mounts so that only this test's folder can supply a table.
        Engine::Resources::UnmountAll();
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(content.string()));
        DataJson::Init();
    }
    void TearDown() override {
        DataJson::Close();
        Engine::Resources::UnmountAll();
        DataFixture::TearDown();
    }
    void Table(const std::string& name, const std::string& json) {
        Write(content / "Settings" / (name + ".json"), json);
    }

    // Reading a table from its file logs one warning with the time it took, so the count tells how
    // many real reads took place.
    std::vector<std::string> Warnings() const { return log.Texts("WARN"); }

    LogCapture log;
};

TEST_F(TablesTest, RowsKeepTextOrderAndUnknownMembersAreSkipped) {
    // The rows stay in the order written, "b" before "a", and are looked up by their id and not by
    // these keys.
    Table("items", R"({"b": {"id": 2, "name": "tape", "recommendArray": ["x", "y"], "extra": 1},
                       "a": {"id": 1, "type": 9}})");
    auto table = ItemsConfig::Deserialize();
    ASSERT_EQ(table->datas->size(), 2u);
    EXPECT_EQ((*table->datas)[0]->id, 2);
    EXPECT_EQ((*table->datas)[0]->recommendArray, (std::vector<std::string>{"x", "y"}));
    auto second = table->GetItemsByID(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->type, static_cast<int>(ItemType::PageItem));
    EXPECT_EQ(second->name, "");
    EXPECT_TRUE(second->recommendArray.empty());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0].rfind("Json open data path: Settings/items cost :", 0), 0u);
}

TEST_F(TablesTest, ATableIsReadOncePerOpenStore) {
    Table("level", R"({"1": {"id": 1, "level": "L1", "template": "tpl"}})");
    auto first = LevelConfig::Deserialize();
    auto second = LevelConfig::Deserialize();
    EXPECT_EQ(first->datas, second->datas) << "one shared list while the store stays open";
    EXPECT_EQ(first->GetLevelByID(1)->template_, "tpl");
    EXPECT_EQ(Warnings().size(), 1u);
    // The second call shows that closing a closed store does nothing.
    DataJson::Close();
    DataJson::Close();
    DataJson::Init();
    auto third = LevelConfig::Deserialize();
    EXPECT_NE(third->datas, first->datas);
    EXPECT_EQ(Warnings().size(), 2u);
    EXPECT_EQ(first->GetLevelByID(1)->level, "L1") << "a built table outlives the store";
}

TEST_F(TablesTest, LookupMissesAnswerTheDefaultOrLog) {
    Table("items", R"({"1": {"id": 1}})");
    auto table = ItemsConfig::Deserialize();
    auto sink = std::make_shared<LineSink>();
    table->TableLogger.AddTarget(sink);
    // Giving a fallback makes a miss an expected result, so it is returned with no log line;
    // without one the answer is null and the miss is logged.
    auto fallback = std::make_shared<ItemsDefine>();
    EXPECT_EQ(table->GetItemsByID(5, fallback), fallback);
    EXPECT_TRUE(sink->lines.empty());
    EXPECT_EQ(table->GetItemsByID(5), nullptr);
    EXPECT_EQ(sink->lines, std::vector<std::string>{"GetItemsByID failed, ID: 5"});
}

TEST_F(TablesTest, FaultsEndTheBuild) {
    // Two rows share id 1 under different keys, which the lookup by id cannot accept.
    Table("key", R"({"a": {"id": 1}, "b": {"id": 1}})");
    EXPECT_THROW(KeyConfig::Deserialize(), std::invalid_argument);
    Table("global", R"({"a": {"id": 1, "value": 2}})");
    EXPECT_THROW(GlobalConfig::Deserialize(), Engine::BadValueCast) << "a number for a text field";
    Table("signin", R"({"a": {"id": 1},)");
    EXPECT_THROW(SigninConfig::Deserialize(), DocumentParseError);
    EXPECT_EQ(DataJson::DS->GetSource<SigninDefine>("signin"), nullptr) << "nothing cached";
    Table("items", R"({"a": {"id": 1}})");
    // The list is cached under its name together with its row type, so asking for the same name as
    // another type fails the cast.
    DataJson::DS->GetData<ItemsDefine>("items");
    EXPECT_THROW(DataJson::DS->GetSource<KeyDefine>("items"), std::bad_any_cast);

    // A table without a file comes back empty and throws nothing.
    auto missing = CustomerConfig::Deserialize();
    EXPECT_TRUE(missing->datas->empty());
    EXPECT_EQ(missing->GetCustomerByID(1), nullptr);

    DataJson::Close();
    EXPECT_THROW(CustomerConfig::Deserialize(), DataStoreClosed);
}

}  // namespace
