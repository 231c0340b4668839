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

void PushValue(lua_State* L, const Engine::Value& value);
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
