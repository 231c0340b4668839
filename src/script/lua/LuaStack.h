#pragma once

// Internal to the script host: moving values between the Lua stack and the
// host. Only the script host's own sources include this header.

#include <exception>
#include <string>

#include <lua.hpp>

#include "engine/base/Value.h"
#include "engine/reflect/Type.h"
#include "script/lua/LuaDomain.h"

namespace Script::Lua {

inline constexpr const char* kHostMeta = "folio.host";
inline constexpr const char* kTypeMeta = "folio.type";
inline constexpr const char* kVectorMeta = "folio.vector";
/// Registry field of the prelude's helper table.
inline constexpr const char* kFolio = "folio.prelude";

/// The host object or record behind a userdata of kHostMeta.
struct HostBox {
    Engine::Value value;
};

/// A described host type as scripts see it (a global such as `Node`).
struct TypeBox {
    const Engine::TypeInfo* type;
};

enum class VectorKind : int { Vector2 = 2, Vector3 = 3, Vector4 = 4, Quaternion = 5 };
struct VectorBox {
    VectorKind kind;
    float v[4];  ///< x y z w
};

LuaDomain& DomainOf(lua_State* L);

/// Values nested deeper than this do not cross between scripts and the host. No
/// real data comes near it, and every level costs Lua stack and C stack alike.
inline constexpr int kMaxNesting = 200;

/// Entered once per level of a value being moved between scripts and the host:
/// refuses nesting past kMaxNesting and makes room on the Lua stack for `slots`
/// more values. Throws ScriptError, which a bound function passes on to its
/// script as a Lua error.
void EnterLevel(lua_State* L, int depth, int slots);

/// Puts the stack back to its height at construction unless Keep is called, so
/// that a read or push that fails part way leaves nothing behind.
class StackMark {
public:
    explicit StackMark(lua_State* L) : m_state(L), m_top(lua_gettop(L)) {}
    ~StackMark() {
        if (m_state) {
            lua_settop(m_state, m_top);
        }
    }
    StackMark(const StackMark&) = delete;
    StackMark& operator=(const StackMark&) = delete;
    void Keep() { m_state = nullptr; }

private:
    lua_State* m_state;
    int m_top;
};

/// Pushes a host value; a list becomes a table. Throws ScriptError, leaving the
/// stack as it was, for a list nested past kMaxNesting.
void PushValue(lua_State* L, const Engine::Value& value);
/// Reads the script value at `index`: a plain sequence becomes a list, other
/// tables and functions pass as handles. Throws ScriptError, leaving the stack as
/// it was, for a sequence nested past kMaxNesting or one that holds itself.
Engine::Value ReadValue(lua_State* L, int index);
void PushType(lua_State* L, const Engine::TypeInfo& type);
void PushRef(lua_State* L, const ScriptRef& ref);
/// A handle on the value at `index`.
ScriptObject MakeRef(lua_State* L, int index, bool strong);

/// The address of the described part of a host value and its description;
/// raises a Lua error for a destroyed scene object.
struct HostTarget {
    void* address = nullptr;
    const Engine::TypeInfo* type = nullptr;
};
HostTarget ResolveHost(lua_State* L, const Engine::Value& value);

/// Calls the function below `nargs` arguments on the stack in protected
/// mode; throws ScriptError with the message and a traceback on failure.
void CallProtected(lua_State* L, int nargs, int nresults);
/// As CallProtected, with the traceback handler already pushed at `handler`
/// below the function; the handler is removed.
void CallWithTraceback(lua_State* L, int handler, int nargs, int nresults);

/// Turns C++ exceptions leaving a C function into Lua errors.
template <int (*F)(lua_State*)>
int Safe(lua_State* L) {
    const char* failure = nullptr;
    std::string message;
    try {
        return F(L);
    } catch (const std::exception& e) {
        message = e.what();
        failure = message.c_str();
    }
    return luaL_error(L, "%s", failure);
}

void OpenVectors(lua_State* L);
void OpenHostBindings(lua_State* L);
/// The prelude's Lua source.
extern const char* const kPrelude;

}  // namespace Script::Lua
