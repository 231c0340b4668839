/*
 * Gives scripts small vector and rotation values with operators, named fields and geometry
 * helpers. Every value is a userdata holding a kind tag and four floats, and one metatable serves
 * all kinds, so each operator looks at the tag to decide what is allowed. OpenVectors registers
 * that metatable first, then makes one global table per type, whose call and index closures carry
 * the kind as an upvalue. Arithmetic and helpers push a new value and leave their operands alone;
 * only a field assignment changes a vector in place.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/Math.h"
#include "script/lua/LuaStack.h"

namespace Script::Lua {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Raises a Lua error instead of returning null, so callers use the result unchecked. That error
// may jump past C++ destructors, so keep locals in these functions trivially destructible.
VectorBox* CheckVector(lua_State* L, int index) {
    return static_cast<VectorBox*>(luaL_checkudata(L, index, kVectorMeta));
}
// Returns null for anything that is not a vector, for callers that accept a number or nothing in
// the same place.
VectorBox* ToVector(lua_State* L, int index) {
    return static_cast<VectorBox*>(luaL_testudata(L, index, kVectorMeta));
}

// The metatable is what CheckVector and ToVector recognise a vector by; a box without it would be
// refused. It has no user values, since floats hold nothing for the collector to trace.
void Push(lua_State* L, VectorKind kind, float x, float y, float z = 0, float w = 0) {
    auto* box = static_cast<VectorBox*>(lua_newuserdatauv(L, sizeof(VectorBox), 0));
    *box = {kind, {x, y, z, w}};
    luaL_setmetatable(L, kVectorMeta);
}

// The enum value equals the component count except for Quaternion, whose 5 only keeps it distinct
// from Vector4.
int Size(VectorKind kind) {
    return kind == VectorKind::Quaternion ? 4 : static_cast<int>(kind);
}

Vector3 AsVector3(const VectorBox& box) {
    return {box.v[0], box.v[1], box.v[2]};
}
// The constructor takes w first while the box stores it last: a box of (0, 0, 0, 1) becomes
// Quaternion(1, 0, 0, 0), the identity.
Quaternion AsQuaternion(const VectorBox& box) {
    return Quaternion(box.v[3], box.v[0], box.v[1], box.v[2]);
}
void PushVector3(lua_State* L, Vector3 v) {
    Push(L, VectorKind::Vector3, v.x, v.y, v.z);
}
void PushQuaternion(lua_State* L, Quaternion q) {
    Push(L, VectorKind::Quaternion, q.x, q.y, q.z, q.w);
}

// Maps a one-letter field to its slot, with r g b a as other names for x y z w on any kind. Longer
// or empty keys give -1; testing key[0] first keeps the read of key[1] inside the string. The slot
// may lie beyond the kind's size, so callers compare it with Size.
int Component(const char* key) {
    if (key[0] != '\0' && key[1] == '\0') {
        switch (key[0]) {
            case 'x':
            case 'r':
                return 0;
            case 'y':
            case 'g':
                return 1;
            case 'z':
            case 'b':
                return 2;
            case 'w':
            case 'a':
                return 3;
            default:
                break;
        }
    }
    return -1;
}

// Sums only the components the kind has: a Vector2 of (3, 4) gives sqrt(9 + 16) = 5.
float Length(const VectorBox& box) {
    float sum = 0;
    for (int i = 0; i < Size(box.kind); ++i) {
        sum += box.v[i] * box.v[i];
    }
    return std::sqrt(sum);
}

int VectorIndex(lua_State* L) {
    VectorBox* box = CheckVector(L, 1);
    const char* key = luaL_checkstring(L, 2);
    int i = Component(key);
    // A letter the kind lacks, such as z on a Vector2, falls through the names below and reads as
    // nil, whereas assigning to it raises an error.
    if (i >= 0 && i < Size(box->kind)) {
        lua_pushnumber(L, box->v[i]);
        return 1;
    }
    if (std::strcmp(key, "magnitude") == 0) {
        lua_pushnumber(L, Length(*box));
        return 1;
    }
    if (std::strcmp(key, "sqrMagnitude") == 0) {
        lua_pushnumber(L, Length(*box) * Length(*box));
        return 1;
    }
    if (std::strcmp(key, "normalized") == 0) {
        float length = Length(*box);
        VectorBox copy = *box;
        for (float& c : copy.v) {
            // A length at or below the epsilon yields zeros rather than a division by almost
            // nothing. Otherwise (3, 4) becomes (0.6, 0.8).
            c = length > Engine::Math::kEpsilon ? c / length : 0.0f;
        }
        Push(L, copy.kind, copy.v[0], copy.v[1], copy.v[2], copy.v[3]);
        return 1;
    }
    if (std::strcmp(key, "eulerAngles") == 0 && box->kind == VectorKind::Quaternion) {
        PushVector3(L, Engine::Math::EulerAngles(AsQuaternion(*box)));
        return 1;
    }
    lua_pushnil(L);
    return 1;
}

int VectorNewIndex(lua_State* L) {
    VectorBox* box = CheckVector(L, 1);
    int i = Component(luaL_checkstring(L, 2));
    if (i < 0 || i >= Size(box->kind)) {
        return luaL_error(L, "a vector has no field %s", lua_tostring(L, 2));
    }
    // Writes into the shared userdata, so every script variable that refers to this vector sees
    // the change.
    box->v[i] = static_cast<float>(luaL_checknumber(L, 3));
    return 0;
}

// Adds b times sign, so one body serves both operators: with -1, (1, 2) and (3, 5) give (-2, -3).
// Both operands must be vectors of one kind, and quaternions are refused.
int Combine(lua_State* L, float sign) {
    VectorBox* a = CheckVector(L, 1);
    VectorBox* b = CheckVector(L, 2);
    if (a->kind != b->kind || a->kind == VectorKind::Quaternion) {
        return luaL_error(L, "vectors of different kinds cannot be added");
    }
    Push(L, a->kind, a->v[0] + sign * b->v[0], a->v[1] + sign * b->v[1], a->v[2] + sign * b->v[2],
         a->v[3] + sign * b->v[3]);
    return 1;
}
int VectorAdd(lua_State* L) {
    return Combine(L, 1);
}
int VectorSub(lua_State* L) {
    return Combine(L, -1);
}

int Scale(lua_State* L, const VectorBox& v, float factor) {
    Push(L, v.kind, v.v[0] * factor, v.v[1] * factor, v.v[2] * factor, v.v[3] * factor);
    return 1;
}

// Lua calls this when either operand is a vector, so both sides are tested and v * 2 and 2 * v
// both scale. Order matters for rotations: quaternion * Vector3 rotates the vector, but the
// reverse reaches the error at the end, as does a product of two Vector3.
int VectorMul(lua_State* L) {
    VectorBox* a = ToVector(L, 1);
    VectorBox* b = ToVector(L, 2);
    if (a && b && a->kind == VectorKind::Quaternion && b->kind == VectorKind::Quaternion) {
        PushQuaternion(L, AsQuaternion(*a) * AsQuaternion(*b));
        return 1;
    }
    if (a && b && a->kind == VectorKind::Quaternion && b->kind == VectorKind::Vector3) {
        PushVector3(L, AsQuaternion(*a) * AsVector3(*b));
        return 1;
    }
    if (a && !b) {
        return Scale(L, *a, static_cast<float>(luaL_checknumber(L, 2)));
    }
    if (b && !a) {
        return Scale(L, *b, static_cast<float>(luaL_checknumber(L, 1)));
    }
    return luaL_error(L, "these vectors cannot be multiplied");
}

// Multiplies by the reciprocal: (2, 4) / 2 scales by 0.5 to (1, 2). Dividing by 0 raises no Lua
// error but gives infinities or NaN. The vector must be on the left.
int VectorDiv(lua_State* L) {
    return Scale(L, *CheckVector(L, 1), 1.0f / static_cast<float>(luaL_checknumber(L, 2)));
}

int VectorUnm(lua_State* L) {
    return Scale(L, *CheckVector(L, 1), -1.0f);
}

// Compares floats exactly, with no tolerance, so results of arithmetic may differ in the last bit.
// Lua does not call this for a value compared with itself.
int VectorEq(lua_State* L) {
    VectorBox* a = CheckVector(L, 1);
    VectorBox* b = CheckVector(L, 2);
    lua_pushboolean(L, a->kind == b->kind && std::equal(std::begin(a->v), std::end(a->v), std::begin(b->v)));
    return 1;
}

// Lua's own %f writes a number as Lua would, not with six fixed decimals: Vector2(1, 0.5) reads
// "(1.0, 0.5)".
int VectorToString(lua_State* L) {
    VectorBox* v = CheckVector(L, 1);
    switch (Size(v->kind)) {
        case 2:
            lua_pushfstring(L, "(%f, %f)", static_cast<double>(v->v[0]), static_cast<double>(v->v[1]));
            break;
        case 3:
            lua_pushfstring(L, "(%f, %f, %f)", static_cast<double>(v->v[0]), static_cast<double>(v->v[1]),
                            static_cast<double>(v->v[2]));
            break;
        default:
            lua_pushfstring(L, "(%f, %f, %f, %f)", static_cast<double>(v->v[0]), static_cast<double>(v->v[1]),
                            static_cast<double>(v->v[2]), static_cast<double>(v->v[3]));
            break;
    }
    return 1;
}

// A missing or nil argument takes the fallback; any other value that is not convertible to a
// number raises a Lua error.
float Number(lua_State* L, int index, float fallback = 0) {
    return static_cast<float>(luaL_optnumber(L, index, fallback));
}

// Constructors: the kind is upvalue 1. Called as Vector3(x, y, z).
int MakeVector(lua_State* L) {
    // Arguments start at 2 because __call passes the called table first. An omitted w is 1 for the
    // four-component kinds, so Quaternion() is the identity and Color(1, 0, 0) gets a = 1.
    auto kind = static_cast<VectorKind>(lua_tointeger(L, lua_upvalueindex(1)));
    float w = kind == VectorKind::Quaternion ? 1.0f : (kind == VectorKind::Vector4 ? 1.0f : 0.0f);
    Push(L, kind, Number(L, 2), Number(L, 3), Number(L, 4), Number(L, 5, w));
    return 1;
}

int Dot(lua_State* L) {
    VectorBox* a = CheckVector(L, 1);
    VectorBox* b = CheckVector(L, 2);
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        sum += a->v[i] * b->v[i];
    }
    lua_pushnumber(L, sum);
    return 1;
}

// Works on x, y and z and always returns a Vector3: crossing Vector2(1, 0) with Vector2(0, 1)
// gives (0, 0, 1).
int Cross(lua_State* L) {
    PushVector3(L, glm::cross(AsVector3(*CheckVector(L, 1)), AsVector3(*CheckVector(L, 2))));
    return 1;
}

int Distance(lua_State* L) {
    lua_pushnumber(L, glm::length(AsVector3(*CheckVector(L, 1)) - AsVector3(*CheckVector(L, 2))));
    return 1;
}

int Lerp(lua_State* L) {
    VectorBox* a = CheckVector(L, 1);
    VectorBox* b = CheckVector(L, 2);
    // Clamping keeps the result between the ends: from 2 to 6, t = 0.25 gives 3, and t = 1.5 acts
    // as 1.
    float t = Engine::Math::Clamp01(static_cast<float>(luaL_checknumber(L, 3)));
    Push(L, a->kind, a->v[0] + (b->v[0] - a->v[0]) * t, a->v[1] + (b->v[1] - a->v[1]) * t,
         a->v[2] + (b->v[2] - a->v[2]) * t, a->v[3] + (b->v[3] - a->v[3]) * t);
    return 1;
}

// Accepts one vector or up to three numbers, in degrees. Numbers start at index 1 here, since this
// is a plain function and receives no table before them.
int Euler(lua_State* L) {
    Vector3 degrees =
        ToVector(L, 1) ? AsVector3(*ToVector(L, 1)) : Vector3(Number(L, 1), Number(L, 2), Number(L, 3));
    PushQuaternion(L, Engine::Math::Euler(degrees));
    return 1;
}

int AngleAxis(lua_State* L) {
    PushQuaternion(L, Engine::Math::AngleAxis(Number(L, 1), AsVector3(*CheckVector(L, 2))));
    return 1;
}

int LookRotation(lua_State* L) {
    // Anything but a vector as second argument, nil included, selects the default up direction.
    Vector3 up = ToVector(L, 2) ? AsVector3(*ToVector(L, 2)) : Engine::Math::kUp;
    PushQuaternion(L, Engine::Math::LookRotation(AsVector3(*CheckVector(L, 1)), up));
    return 1;
}

int Slerp(lua_State* L) {
    PushQuaternion(L, Engine::Math::Slerp(AsQuaternion(*CheckVector(L, 1)), AsQuaternion(*CheckVector(L, 2)),
                                          Number(L, 3)));
    return 1;
}

int Inverse(lua_State* L) {
    PushQuaternion(L, glm::inverse(AsQuaternion(*CheckVector(L, 1))));
    return 1;
}

// Named constants are made fresh on each read, since vectors are mutable.
int Constant(lua_State* L) {
    // Runs as __index of the type's table, so only for keys the table itself lacks; Dot and the
    // other statics are found before it.
    auto kind = static_cast<VectorKind>(lua_tointeger(L, lua_upvalueindex(1)));
    const char* key = luaL_checkstring(L, 2);
    struct Named {
        const char* name;
        float v[4];
    };
    static const Named named[] = {
        {"zero", {0, 0, 0, 0}},    {"one", {1, 1, 1, 1}},   {"up", {0, 1, 0, 0}},
        {"down", {0, -1, 0, 0}},   {"right", {1, 0, 0, 0}}, {"left", {-1, 0, 0, 0}},
        {"forward", {0, 0, 1, 0}}, {"back", {0, 0, -1, 0}}, {"identity", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},   {"black", {0, 0, 0, 1}}, {"clear", {0, 0, 0, 0}}};
    for (const Named& n : named) {
        if (std::strcmp(n.name, key) == 0) {
            // A Vector2 has no z, so its forward and back come out as (0, 0).
            Push(L, kind, n.v[0], n.v[1], kind == VectorKind::Vector2 ? 0 : n.v[2], n.v[3]);
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

// Each closure gets its own copy of the kind, which is how MakeVector and Constant serve every
// type. Setting the metatable and then the global pops what was pushed, leaving the stack at its
// old height.
void OpenKind(lua_State* L, const char* name, VectorKind kind, const luaL_Reg* statics) {
    lua_newtable(L);
    if (statics) {
        luaL_setfuncs(L, statics, 0);
    }
    lua_newtable(L);
    lua_pushinteger(L, static_cast<int>(kind));
    lua_pushcclosure(L, MakeVector, 1);
    lua_setfield(L, -2, "__call");
    lua_pushinteger(L, static_cast<int>(kind));
    lua_pushcclosure(L, Constant, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, name);
}

}  // namespace

void OpenVectors(lua_State* L) {
    luaL_newmetatable(L, kVectorMeta);
    const luaL_Reg meta[] = {{"__index", VectorIndex},       {"__newindex", VectorNewIndex},
                             {"__add", VectorAdd},           {"__sub", VectorSub},
                             {"__mul", VectorMul},           {"__div", VectorDiv},
                             {"__unm", VectorUnm},           {"__eq", VectorEq},
                             {"__tostring", VectorToString}, {nullptr, nullptr}};
    luaL_setfuncs(L, meta, 0);
    // The registry keeps the metatable under its name, so popping it here does not lose it.
    lua_pop(L, 1);
    const luaL_Reg vectorStatics[] = {
        {"Dot", Dot}, {"Cross", Cross}, {"Distance", Distance}, {"Lerp", Lerp}, {nullptr, nullptr}};
    const luaL_Reg rotationStatics[] = {
        {"Euler", Euler},  {"AngleAxis", AngleAxis}, {"LookRotation", LookRotation},
        {"Slerp", Slerp},  {"Inverse", Inverse},     {"Dot", Dot},
        {nullptr, nullptr}};
    OpenKind(L, "Vector2", VectorKind::Vector2, vectorStatics);
    OpenKind(L, "Vector3", VectorKind::Vector3, vectorStatics);
    OpenKind(L, "Vector4", VectorKind::Vector4, vectorStatics);
    // Color shares Vector4's kind, so the two can be added and compared with each other.
    OpenKind(L, "Color", VectorKind::Vector4, vectorStatics);
    OpenKind(L, "Quaternion", VectorKind::Quaternion, rotationStatics);
}

}  // namespace Script::Lua
