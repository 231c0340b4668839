/*
 * Checks the single shared SQLite connection: opening, reading typed rows, closing, failing and
 * opening from inside a package. Tests build a small database with the plain SQLite API, then open
 * it through DataSqlite::Init, which fills DB and s_path for the queries. That state is static, so
 * TearDown closes it and resets the platform settings before the next test.
 */
#include <sqlite3.h>

#include "data/DataFixture.h"
#include "data/files/PathHelper.h"
#include "data/tables/DataSqlite.h"
#include "engine/os/Package.h"

using namespace Oru;

namespace {

struct ShopRow {
    int id = 0;
    std::string name;
    double price = 0;
    // Columns are matched to these names without regard to case: the table's Id fills id. The
    // column extra has no field here and is passed over.
    static void Describe(Engine::TypeBuilder<ShopRow>& type) {
        type.Constructor()
            .Field("id", &ShopRow::id)
            .Field("name", &ShopRow::name)
            .Field("price", &ShopRow::price);
    }
};

class SqliteTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        Engine::Types::Register<ShopRow>("ShopRow");
    }
    void TearDown() override {
        DataSqlite::Close();
        Engine::Application::SetMobile(false);
        Engine::Application::SetPackageArchive("");
        DataFixture::TearDown();
    }

    // The second row has a NULL name and a whole number as its price, two cases the row mapping
    // has to handle. sqlite3_open creates the file but not its folders, so those are made first.
    std::string MakeDatabase(const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "CREATE TABLE shop (Id INTEGER, name TEXT, price REAL, extra TEXT);"
                               "INSERT INTO shop VALUES (1, 'tape', 2.5, 'x'), (2, NULL, 3, 'y');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        return path.string();
    }

    LogCapture log;
};

TEST_F(SqliteTest, OpensReadOnlyAndMapsRowsByColumnName) {
    std::string path = MakeDatabase(data / "config.db");
    DataSqlite::Init(path);
    ASSERT_TRUE(DataSqlite::DB);
    EXPECT_EQ(DataSqlite::s_path, path);
    // Both prices, 2.5 and 3, are above 1. A std::string cannot hold NULL, so the second name
    // arrives empty.
    auto rows = DataSqlite::DB->Query<ShopRow>("SELECT * FROM shop WHERE price > ? ORDER BY Id", {1});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->id, 1);
    EXPECT_EQ(rows[0]->name, "tape");
    EXPECT_DOUBLE_EQ(rows[0]->price, 2.5);
    EXPECT_EQ(rows[1]->name, "");
    // An argument is bound, never pasted: this text matches nothing and harms nothing.
    EXPECT_TRUE(DataSqlite::DB->QueryValues("SELECT * FROM shop WHERE name = ?", {"x' OR '1'='1"}).empty());
    EXPECT_THROW(DataSqlite::DB->Execute("DELETE FROM shop"), SqliteError);
    EXPECT_EQ(DataSqlite::DB->QueryValues("SELECT count(*) FROM shop")[0][0].AsInt(), 2);

    // A second Init keeps the open connection.
    DataSqlite::Init((data / "other.db").string());
    EXPECT_EQ(DataSqlite::DB->Path(), path);
}

TEST_F(SqliteTest, CloseWithoutConnectionLogsNothing) {
    DataSqlite::Close();
    EXPECT_TRUE(log.Texts().empty());
    DataSqlite::Init(MakeDatabase(data / "config.db"));
    // Drops what Init logged so that the one line left is from Close.
    log.Clear();
    DataSqlite::Close();
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_EQ(log.Texts()[0].rfind("Sqlite close data PATH: ", 0), 0u);
    EXPECT_FALSE(DataSqlite::DB);
}

TEST_F(SqliteTest, AFileThatIsNoDatabaseFailsTheInit) {
    Write(data / "bad.db", "this is not a database, just text long enough to be read as a header......");
    EXPECT_THROW(DataSqlite::Init((data / "bad.db").string()), SqliteError);
    // A failed open leaves no connection, though s_path already names the file that was tried.
    EXPECT_FALSE(DataSqlite::DB);
    EXPECT_EQ(DataSqlite::s_path, (data / "bad.db").string());
    // Init must not create a missing file, as a plain sqlite3_open would.
    EXPECT_THROW(DataSqlite::Init((data / "missing.db").string()), SqliteError);

    // A key that this SQLite cannot apply is refused, not quietly ignored.
    std::string plain = MakeDatabase(data / "config.db");
    try {
        DataSqlite::Init(plain, "secret");
        ADD_FAILURE() << "a keyed open of a plain file succeeded";
    } catch (const SqliteError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot decrypt"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(DataSqlite::DB);
}

TEST_F(SqliteTest, APackagedDatabaseIsCopiedToTheDataFolder) {
    std::string source = MakeDatabase(root / "build" / "config.db");
    std::filesystem::path apk = root / "folio.apk";
    // The archive keeps the file under assets/, which the package root already covers, so the path
    // given to Init goes on with Settings/.
    MakeArchive(apk, {{"assets/Settings/config.db", Read(source)}});
    Engine::Application::SetMobile(true);
    Engine::Application::SetPackageArchive(apk.string());
    PathHelper::Init(EnumI18nType::kDefault);
    log.Clear();
    std::string packaged = Engine::PackagePath::Root(apk.string()) + "Settings/config.db";
    // Init copies the packed file into the data folder and opens the copy, so s_path differs from
    // the path passed in.
    DataSqlite::Init(packaged);
    std::string copy = PathHelper::DataPath() + "Settings/config.db";
    EXPECT_EQ(DataSqlite::s_path, copy);
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(DataSqlite::DB->QueryValues("SELECT count(*) FROM shop")[0][0].AsInt(), 2);
    std::vector<std::string> lines = log.Texts();
    auto has = [&](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has("dataSqlitePath: " + packaged));
    EXPECT_TRUE(has("dataSqliteFinalPath: " + copy));
}

}  // namespace
