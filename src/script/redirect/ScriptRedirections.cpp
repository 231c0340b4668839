/*
 * Gives Lua scripts two globals: `Json`, which parses text with rapidjson, and `Query`, which
 * collects conditions in a userdata and turns them into an SQLite SELECT. Both learn names and
 * types from a class's `__fields` list and make objects through the prelude's `new`, so
 * constructors run before the fields are filled. JsonToObject starts a recursion in which a call
 * leaves its one value on top of the Lua stack. The chained query methods edit a QueryBox in
 * place, and SQL is built and run when results are asked for. Failures are raised as Lua errors.
 */
#include "script/redirect/ScriptRedirections.h"

#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <sqlite3.h>

#include "script/lua/LuaStack.h"
#include "script/redirect/SqlConnection.h"

namespace Script::ScriptRedirections {
namespace {

using namespace Script::Lua;

// Registry name of the query metatable. luaL_checkudata compares against it, which tells a query
// from other userdata.
constexpr const char* kQueryMeta = "folio.query";

// ---- declared fields -------------------------------------------------------

/// Pushes the class's declared fields list, or nil.
void PushFields(lua_State* L, int cls) {
    // The lookup is not raw: a class without a list of its own falls through `__members` to its
    // script base and uses that list. A class with its own list hides the base's; the two are not
    // merged.
    lua_getfield(L, cls, "__fields");
}

/// Pushes a new object of the class at `cls` made without arguments.
void PushNewObject(lua_State* L, int cls) {
    // Made absolute first, because the pushes below would make a negative index point at another
    // slot.
    cls = lua_absindex(L, cls);
    lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
    lua_getfield(L, -1, "new");
    lua_remove(L, -2);
    lua_pushvalue(L, cls);
    CallProtected(L, 1, 1);
}

/// Pushes the class named `name`; raises when there is none.
void PushClassNamed(lua_State* L, const char* name) {
    lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
    lua_getfield(L, -1, "classes");
    lua_getfield(L, -1, name);
    // Both removals take the slot under the top, first `classes` and then the helper table, which
    // leaves the class alone on the stack.
    lua_remove(L, -2);
    lua_remove(L, -2);
    if (!lua_istable(L, -1)) {
        luaL_error(L, "no script class %s for a declared field", name);
    }
}

std::string ClassName(lua_State* L, int cls) {
    lua_getfield(L, cls, "__classname");
    // A table without a `__classname` yields "?" instead of raising. The text is copied before the
    // pop, after which Lua may free it.
    std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return name;
}

// ---- JSON ------------------------------------------------------------------

/// Slots one level of a JSON value takes at most: the object made, its class and
/// fields list, the entry read with its name and type, and the value.
constexpr int kJsonSlots = 8;

// Declared ahead because PushTyped and PushJsonObject call each other.
void PushJsonObject(lua_State* L, const rapidjson::Value& json, int cls, int depth);

void PushUntyped(lua_State* L, const rapidjson::Value& json, int depth) {
    EnterLevel(L, depth, kJsonSlots);
    if (json.IsNull()) {
        lua_pushnil(L);
    } else if (json.IsBool()) {
        lua_pushboolean(L, json.GetBool());
    } else if (json.IsInt64()) {
        // Tested before the general number case so that 3 stays a Lua integer. 3.0, and whole
        // numbers beyond the signed 64-bit range such as 18446744073709551615, become floats.
        lua_pushinteger(L, json.GetInt64());
    } else if (json.IsNumber()) {
        lua_pushnumber(L, json.GetDouble());
    } else if (json.IsString()) {
        lua_pushlstring(L, json.GetString(), json.GetStringLength());
    } else if (json.IsArray()) {
        lua_createtable(L, static_cast<int>(json.Size()), 0);
        for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
            PushUntyped(L, json[i], depth + 1);
            // Lua lists start at 1. A null element stores nil and leaves a gap: [1,null,3] fills
            // slots 1 and 3.
            lua_rawseti(L, -2, i + 1);
        }
    } else {
        lua_createtable(L, 0, static_cast<int>(json.MemberCount()));
        for (const auto& member : json.GetObject()) {
            PushUntyped(L, member.value, depth + 1);
            // A null member stores nil, so its key is absent from the table. When a name is
            // repeated, the later value replaces the earlier one.
            lua_setfield(L, -2, member.name.GetString());
        }
    }
}

[[noreturn]] void WrongKind(lua_State* L, const std::string& where, const char* wanted) {
    luaL_error(L, "JSON %s: %s expected", where.c_str(), wanted);
    // luaL_error does not come back but is declared as returning int, so this throw gives the
    // compiler the ending that [[noreturn]] promises.
    throw std::logic_error("unreachable");
}

/// Pushes `json` read as the declared type at `declared` (a type word, a class
/// name or a one-element list).
void PushTyped(lua_State* L, const rapidjson::Value& json, int declared, const std::string& where,
               int depth) {
    EnterLevel(L, depth, kJsonSlots);
    declared = lua_absindex(L, declared);
    // Null passes for every declared type, lists and classes included, because this test comes
    // before the type is looked at.
    if (json.IsNull()) {
        lua_pushnil(L);
        return;
    }
    if (lua_istable(L, declared)) {
        if (!json.IsArray()) {
            WrongKind(L, where, "an array");
        }
        // The element type stays just below the list during the loop, which is why the recursion
        // is given index -2. It is removed at the end so that the list alone remains.
        lua_rawgeti(L, declared, 1);
        lua_createtable(L, static_cast<int>(json.Size()), 0);
        for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
            // The path grows by the zero-based JSON index: a number in second place of a string
            // list `tags` of class Note is reported as "JSON Note.tags[1]: a string expected".
            PushTyped(L, json[i], -2, where + "[" + std::to_string(i) + "]", depth + 1);
            lua_rawseti(L, -2, i + 1);
        }
        lua_remove(L, -2);
        return;
    }
    const char* type = luaL_checkstring(L, declared);
    if (std::strcmp(type, "int") == 0) {
        if (json.IsInt64()) {
            lua_pushinteger(L, json.GetInt64());
        } else if (json.IsDouble() &&
                   json.GetDouble() == static_cast<double>(static_cast<long long>(json.GetDouble()))) {
            // A number written with a fraction passes when it is whole: 3.0 equals its round trip
            // through long long and becomes 3, while 3.5 comes back as 3 and is refused.
            lua_pushinteger(L, static_cast<lua_Integer>(json.GetDouble()));
        } else {
            WrongKind(L, where, "an integer");
        }
    } else if (std::strcmp(type, "float") == 0) {
        if (!json.IsNumber()) {
            WrongKind(L, where, "a number");
        }
        lua_pushnumber(L, json.GetDouble());
    } else if (std::strcmp(type, "string") == 0) {
        if (!json.IsString()) {
            WrongKind(L, where, "a string");
        }
        lua_pushlstring(L, json.GetString(), json.GetStringLength());
    } else if (std::strcmp(type, "bool") == 0) {
        if (!json.IsBool()) {
            WrongKind(L, where, "a boolean");
        }
        lua_pushboolean(L, json.GetBool());
    } else if (std::strcmp(type, "any") == 0) {
        PushUntyped(L, json, depth);
    } else {
        // Any other word is taken for a class name, so a misspelt type word ends in
        // PushClassNamed's error. The depth is not raised, since the object is read from this same
        // JSON value and not from a child.
        PushClassNamed(L, type);
        PushJsonObject(L, json, -1, depth);
        lua_remove(L, -2);
    }
}

void PushJsonObject(lua_State* L, const rapidjson::Value& json, int cls, int depth) {
    EnterLevel(L, depth, kJsonSlots);
    cls = lua_absindex(L, cls);
    std::string name = ClassName(L, cls);
    if (!json.IsObject()) {
        // Checked before the object is made, so no constructor runs for a value of the wrong kind.
        // Null fails here too, whereas a declared field of a class type takes null as nil in
        // PushTyped.
        WrongKind(L, name, "an object");
    }
    PushNewObject(L, cls);
    int object = lua_gettop(L);
    PushFields(L, cls);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        for (const auto& member : json.GetObject()) {
            PushUntyped(L, member.value, depth + 1);
            // The assignment is not raw, so the instance's `__newindex` can pass a field of the
            // host base on to the host half.
            lua_setfield(L, object, member.name.GetString());
        }
        return;
    }
    int fields = lua_gettop(L);
    // The declared list drives the loop, which stops at the first entry that is not a table. JSON
    // members the class does not declare are ignored.
    for (lua_Integer i = 1; lua_rawgeti(L, fields, i) == LUA_TTABLE; ++i) {
        lua_rawgeti(L, -1, 1);
        std::string field = luaL_checkstring(L, -1);
        lua_pop(L, 1);
        auto member = json.FindMember(field.c_str());
        // An absent member leaves what the constructor set, while a null one assigns nil.
        if (member != json.MemberEnd()) {
            lua_rawgeti(L, -1, 2);
            PushTyped(L, member->value, -1, std::string(name).append(".").append(field), depth + 1);
            lua_setfield(L, object, field.c_str());
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 2);  // the last entry read and the fields list
}

int JsonToObject(lua_State* L) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    rapidjson::Document document;
    // Iterative, as every reader of outside text: a server's answer may nest without end.
    document.Parse<rapidjson::kParseIterativeFlag>(text, length);
    // Empty text counts as a parse error too, so it raises and does not give nil.
    if (document.HasParseError()) {
        return luaL_error(L, "JSON: %s at offset %d", rapidjson::GetParseError_En(document.GetParseError()),
                          static_cast<int>(document.GetErrorOffset()));
    }
    if (lua_isnoneornil(L, 2)) {
        PushUntyped(L, document, 1);
        return 1;
    }
    luaL_checktype(L, 2, LUA_TTABLE);
    // A root that is not an array becomes a single object at depth 1. The elements of an array sit
    // one level deeper, hence the 2 below, and each of them must be a JSON object.
    if (!document.IsArray()) {
        PushJsonObject(L, document, 2, 1);
        return 1;
    }
    lua_createtable(L, static_cast<int>(document.Size()), 0);
    for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
        PushJsonObject(L, document[i], 2, 2);
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

// ---- query builder ---------------------------------------------------------

/// The table of a class: its simple name, unless the class sets __table.
std::string SimpleTableName(const std::string& className) {
    // "Game.Data.Item" gives "Item"; a name without a dot is returned whole.
    std::size_t dot = className.rfind('.');
    return dot == std::string::npos ? className : className.substr(dot + 1);
}

// One term of the WHERE clause. Column and operator become part of the SQL text, so QueryWhere
// checks both before it stores them.
struct Condition {
    std::string column;
    std::string op;
    Engine::Value value;
};

// The C++ state inside a `Query` userdata. The chained methods change it in place, so two script
// variables holding one query share its conditions. The connection pointer and the registry
// reference keep the connection and the class alive until the query is collected.
struct QueryBox {
    std::shared_ptr<SqlConnection> connection;
    int classRef = LUA_NOREF;
    std::string table;
    // Order matters: entry i is column i of the SELECT that PushRows builds and reads.
    std::vector<std::pair<std::string, std::string>> fields;  ///< declared name and type word
    std::vector<Condition> conditions;
    std::vector<std::pair<std::string, bool>> order;  ///< column, descending
    // A negative value means no limit, which is also how SQLite reads it.
    long long limit = -1;
    long long offset = 0;
};

std::string Quote(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        // A quote inside the name is doubled, as SQL requires: a"b becomes "a""b".
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

QueryBox* CheckQuery(lua_State* L) {
    return static_cast<QueryBox*>(luaL_checkudata(L, 1, kQueryMeta));
}

const std::string& DeclaredColumn(lua_State* L, QueryBox& query, int index) {
    const char* column = luaL_checkstring(L, index);
    // Names are compared exactly, letter case included.
    for (const auto& [name, type] : query.fields) {
        if (name == column) {
            return name;
        }
    }
    luaL_error(L, "query: %s is not a declared field of the class", column);
    throw std::logic_error("unreachable");
}

int QueryWhere(lua_State* L) {
    QueryBox* query = CheckQuery(L);
    std::string column = DeclaredColumn(L, *query, 2);
    std::string op = luaL_checkstring(L, 3);
    // The operator is spliced into the SQL, so it must match one of these spellings; "like" in
    // lower case is refused.
    static const char* const kOperators[] = {"=", "<>", "!=", "<", "<=", ">", ">=", "LIKE"};
    bool known = false;
    for (const char* allowed : kOperators) {
        known = known || op == allowed;
    }
    if (!known) {
        return luaL_error(L, "query: unknown comparison %s", op.c_str());
    }
    query->conditions.push_back({column, op, ReadValue(L, 4)});
    // Leaves the query itself as the result, so calls can be chained. Repeated calls add
    // conditions, which BuildSql joins with AND.
    lua_settop(L, 1);
    return 1;
}

int QueryOrderBy(lua_State* L) {
    QueryBox* query = CheckQuery(L);
    // A missing third argument counts as false and sorts ascending. Further calls add
    // lower-ranking sort keys.
    query->order.emplace_back(DeclaredColumn(L, *query, 2), lua_toboolean(L, 3) != 0);
    lua_settop(L, 1);
    return 1;
}

int QueryLimit(lua_State* L) {
    CheckQuery(L)->limit = luaL_checkinteger(L, 2);
    lua_settop(L, 1);
    return 1;
}

int QuerySkip(lua_State* L) {
    CheckQuery(L)->offset = luaL_checkinteger(L, 2);
    lua_settop(L, 1);
    return 1;
}

// Owns one prepared statement for the length of a scope.
class Statement {
public:
    Statement(lua_State* L, sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK) {
            // The message is copied first because finalizing can change the connection's error
            // text. A destructor does not run for an object whose constructor fails, so the
            // statement is released here.
            std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            luaL_error(L, "query: %s", message.c_str());
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    sqlite3_stmt* Get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

void Bind(lua_State* L, sqlite3_stmt* statement, int index, const Engine::Value& value) {
    switch (value.GetKind()) {
        case Engine::Value::Kind::None:
            // Comparing with NULL yields NULL for each operator QueryWhere allows, so such a
            // condition lets no row through.
            sqlite3_bind_null(statement, index);
            return;
        case Engine::Value::Kind::Bool:
            sqlite3_bind_int(statement, index, value.AsBool() ? 1 : 0);
            return;
        case Engine::Value::Kind::Int:
            sqlite3_bind_int64(statement, index, value.AsInt());
            return;
        case Engine::Value::Kind::Float:
            sqlite3_bind_double(statement, index, value.AsDouble());
            return;
        case Engine::Value::Kind::String:
            // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the string need not
            // live until the statement runs.
            sqlite3_bind_text(statement, index, value.AsString().c_str(), -1, SQLITE_TRANSIENT);
            return;
        default:
            luaL_error(L, "query: a %s cannot be compared with a column", value.KindName());
    }
}

std::string BuildSql(const QueryBox& query, const std::string& select) {
    std::string sql = "SELECT " + select + " FROM " + Quote(query.table);
    // Conditions on price with > and on name with = give: WHERE "price" > ? AND "name" = ?. The
    // placeholders follow the vector's order, which BindConditions relies on.
    for (std::size_t i = 0; i < query.conditions.size(); ++i) {
        sql += (i == 0 ? " WHERE " : " AND ") + Quote(query.conditions[i].column) + " " +
               query.conditions[i].op + " ?";
    }
    for (std::size_t i = 0; i < query.order.size(); ++i) {
        sql += (i == 0 ? " ORDER BY " : ", ") + Quote(query.order[i].first) +
               (query.order[i].second ? " DESC" : "");
    }
    // SQLite takes OFFSET only after LIMIT, so a skip alone still writes both: Skip(10) gives
    // LIMIT -1 OFFSET 10.
    if (query.limit >= 0 || query.offset > 0) {
        sql += " LIMIT " + std::to_string(query.limit) + " OFFSET " + std::to_string(query.offset);
    }
    return sql;
}

void BindConditions(lua_State* L, const QueryBox& query, sqlite3_stmt* statement) {
    for (std::size_t i = 0; i < query.conditions.size(); ++i) {
        // SQLite numbers parameters from 1, the vector from 0.
        Bind(L, statement, static_cast<int>(i + 1), query.conditions[i].value);
    }
}

void PushColumn(lua_State* L, sqlite3_stmt* statement, int column, const std::string& type) {
    // Tested first because SQLite's numeric readers return 0 for NULL, which would look like a
    // stored value.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        lua_pushnil(L);
    } else if (type == "int") {
        lua_pushinteger(L, sqlite3_column_int64(statement, column));
    } else if (type == "float") {
        lua_pushnumber(L, sqlite3_column_double(statement, column));
    } else if (type == "bool") {
        lua_pushboolean(L, sqlite3_column_int(statement, column) != 0);
    } else {
        // The text is fetched before its length, since fetching may convert the stored value and
        // change its size. Fields declared as "any" or as a class land here too and arrive as
        // strings.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        lua_pushlstring(L, text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
}

int PushRows(lua_State* L, QueryBox& query, long long limit) {
    std::string columns;
    for (const auto& [name, type] : query.fields) {
        columns += (columns.empty() ? "" : ", ") + Quote(name);
    }
    // Works on a copy so that the limit QueryFirst passes does not stay on the query. A negative
    // argument keeps the query's own limit.
    QueryBox limited = query;
    if (limit >= 0) {
        limited.limit = limit;
    }
    Statement statement(L, query.connection->Handle(), BuildSql(limited, columns));
    BindConditions(L, query, statement.Get());
    lua_newtable(L);
    int list = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, query.classRef);
    int cls = lua_gettop(L);
    for (lua_Integer row = 1;; ++row) {
        int step = sqlite3_step(statement.Get());
        if (step == SQLITE_DONE) {
            break;
        }
        if (step != SQLITE_ROW) {
            return luaL_error(L, "query: %s", sqlite3_errmsg(query.connection->Handle()));
        }
        // The constructor runs for each row before its columns are assigned, so a NULL column
        // replaces a constructor's default with nil.
        PushNewObject(L, cls);
        for (std::size_t i = 0; i < query.fields.size(); ++i) {
            PushColumn(L, statement.Get(), static_cast<int>(i), query.fields[i].second);
            lua_setfield(L, -2, query.fields[i].first.c_str());
        }
        lua_rawseti(L, list, row);
    }
    lua_settop(L, list);
    return 1;
}

int QueryToList(lua_State* L) {
    return PushRows(L, *CheckQuery(L), -1);
}

int QueryFirst(lua_State* L) {
    PushRows(L, *CheckQuery(L), 1);
    // Slot 1 is nil when no row matched, so the script gets nil and not an error.
    lua_rawgeti(L, -1, 1);
    return 1;
}

int QueryCount(lua_State* L) {
    QueryBox* query = CheckQuery(L);
    Statement statement(L, query->connection->Handle(), BuildSql(*query, "COUNT(*)"));
    BindConditions(L, *query, statement.Get());
    if (sqlite3_step(statement.Get()) != SQLITE_ROW) {
        return luaL_error(L, "query: %s", sqlite3_errmsg(query->connection->Handle()));
    }
    lua_pushinteger(L, sqlite3_column_int64(statement.Get(), 0));
    return 1;
}

int QueryGc(lua_State* L) {
    // Lua frees the block itself, but the strings, vectors and connection pointer in it need the
    // destructor call. luaL_unref ignores LUA_NOREF, which covers a query whose setup stopped
    // before the class was referenced.
    auto* query = static_cast<QueryBox*>(lua_touserdata(L, 1));
    luaL_unref(L, LUA_REGISTRYINDEX, query->classRef);
    query->~QueryBox();
    return 0;
}

// Query(connection, Class): the entry point of the redirected builder.
int MakeQuery(lua_State* L) {
    const Engine::Value connectionValue = ReadValue(L, 1);
    std::shared_ptr<SqlConnection> connection;
    // A value of another type throws and leaves the pointer empty, so it ends in the same type
    // error as an empty connection.
    try {
        connection = HostRecords::Unbox<SqlConnection>(connectionValue);
    } catch (const Engine::BadValueCast&) {
    }
    if (!connection) {
        return luaL_error(L, "type error: Query needs an SQL connection, not a %s", luaL_typename(L, 1));
    }
    luaL_checktype(L, 2, LUA_TTABLE);
    std::string className = ClassName(L, 2);
    auto* query = static_cast<QueryBox*>(lua_newuserdatauv(L, sizeof(QueryBox), 0));
    // Constructed before the metatable is set, so `__gc` never meets raw memory. With the
    // metatable set right after, an error raised further down still gets the box destroyed on
    // collection.
    new (query) QueryBox();
    luaL_setmetatable(L, kQueryMeta);
    query->connection = connection;
    lua_pushvalue(L, 2);
    query->classRef = luaL_ref(L, LUA_REGISTRYINDEX);
    // Found through the class chain as well, so a script subclass inherits its base's `__table`.
    lua_getfield(L, 2, "__table");
    query->table = lua_isstring(L, -1) ? lua_tostring(L, -1) : SimpleTableName(className);
    lua_pop(L, 1);
    PushFields(L, 2);
    if (!lua_istable(L, -1)) {
        return luaL_error(L, "query: %s declares no fields", className.c_str());
    }
    for (lua_Integer i = 1; lua_rawgeti(L, -1, i) == LUA_TTABLE; ++i) {
        lua_rawgeti(L, -1, 1);
        lua_rawgeti(L, -2, 2);
        // A type that is not a word, such as {"int"} for a list, is recorded as "any".
        query->fields.emplace_back(luaL_checkstring(L, -2),
                                   lua_isstring(L, -1) ? lua_tostring(L, -1) : "any");
        lua_pop(L, 3);
    }
    lua_pop(L, 2);
    return 1;
}

}  // namespace

void RegisterJsonMapper(LuaDomain& domain) {
    lua_State* L = domain.State();
    lua_newtable(L);
    lua_pushcfunction(L, Safe<JsonToObject>);
    lua_setfield(L, -2, "ToObject");
    // An existing global is found before the prelude's fallback, which looks up unknown names as
    // host types.
    lua_setglobal(L, "Json");
}

void RegisterQueryBuilder(LuaDomain& domain) {
    lua_State* L = domain.State();
    luaL_newmetatable(L, kQueryMeta);
    lua_newtable(L);
    const luaL_Reg methods[] = {{"Where", Safe<QueryWhere>},   {"OrderBy", Safe<QueryOrderBy>},
                                {"Limit", Safe<QueryLimit>},   {"Skip", Safe<QuerySkip>},
                                {"ToList", Safe<QueryToList>}, {"First", Safe<QueryFirst>},
                                {"Count", Safe<QueryCount>},   {nullptr, nullptr}};
    luaL_setfuncs(L, methods, 0);
    // With the methods in a table under `__index`, `query:Where(...)` finds them on the userdata.
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, QueryGc);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
    lua_pushcfunction(L, Safe<MakeQuery>);
    lua_setglobal(L, "Query");
}

}  // namespace Script::ScriptRedirections
