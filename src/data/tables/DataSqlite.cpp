/*
 * Wraps the SQLite C library in a connection that turns failures to open, prepare or step into
 * SqliteError, and manages one shared configuration database. Every query goes through Prepare,
 * which compiles the text and binds the arguments, and is then stepped until no row is left or, in
 * Execute, just once. Query writes columns into reflected record fields, while QueryValues returns
 * them as plain lists. DataSqlite::Init must run before DB is used, and on Android it may first
 * copy the file out of the package.
 */
#include "data/tables/DataSqlite.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <sqlite3.h>

#include "core/log/Log.h"
#include "data/files/FileHelper.h"
#include "data/files/PathHelper.h"
#include "engine/scene/Time.h"

namespace Oru {
namespace {

sqlite3* Db(void* handle) {
    return static_cast<sqlite3*>(handle);
}

// The four-iterator form of std::equal also compares lengths, so "id" does not match "idx". The
// casts matter because std::tolower is undefined for negative char values.
bool SameName(const std::string& a, const char* b) {
    std::string other = b ? b : "";
    return std::equal(a.begin(), a.end(), other.begin(), other.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

Engine::Value ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return Engine::Value(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
        case SQLITE_FLOAT:
            return Engine::Value(sqlite3_column_double(statement, column));
        case SQLITE_NULL:
            return Engine::Value();
        default: {
            // The text is fetched before its length, because sqlite3_column_text may convert the
            // value and sqlite3_column_bytes then reports the converted size. Blobs come this way
            // too, and the explicit length keeps embedded zero bytes.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return Engine::Value(std::string(text ? text : "", sqlite3_column_bytes(statement, column)));
        }
    }
}

/// A value fit for a field: numbers for the number kinds, text for text.
Engine::Value ForField(const Engine::FieldInfo& field, const Engine::Value& value) {
    // NULL becomes an empty string for a String field and 0 for any other kind, so a setter is not
    // handed an empty value.
    if (value.IsNone()) {
        return field.type.kind == Engine::FieldKind::String ? Engine::Value(std::string()) : Engine::Value(0);
    }
    if (field.type.kind == Engine::FieldKind::String && !value.IsNone() &&
        value.GetKind() != Engine::Value::Kind::String) {
        return Engine::Value(value.ToString());
    }
    // Any non-zero number counts as true, so a stored 2 sets the field to true. Combinations not
    // handled above reach the setter unchanged.
    if (field.type.kind == Engine::FieldKind::Bool && value.IsNumber()) {
        return Engine::Value(value.AsDouble() != 0);
    }
    return value;
}

}  // namespace

// Finalizes the statement on every way out, including a throw. This has to happen before the
// connection closes, since sqlite3_close refuses while statements are open. A null handle, left by
// a failed prepare, is harmless.
struct SqliteConnection::Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

SqliteConnection::SqliteConnection(const std::string& path, int flags, const std::string& key)
    : m_path(path) {
    // Stock SQLite takes "PRAGMA key" without a word and reads the file as
    // plain, so a key is only ever given to a build that encrypts.
    if (!key.empty() && !sqlite3_compileoption_used("HAS_CODEC")) {
        throw SqliteError(path + ": a database key was given, but this SQLite cannot decrypt");
    }
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (result != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed;
        // it is null only when memory ran out. The message is copied first because its storage
        // belongs to the handle.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        sqlite3_close(db);
        throw SqliteError(fmt::format("{}: {}", path, message));
    }
    // Set before the key and the test query, as both reach the database through m_db.
    m_db = db;
    // Opening is lazy: make sure the file is a database now, with its key.
    try {
        if (!key.empty()) {
            ApplyKey(key);
        }
        QueryValues("SELECT count(*) FROM sqlite_master");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // closed here.
        sqlite3_close(db);
        m_db = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close(Db(m_db));
}

void SqliteConnection::ApplyKey(const std::string& key) {
    char* statement = sqlite3_mprintf("PRAGMA key = %Q", key.c_str());
    char* error = nullptr;
    int result = sqlite3_exec(Db(m_db), statement, nullptr, nullptr, &error);
    sqlite3_free(statement);
    std::string message = error ? error : "";
    sqlite3_free(error);
    if (result != SQLITE_OK) {
        throw SqliteError(message);
    }
}

// Compiles only the first statement of the text; whatever follows its semicolon is ignored. A
// parameter with no argument stays unbound, which SQLite reads as NULL.
SqliteConnection::Statement SqliteConnection::Prepare(const std::string& sql,
                                                      const std::vector<Engine::Value>& args) {
    Statement statement;
    if (sqlite3_prepare_v2(Db(m_db), sql.c_str(), static_cast<int>(sql.size()), &statement.handle, nullptr) !=
        SQLITE_OK) {
        throw SqliteError(fmt::format("{}: {}", sql, sqlite3_errmsg(Db(m_db))));
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        // SQLite numbers its parameters from 1, so args[0] goes to parameter 1.
        int index = static_cast<int>(i) + 1;
        const Engine::Value& arg = args[i];
        switch (arg.GetKind()) {
            case Engine::Value::Kind::None:
                sqlite3_bind_null(statement.handle, index);
                break;
            case Engine::Value::Kind::Bool:
            case Engine::Value::Kind::Int:
                sqlite3_bind_int64(statement.handle, index, arg.AsInt());
                break;
            case Engine::Value::Kind::Float:
                sqlite3_bind_double(statement.handle, index, arg.AsDouble());
                break;
            default: {
                std::string text = arg.ToString();
                // SQLITE_TRANSIENT makes SQLite take its own copy; `text` is gone at the end of
                // this case, before the statement is stepped.
                sqlite3_bind_text(statement.handle, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
    }
    return statement;
}

std::vector<Engine::ValueList> SqliteConnection::QueryValues(const std::string& sql,
                                                             const std::vector<Engine::Value>& args) {
    Statement statement = Prepare(sql, args);
    std::vector<Engine::ValueList> rows;
    int result;
    while ((result = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        Engine::ValueList row;
        for (int c = 0; c < sqlite3_column_count(statement.handle); ++c) {
            row.push_back(ColumnValue(statement.handle, c));
        }
        rows.push_back(std::move(row));
    }
    // The loop also ends on an error, so anything but SQLITE_DONE throws and the rows gathered so
    // far are dropped.
    if (result != SQLITE_DONE) {
        throw SqliteError(fmt::format("{}: {}", sql, sqlite3_errmsg(Db(m_db))));
    }
    return rows;
}

std::vector<Engine::Value> SqliteConnection::Query(const Engine::TypeInfo& rowType, const std::string& sql,
                                                   const std::vector<Engine::Value>& args) {
    if (!rowType.createRecord) {
        throw SqliteError(rowType.name + " is not a record type");
    }
    Statement statement = Prepare(sql, args);
    int columns = sqlite3_column_count(statement.handle);
    // Columns are matched to fields once, before the first row. With columns id and note and a
    // type that has only Id, this holds the Id field and null, and null columns are skipped for
    // every row. Fields without a column keep what createRecord gave them.
    std::vector<const Engine::FieldInfo*> fields(static_cast<std::size_t>(columns), nullptr);
    for (int c = 0; c < columns; ++c) {
        for (const Engine::FieldInfo& field : rowType.fields) {
            if (field.set && SameName(field.name, sqlite3_column_name(statement.handle, c))) {
                fields[static_cast<std::size_t>(c)] = &field;
            }
        }
    }
    std::vector<Engine::Value> rows;
    int result;
    while ((result = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        Engine::Value row = rowType.createRecord();
        // A raw pointer into the record that `row` owns, so it is used only until the row is moved
        // into the list.
        void* object = row.GetBoxed()->object.get();
        for (int c = 0; c < columns; ++c) {
            if (const Engine::FieldInfo* field = fields[static_cast<std::size_t>(c)]) {
                field->set(object, ForField(*field, ColumnValue(statement.handle, c)));
            }
        }
        rows.push_back(std::move(row));
    }
    if (result != SQLITE_DONE) {
        throw SqliteError(fmt::format("{}: {}", sql, sqlite3_errmsg(Db(m_db))));
    }
    return rows;
}

// Steps once, so a row that the statement answers is accepted but discarded. sqlite3_changes
// covers INSERT, UPDATE and DELETE; after other statements it still reports the count of the last
// of these.
int SqliteConnection::Execute(const std::string& sql, const std::vector<Engine::Value>& args) {
    Statement statement = Prepare(sql, args);
    int result = sqlite3_step(statement.handle);
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        throw SqliteError(fmt::format("{}: {}", sql, sqlite3_errmsg(Db(m_db))));
    }
    return sqlite3_changes(Db(m_db));
}

// While a connection is open, a further call returns at once, even with another path or password.
void DataSqlite::Init(const std::string& path, const std::string& password) {
    if (DB) {
        return;
    }
    Log::KT("dataSqlitePath: " + path);
    std::string inUse = path;
    // SQLite opens ordinary files, which an asset inside an Android package is not. The target
    // folder is made before the copy, and the copy is repeated on every call that gets this far.
    if (FileHelper::IsAndroidStreamingAssets(path)) {
        std::string folder = PathHelper::DataPath() + "Settings";
        if (!FileHelper::IsFolderExits(folder)) {
            FileHelper::CreateNewFolder(folder);
        }
        inUse = PathHelper::DataPath() + kPackagedCopy;
        FileHelper::CopyFile(path, inUse);
    }
    s_path = inUse;
    Log::KT("dataSqliteFinalPath: " + s_path);
    double start = Engine::Time::RealtimeSinceStartup();
    // If the constructor throws, the assignment never happens, so DB stays empty and Init can be
    // called again.
    DB = std::make_unique<SqliteConnection>(s_path, kOpenFlags, password);
    Log::Warn(fmt::format("Sqlite open data PATH: {} cost :{} ", s_path,
                          Engine::Time::RealtimeSinceStartup() - start));
}

void DataSqlite::Close() {
    if (!DB) {
        return;
    }
    double start = Engine::Time::RealtimeSinceStartup();
    // Drops only this reference: if another holder remains, the connection closes when that one
    // lets go, and the time logged below does not include it. s_path is kept for the message.
    DB.reset();
    Log::Warn(fmt::format("Sqlite close data PATH: {} cost:{}", s_path,
                          Engine::Time::RealtimeSinceStartup() - start));
}

}  // namespace Oru
