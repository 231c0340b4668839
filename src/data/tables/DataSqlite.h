#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/reflect/TypeBuilder.h"

struct sqlite3;

namespace Oru {

/// A failure of the database layer; the message is SQLite's.
class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One open SQLite connection. Arguments are bound as parameters, never
/// pasted into the statement. Not locked: one thread only.
class SqliteConnection {
public:
    /// Opens the file with SQLite's flags (read-only | no-mutex is 0x8001).
    /// A non-empty `key` is applied before the first statement; a build of
    /// SQLite that cannot encrypt refuses it with SqliteError rather than
    /// open the file as if no key had been asked for.
    SqliteConnection(const std::string& path, int flags, const std::string& key = "");
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const std::string& Path() const { return m_path; }
    sqlite3* Handle() const { return static_cast<sqlite3*>(m_db); }
    /// Rows as records of `rowType`: each column sets the field of its name
    /// (letter case ignored); columns without a field are skipped.
    std::vector<Engine::Value> Query(const Engine::TypeInfo& rowType, const std::string& sql,
                                     const std::vector<Engine::Value>& args = {});
    template <class T>
    std::vector<std::shared_ptr<T>> Query(const std::string& sql,
                                          const std::vector<Engine::Value>& args = {}) {
        std::vector<std::shared_ptr<T>> rows;
        for (const Engine::Value& row : Query(Engine::Types::Of<T>(), sql, args)) {
            rows.push_back(row.AsRecord<T>());
        }
        return rows;
    }
    /// Rows as lists of column values.
    std::vector<Engine::ValueList> QueryValues(const std::string& sql,
                                               const std::vector<Engine::Value>& args = {});
    /// Runs a statement that answers no rows; the number of rows changed.
    int Execute(const std::string& sql, const std::vector<Engine::Value>& args = {});

private:
    struct Statement;
    Statement Prepare(const std::string& sql, const std::vector<Engine::Value>& args);
    void ApplyKey(const std::string& key);

    std::string m_path;
    void* m_db = nullptr;
};

/// The read-only configuration database "Settings/config.db". Main thread only.
class DataSqlite {
public:
    static constexpr int kOpenFlags = 0x8001;  ///< read-only | no-mutex
    static constexpr const char* kPackagedCopy = "Settings/config.db";

    /// Shared: a script's connection may keep it open after Close.
    static inline std::shared_ptr<SqliteConnection> DB;
    static inline std::string s_path;

    /// Opens the database unless one is open. A file inside the installed
    /// package is copied to the data folder first. Throws SqliteError (or the
    /// copy's error) when it cannot be opened; DB then stays empty.
    static void Init(const std::string& path, const std::string& password = "");
    static void Close();
};

}  // namespace Oru
