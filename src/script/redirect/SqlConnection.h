#pragma once

#include <memory>
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "script/bases/HostRecord.h"

struct sqlite3;

namespace Script {

/// An SQLite connection as scripts see it: the query builder runs on one.
/// It owns its handle or borrows the one of the configuration database.
class SqlConnection : public HostRecord {
public:
    /// Opens a database file; throws ScriptError naming it when that fails.
    static std::shared_ptr<SqlConnection> Open(const std::string& path, bool readOnly);
    /// Shares another owner's handle, which `owner` keeps open while this
    /// lives; not closed here.
    static std::shared_ptr<SqlConnection> Borrow(sqlite3* handle, std::shared_ptr<const void> owner);
    /// The configuration database's connection (DataSqlite.DB); none while it is closed.
    static std::shared_ptr<SqlConnection> ConfigDatabase();
    ~SqlConnection() override;

    sqlite3* Handle() const { return m_handle; }

    static void Describe(Engine::TypeBuilder<SqlConnection>& type);

private:
    SqlConnection(sqlite3* handle, bool owned, std::shared_ptr<const void> owner = nullptr)
        : m_handle(handle), m_owned(owned), m_owner(std::move(owner)) {}
    sqlite3* m_handle;
    bool m_owned;
    std::shared_ptr<const void> m_owner;
};

}  // namespace Script
