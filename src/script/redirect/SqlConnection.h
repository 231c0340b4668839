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
    /// Shares a handle that stays open while this lives; not closed here.
    static std::shared_ptr<SqlConnection> Borrow(sqlite3* handle);
    ~SqlConnection() override;

    sqlite3* Handle() const { return m_handle; }

    static void Describe(Engine::TypeBuilder<SqlConnection>& type);

private:
    SqlConnection(sqlite3* handle, bool owned) : m_handle(handle), m_owned(owned) {}
    sqlite3* m_handle;
    bool m_owned;
};

}  // namespace Script
