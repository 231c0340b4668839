/*
 * Wraps an SQLite handle in a shared object that either closes it at the end or leaves that to
 * another owner. The owned flag, set by the factory functions, decides which.
 */
#include "script/redirect/SqlConnection.h"

#include <sqlite3.h>

#include "data/tables/DataSqlite.h"
#include "script/lua/ScriptRef.h"

namespace Script {

std::shared_ptr<SqlConnection> SqlConnection::Open(const std::string& path, bool readOnly) {
    sqlite3* handle = nullptr;
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        // The message is read before that; a null handle means there was no memory for one.
        std::string message = handle ? sqlite3_errmsg(handle) : "out of memory";
        sqlite3_close(handle);
        throw ScriptError("cannot open database " + path + ": " + message);
    }
    return std::shared_ptr<SqlConnection>(new SqlConnection(handle, true));
}

std::shared_ptr<SqlConnection> SqlConnection::Borrow(sqlite3* handle, std::shared_ptr<const void> owner) {
    return std::shared_ptr<SqlConnection>(new SqlConnection(handle, false, std::move(owner)));
}

std::shared_ptr<SqlConnection> SqlConnection::ConfigDatabase() {
    const std::shared_ptr<Oru::SqliteConnection>& db = Oru::DataSqlite::DB;
    // A script's connection keeps the database open past DataSqlite.Close.
    return db ? Borrow(db->Handle(), db) : nullptr;
}

SqlConnection::~SqlConnection() {
    // A borrowed handle stays open here; releasing `m_owner` afterwards may let its owner close
    // it.
    if (m_owned) {
        sqlite3_close(m_handle);
    }
}

void SqlConnection::Describe(Engine::TypeBuilder<SqlConnection>&) {}

}  // namespace Script
