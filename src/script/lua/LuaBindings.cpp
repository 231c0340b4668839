/*
 * Exposes described host types and values to Lua, and converts values both ways between the two.
 * Host values travel as userdata whose metamethods find fields and operations through TypeInfo,
 * while type names are looked up on demand through nested namespace tables. Script classes that
 * derive from a host type get a host half, linked to the script object by its "__host" field and
 * by the "instances" table, so either side can be turned back into the other. OpenHostBindings has
 * to run first, since the other functions rely on the metatables and registry tables it makes.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "script/adaptors/CrossBindingAdaptor.h"
#include "script/bases/HostRecord.h"
#include "script/lua/LuaStack.h"

namespace Script::Lua {
namespace {

using Engine::TypeInfo;
using Engine::Value;

/// Registry field of the weak table of scene objects' userdata, by handle.
constexpr const char* kSceneObjects = "folio.objects";

// Lua owns the memory and the HostBox is built in place inside it. The metatable is set last, so
// that its __gc, which runs the destructor, only meets a box that has been built.
void NewHost(lua_State* L, Value value) {
    void* memory = lua_newuserdatauv(L, sizeof(HostBox), 0);
    new (memory) HostBox{std::move(value)};
    luaL_setmetatable(L, kHostMeta);
}

/// Pushes the userdata of a host value. A scene object has one userdata for
/// as long as scripts hold it, so that it can key a table.
void PushHost(lua_State* L, Value value) {
    Engine::Object* object = value.GetKind() == Value::Kind::Object ? value.AsObject() : nullptr;
    if (!object) {
        NewHost(L, std::move(value));
        return;
    }
    Engine::Handle handle = object->GetHandle();
    // Packs the handle into one integer key, generation in the high 32 bits and index in the low:
    // generation 3, index 5 gives 3 * 4294967296 + 5 = 12884901893. Handles that share an index
    // but differ in generation therefore get separate userdata.
    auto key = static_cast<lua_Integer>((static_cast<std::uint64_t>(handle.generation) << 32) | handle.index);
    lua_getfield(L, LUA_REGISTRYINDEX, kSceneObjects);
    // The table's values are weak, so a userdata that scripts have let go reads as nil here and is
    // made anew below.
    if (lua_rawgeti(L, -1, key) == LUA_TUSERDATA) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    NewHost(L, std::move(value));
    // lua_rawseti pops what it stores, so a copy goes into the table and the original stays as the
    // result.
    lua_pushvalue(L, -1);
    lua_rawseti(L, -3, key);
    lua_remove(L, -2);
}

HostBox* ToHost(lua_State* L, int index) {
    return static_cast<HostBox*>(luaL_testudata(L, index, kHostMeta));
}

TypeBox* ToType(lua_State* L, int index) {
    return static_cast<TypeBox*>(luaL_testudata(L, index, kTypeMeta));
}

/// The host value at `index`: a host userdata, or a script object's host half.
const Value* HostValueAt(lua_State* L, int index) {
    // The pointer handed back points into the userdata, so it holds only as long as that userdata
    // is reachable; callers that run other code copy the value first.
    if (HostBox* box = ToHost(L, index)) {
        return &box->value;
    }
    if (lua_istable(L, index)) {
        lua_pushliteral(L, "__host");
        // Raw, so that a "__host" inherited through a metatable is not taken for this table's own
        // half. The key just pushed moves a negative index down by one: -1 has become -2.
        lua_rawget(L, index < 0 ? index - 1 : index);
        HostBox* box = ToHost(L, -1);
        lua_pop(L, 1);  // the table keeps the half alive
        return box ? &box->value : nullptr;
    }
    return nullptr;
}

std::string Describe(const HostTarget& target) {
    return target.type ? target.type->name : std::string("host object");
}

/// Finds a described operation by name, arity and kind along the bases.
const Engine::MethodInfo* FindOperation(const TypeInfo* type, std::string_view name, int arity,
                                        bool isStatic) {
    // Starts at the type itself and then climbs, so an operation of a derived type hides one of
    // its base that takes the same count. Within one type the first fit in the list wins, even if
    // it is a kAnyArity entry ahead of an exact one. A null type finds nothing.
    for (; type; type = type->base) {
        for (const Engine::MethodInfo& method : type->methods) {
            bool takes = method.arity == arity || method.arity == Engine::kAnyArity;
            if (method.name == name && takes && method.isStatic == isStatic) {
                return &method;
            }
        }
    }
    return nullptr;
}

// Looks at the name alone; the argument count is not known until the call, where CallOperation
// settles it.
bool HasOperation(const TypeInfo* type, std::string_view name) {
    return type && type->FindMethod(name) != nullptr;
}

std::vector<Value> ReadArgs(lua_State* L, int first, int last) {
    std::vector<Value> args;
    for (int i = first; i <= last; ++i) {
        args.push_back(ReadValue(L, i));
    }
    return args;
}

int PushResult(lua_State* L, const Value& result) {
    PushValue(L, result);
    return 1;
}

// An operation called through a type (`Type.Op(...)`) or an object (`obj:Op(...)`).
// Upvalue 1: the type (light userdata) or nil; upvalue 2: the operation's name.
int CallOperation(lua_State* L) {
    // Tries up to three readings of the call. Type.Op(a) first looks for a static taking 1.
    // Failing that, or without a type, the first argument is the object: obj:Op(a) has a count of
    // 2 and looks for an instance operation taking 1, then for a static taking 2. The order
    // matters where one name has both forms.
    auto* viaType = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
    std::string name = lua_tostring(L, lua_upvalueindex(2));
    int count = lua_gettop(L);
    if (viaType) {
        if (const Engine::MethodInfo* method = FindOperation(viaType, name, count, true)) {
            std::vector<Value> args = ReadArgs(L, 1, count);
            return PushResult(L, method->invoke(nullptr, args));
        }
    }
    const Value* self = count >= 1 ? HostValueAt(L, 1) : nullptr;
    if (!self) {
        return luaL_error(L, "%s: no static operation taking %d arguments, and no object to call it on",
                          name.c_str(), count);
    }
    // Raises a Lua error if the scene object has been destroyed, so no operation runs on a dead
    // address.
    HostTarget target = ResolveHost(L, *self);
    Value keep = *self;  // holds a record alive while it runs
    if (const Engine::MethodInfo* method = FindOperation(target.type, name, count - 1, false)) {
        std::vector<Value> args = ReadArgs(L, 2, count);
        return PushResult(L, method->invoke(target.address, args));
    }
    if (const Engine::MethodInfo* method = FindOperation(target.type, name, count, true)) {
        std::vector<Value> args = ReadArgs(L, 1, count);  // a static helper taking the object first
        return PushResult(L, method->invoke(nullptr, args));
    }
    return luaL_error(L, "%s has no operation %s taking %d arguments", Describe(target).c_str(), name.c_str(),
                      count - 1);
}

void PushOperation(lua_State* L, const TypeInfo* viaType, const char* name) {
    // A null type is stored as a null light userdata, which lua_touserdata reads back as null, so
    // CallOperation goes straight to the object. The const_cast only satisfies Lua's void*; the
    // pointer is read back as const.
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(viaType));
    lua_pushstring(L, name);
    lua_pushcclosure(L, Safe<CallOperation>, 2);
}

Engine::Node* NodeAt(lua_State* L, int index) {
    const Value* value = HostValueAt(L, index);
    // A destroyed object gives a null pointer and dynamic_cast passes null on, so dead nodes and
    // objects that are not nodes end in the same error. luaL_error does not return, so callers get
    // a usable node.
    auto* node = value ? dynamic_cast<Engine::Node*>(value->AsObject()) : nullptr;
    if (!node) {
        luaL_error(L, "a live node is needed");
    }
    return node;
}

const TypeInfo* ComponentTypeAt(lua_State* L, int index) {
    if (TypeBox* type = ToType(L, index)) {
        return type->type;
    }
    // lua_type is used instead of lua_isstring because the latter also accepts numbers. A name
    // that is not found gives null, and the caller then tries the argument as a script class.
    if (lua_type(L, index) == LUA_TSTRING) {
        return Engine::Types::Find(lua_tostring(L, index));
    }
    return nullptr;
}

bool IsScriptClass(lua_State* L, int index) {
    if (!lua_istable(L, index)) {
        return false;
    }
    // The push comes before the raw read, so `index` has to be a positive stack index; the callers
    // pass 2. A class name reached only through a metatable does not count.
    lua_pushliteral(L, "__classname");
    bool isClass = lua_rawget(L, index) == LUA_TSTRING;
    lua_pop(L, 1);
    return isClass;
}

// Node:AddComponent(typeOrClass) and Node:GetComponent(typeOrClass) also
// take script classes derived from component bases.
int AddComponent(lua_State* L) {
    Engine::Node* node = NodeAt(L, 1);
    if (const TypeInfo* type = ComponentTypeAt(L, 2)) {
        Engine::Component* component = node->AddComponent(*type);
        return PushResult(L, Value(static_cast<Engine::Object*>(component)));
    }
    if (!IsScriptClass(L, 2)) {
        return luaL_error(L, "AddComponent: a component type or a script class is needed");
    }
    // Not a raw read, unlike "__classname": a class further down the chain can inherit the host
    // base of its parent.
    lua_getfield(L, 2, "__hostbase");
    std::string base = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    LuaDomain& domain = DomainOf(L);
    const CrossBindingAdaptor* adaptor = domain.FindAdaptor(base);
    if (!adaptor) {
        return luaL_error(L, "AddComponent: the class has no adapted component base");
    }
    // The half joins the node before its script object exists. "wrap" then makes that object from
    // the class and the half, and Bind ties the half to it. Until Bind has run, the half has no
    // script instance to offer.
    Engine::Component* half = adaptor->AddHalf(*node);
    auto* scriptHalf = dynamic_cast<ScriptHalf*>(half);
    lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
    lua_getfield(L, -1, "wrap");
    lua_pushvalue(L, 2);
    PushHost(L, Value(static_cast<Engine::Object*>(half)));
    CallProtected(L, 2, 1);
    scriptHalf->Bind(domain.shared_from_this(), MakeRef(L, -1, true));
    // The script object is on top of the stack and is the single result; Lua drops the helper
    // table left beneath it.
    return 1;
}

int GetComponent(lua_State* L) {
    Engine::Node* node = NodeAt(L, 1);
    if (const TypeInfo* type = ComponentTypeAt(L, 2)) {
        return PushResult(L, Value(static_cast<Engine::Object*>(node->GetComponent(*type))));
    }
    if (!IsScriptClass(L, 2)) {
        return luaL_error(L, "GetComponent: a component type or a script class is needed");
    }
    LuaDomain& domain = DomainOf(L);
    for (const auto& component : node->Components()) {
        auto* half = dynamic_cast<ScriptHalf*>(component.get());
        // Passes over components that are not script halves, those being destroyed and those of
        // another domain, whose references belong to a different Lua state.
        ScriptObject instance = half && !component->IsDestroying() && half->Domain().get() == &domain
                                    ? half->Instance()
                                    : nullptr;
        if (!instance) {
            continue;
        }
        lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
        lua_getfield(L, -1, "isa");
        PushRef(L, *instance);
        lua_pushvalue(L, 2);
        CallProtected(L, 2, 1);
        bool match = lua_toboolean(L, -1);
        // Removes the result of "isa" and the helper table, so that the stack is level again
        // before the next component.
        lua_pop(L, 2);
        if (match) {
            // The first match in component order wins, and an instance of a derived class is left
            // to "isa" to judge.
            PushRef(L, *instance);
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

int HostIndex(lua_State* L) {
    HostBox* box = ToHost(L, 1);
    const char* key = luaL_checkstring(L, 2);
    HostTarget target = ResolveHost(L, box->value);
    // Fields come first, then the two node functions, then described operations, so a field hides
    // an operation of the same name. AddComponent and GetComponent here take the place of any
    // described operations with those names, since these versions also accept script classes.
    if (const Engine::FieldInfo* field = target.type ? target.type->FindField(key) : nullptr) {
        return PushResult(L, field->get(target.address));
    }
    if (dynamic_cast<Engine::Node*>(box->value.GetKind() == Value::Kind::Object ? box->value.AsObject()
                                                                                : nullptr)) {
        if (std::strcmp(key, "AddComponent") == 0) {
            lua_pushcfunction(L, Safe<AddComponent>);
            return 1;
        }
        if (std::strcmp(key, "GetComponent") == 0) {
            lua_pushcfunction(L, Safe<GetComponent>);
            return 1;
        }
    }
    if (HasOperation(target.type, key)) {
        // No type is passed, so CallOperation works from the object given in the call and not from
        // the one indexed here.
        PushOperation(L, nullptr, key);
        return 1;
    }
    // An unknown name reads as nil, so scripts can probe for a member; writing to one is an error
    // in HostNewIndex.
    lua_pushnil(L);
    return 1;
}

int HostNewIndex(lua_State* L) {
    HostBox* box = ToHost(L, 1);
    const char* key = luaL_checkstring(L, 2);
    HostTarget target = ResolveHost(L, box->value);
    const Engine::FieldInfo* field = target.type ? target.type->FindField(key) : nullptr;
    // Covers a type without a description, an unknown field and a field that has no setter.
    if (!field || !field->set) {
        return luaL_error(L, "%s has no writable field %s", Describe(target).c_str(), key);
    }
    // target.address may point into what the value owns, so this copy holds it through the
    // conversion and the setter.
    Value keep = box->value;
    field->set(target.address, ReadValue(L, 3));
    return 0;
}

// Values other than scene objects get a new userdata on each push, so equality has to compare the
// values inside. HostValueAt also accepts tables, so two script objects can be compared by their
// halves. Table keys do not go through __eq: two userdata of equal records remain separate keys.
int HostEq(lua_State* L) {
    const Value* a = HostValueAt(L, 1);
    const Value* b = HostValueAt(L, 2);
    lua_pushboolean(L, a && b && *a == *b);
    return 1;
}

int HostToString(lua_State* L) {
    const Value& value = ToHost(L, 1)->value;
    // A record prints its own text. A live scene object prints its type and name, such as Node
    // 'Door', and a destroyed one prints null instead of raising an error, so logging a stale
    // reference still works.
    if (const Engine::Boxed* boxed = value.GetBoxed()) {
        if (HostRecord* record = HostRecords::Find(*boxed)) {
            lua_pushstring(L, record->ToString().c_str());
            return 1;
        }
    }
    if (value.GetKind() == Value::Kind::Object) {
        Engine::Object* object = value.AsObject();
        if (!object) {
            lua_pushstring(L, "null");
            return 1;
        }
        const TypeInfo* type = Engine::Types::Of(*object);
        lua_pushfstring(L, "%s '%s'", type ? type->name.c_str() : "Object", object->Name().c_str());
        return 1;
    }
    lua_pushstring(L, value.ToString().c_str());
    return 1;
}

int HostGc(lua_State* L) {
    // Runs only the destructor, which releases the value's hold on a record; Lua frees the memory
    // itself.
    ToHost(L, 1)->~HostBox();
    return 0;
}

// Declared early because type lookup and namespace lookup refer to each other.
bool PushTypeOrNamespace(lua_State* L, const std::string& name);

int TypeIndex(lua_State* L) {
    TypeBox* box = ToType(L, 1);
    const char* key = luaL_checkstring(L, 2);
    // An operation hides a nested type of the same name.
    if (HasOperation(box->type, key)) {
        PushOperation(L, box->type, key);
        return 1;
    }
    // A type nested in this one (RqTimer.Handle).
    if (!PushTypeOrNamespace(L, box->type->name + "." + key)) {
        // PushTypeOrNamespace pushes nothing when it returns false, so nil fills the one result
        // slot.
        lua_pushnil(L);
    }
    return 1;
}

// Type(...): a new record or object; with arguments through a static "new".
int TypeCall(lua_State* L) {
    TypeBox* box = ToType(L, 1);
    // __call passes the type itself as the first argument. Type(3, 4) has three values on the
    // stack, so count is 2 and the arguments are read from slots 2 and 3.
    int count = lua_gettop(L) - 1;
    // Without arguments createRecord is preferred; a type that lacks it can still offer a static
    // "new" taking none.
    if (count == 0 && box->type->createRecord) {
        return PushResult(L, box->type->createRecord());
    }
    if (const Engine::MethodInfo* make = FindOperation(box->type, "new", count, true)) {
        std::vector<Value> args = ReadArgs(L, 2, count + 1);
        return PushResult(L, make->invoke(nullptr, args));
    }
    return luaL_error(L, "%s cannot be made with %d arguments", box->type->name.c_str(), count);
}

int TypeToString(lua_State* L) {
    lua_pushfstring(L, "type %s", ToType(L, 1)->type->name.c_str());
    return 1;
}

// Helpers the prelude calls; see Prelude.cpp.

int HelperAttach(lua_State* L) {
    // Gives a script object its host half: argument 1 is the object's table and argument 2 its
    // class. The link is stored both ways, in "__host" for the way from script to host and in
    // "instances" for the way back.
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_getfield(L, 2, "__hostbase");
    std::string base = luaL_checkstring(L, -1);
    lua_pop(L, 1);
    LuaDomain& domain = DomainOf(L);
    const CrossBindingAdaptor* adaptor = domain.FindAdaptor(base);
    if (!adaptor) {
        return luaL_error(L, "no adaptor lets script classes derive from %s", base.c_str());
    }
    auto [value, half] = adaptor->CreateHalf();
    // Bound to the domain only, without a reference to the script object as AddComponent has;
    // PushLevel finds the object through "instances".
    half->Bind(domain.shared_from_this());
    PushHost(L, value);
    lua_setfield(L, 1, "__host");
    lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
    lua_getfield(L, -1, "instances");
    lua_pushvalue(L, 1);
    // The half's address is the key, the same light userdata that HelperKey returns and that
    // PushLevel looks up with lua_rawgetp.
    lua_rawsetp(L, -2, half);
    lua_pop(L, 2);
    return 0;
}

int HelperKey(lua_State* L) {
    const Value* value = HostValueAt(L, 1);
    ScriptHalf* half = value ? HalfOf(*value) : nullptr;
    if (!half) {
        return luaL_error(L, "not a host half");
    }
    lua_pushlightuserdata(L, half);
    return 1;
}

int ProxyIndex(lua_State* L) {
    // "__type" is set on the proxy itself by HelperProxy, so this read does not come back into
    // ProxyIndex.
    lua_getfield(L, 1, "__type");
    auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, -1));
    const char* key = luaL_checkstring(L, 2);
    if (HasOperation(type, key)) {
        // The type goes along, so that a static of the base can be called too. For an instance
        // operation CallOperation takes the script object as its first argument and reaches the
        // half through "__host".
        PushOperation(L, type, key);
        return 1;
    }
    lua_pushnil(L);
    return 1;
}

// The table that stands for a host base at the end of a script class chain:
// it answers the base's operations, called on the script object's host half.
int HelperProxy(lua_State* L) {
    TypeBox* box = ToType(L, 1);
    if (!box) {
        return luaL_error(L, "a script class derives from a script class or a host type");
    }
    lua_newtable(L);
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(box->type));
    lua_setfield(L, -2, "__type");
    lua_newtable(L);
    lua_pushcfunction(L, Safe<ProxyIndex>);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    return 1;
}

int HelperTypeName(lua_State* L) {
    auto* box = static_cast<TypeBox*>(luaL_checkudata(L, 1, kTypeMeta));
    lua_pushstring(L, box->type->name.c_str());
    return 1;
}

int NamespaceIndex(lua_State* L);

void PushNamespace(lua_State* L, const std::string& prefix) {
    // The outer table stays empty and is not filled as names are found, so each access asks the
    // type registry again and sees types added since. The prefix travels as the closure's upvalue.
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, prefix.c_str());
    lua_pushcclosure(L, Safe<NamespaceIndex>, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
}

bool PushTypeOrNamespace(lua_State* L, const std::string& name) {
    // An exact type wins over a namespace of the same name; its nested types remain reachable
    // through TypeIndex.
    if (const TypeInfo* type = Engine::Types::Find(name)) {
        PushType(L, *type);
        return true;
    }
    // The dot keeps the match to whole name parts: with RqTimer.Handle registered, "RqTimer" is a
    // namespace but "RqT" is not.
    std::string prefix = name + ".";
    for (const TypeInfo* type : Engine::Types::All()) {
        if (type->name.starts_with(prefix)) {
            PushNamespace(L, name);
            return true;
        }
    }
    return false;
}

int NamespaceIndex(lua_State* L) {
    // Joins the parts as the script goes deeper: key "GameStart" on the namespace "Game" asks for
    // "Game.GameStart".
    std::string name = std::string(lua_tostring(L, lua_upvalueindex(1))) + "." + luaL_checkstring(L, 2);
    if (!PushTypeOrNamespace(L, name)) {
        lua_pushnil(L);
    }
    return 1;
}

int HelperType(lua_State* L) {
    if (lua_type(L, 1) != LUA_TSTRING || !PushTypeOrNamespace(L, lua_tostring(L, 1))) {
        lua_pushnil(L);
    }
    return 1;
}

int HelperClassEdit(lua_State* L) {
    DomainOf(L).NoteClassEdit();
    return 0;
}

int HelperHasField(lua_State* L) {
    const Value* value = HostValueAt(L, 1);
    const char* key = luaL_checkstring(L, 2);
    // A value without a host part gets an empty target and the answer false; a destroyed scene
    // object raises an error in ResolveHost instead.
    HostTarget target = value ? ResolveHost(L, *value) : HostTarget{};
    lua_pushboolean(L, target.type && target.type->FindField(key));
    return 1;
}

// Turns a module name into its path in the image: "Game.GameStart" becomes "Game/GameStart.lua".
std::string FileOfModule(std::string name) {
    for (char& c : name) {
        if (c == '.') {
            c = '/';
        }
    }
    return name + ".lua";
}

int HelperHasFile(lua_State* L) {
    lua_pushboolean(L, DomainOf(L).Image().Find(FileOfModule(luaL_checkstring(L, 1))) != nullptr);
    return 1;
}

int HelperLoadFile(lua_State* L) {
    std::string file = FileOfModule(luaL_checkstring(L, 1));
    const ModuleImage::File* found = DomainOf(L).Image().Find(file);
    if (!found) {
        return luaL_error(L, "module %s not found (no file %s)", lua_tostring(L, 1), file.c_str());
    }
    // The leading "@" tells Lua that the chunk name is a file name, so messages and tracebacks
    // show it as file and line.
    std::string chunkName = "@" + found->name;
    // Mode "t" accepts source text only and refuses precompiled chunks. On failure the message is
    // already on top of the stack, where lua_error takes it; on success the chunk is returned
    // without being run.
    if (luaL_loadbufferx(L, found->source.data(), found->source.size(), chunkName.c_str(), "t") != LUA_OK) {
        return lua_error(L);
    }
    return 1;
}

int IsAlive(lua_State* L) {
    const Value* value = HostValueAt(L, 1);
    // Plain Lua values have no lifetime to check, so anything but nil counts as alive. Among host
    // values only scene objects can be dead.
    if (!value) {
        lua_pushboolean(L, !lua_isnil(L, 1));
        return 1;
    }
    lua_pushboolean(L, value->GetKind() != Value::Kind::Object || value->AsObject() != nullptr);
    return 1;
}

int DestroyObject(lua_State* L) {
    const Value* value = HostValueAt(L, 1);
    Engine::Object* object = value ? value->AsObject() : nullptr;
    if (!object) {
        return luaL_error(L, "Destroy: a live scene object is needed");
    }
    // The delay is optional; absent or nil passes 0.
    Engine::Destroy(object, static_cast<float>(luaL_optnumber(L, 2, 0)));
    return 0;
}

}  // namespace

void PushType(lua_State* L, const TypeInfo& type) {
    void* memory = lua_newuserdatauv(L, sizeof(TypeBox), 0);
    // Holds a bare pointer, so the TypeInfo has to outlive the Lua state; the type metatable needs
    // no __gc for it.
    new (memory) TypeBox{&type};
    luaL_setmetatable(L, kTypeMeta);
}

// Finds the address and the description that field access and operations work with. Raises a Lua
// error for a destroyed scene object, and gives an empty target for kinds that are neither scene
// objects nor boxed values.
HostTarget ResolveHost(lua_State* L, const Value& value) {
    HostTarget target;
    if (value.GetKind() == Value::Kind::Object) {
        Engine::Object* object = value.AsObject();
        if (!object) {
            luaL_error(L, "the scene object has been destroyed");
        }
        target.type = Engine::Types::Of(*object);
        target.address = target.type && target.type->fromObject ? target.type->fromObject(object) : nullptr;
        // Without an address the type is dropped as well, so callers can test the type alone
        // before using a scene object.
        if (!target.address) {
            target.type = nullptr;
        }
        return target;
    }
    if (const Engine::Boxed* boxed = value.GetBoxed()) {
        if (HostRecord* record = HostRecords::Find(*boxed)) {
            // The description is looked up by the record's dynamic type, so the address has to be
            // that of the most derived object too, which is what dynamic_cast to void* yields. A
            // record whose dynamic type is not described falls back to its boxed type.
            if (const TypeInfo* type = Engine::Types::Find(typeid(*record))) {
                return {dynamic_cast<void*>(record), type};
            }
        }
        return {boxed->object.get(), Engine::Types::Find(*boxed->type)};
    }
    return target;
}

// Called before a level pushes anything. A depth equal to kMaxNesting still passes; the next one
// throws. The stack check matters because nested levels keep their tables on the Lua stack while
// the inner ones are converted.
void EnterLevel(lua_State* L, int depth, int slots) {
    if (depth > kMaxNesting) {
        throw ScriptError("a value nested deeper than " + std::to_string(kMaxNesting) +
                          " levels cannot pass between scripts and the host");
    }
    if (!lua_checkstack(L, slots)) {
        throw ScriptError("no Lua stack left to pass a value between scripts and the host");
    }
}

namespace {

/// Slots one level of PushLevel uses at most: a table or host value with its key and lookups.
constexpr int kPushSlots = 4;
/// Slots one level of ReadLevel uses at most: the table, a key and its value, a lookup.
constexpr int kReadSlots = 4;

// Leaves one value on the stack for whatever kind it is given, which the list case relies on when
// it stores each element.
void PushLevel(lua_State* L, const Value& value, int depth) {
    EnterLevel(L, depth, kPushSlots);
    switch (value.GetKind()) {
        case Value::Kind::None:
            lua_pushnil(L);
            return;
        case Value::Kind::Bool:
            lua_pushboolean(L, value.AsBool());
            return;
        case Value::Kind::Int:
            lua_pushinteger(L, value.AsInt());
            return;
        case Value::Kind::Float:
            lua_pushnumber(L, value.AsDouble());
            return;
        case Value::Kind::String: {
            const std::string& text = value.AsString();
            lua_pushlstring(L, text.data(), text.size());
            return;
        }
        case Value::Kind::Vector2:
        case Value::Kind::Vector3:
        case Value::Kind::Vector4:
        case Value::Kind::Quaternion: {
            // The box stores components as x, y, z, w, with zeros in those the kind lacks.
            auto* box = static_cast<VectorBox*>(lua_newuserdatauv(L, sizeof(VectorBox), 0));
            if (value.GetKind() == Value::Kind::Quaternion) {
                Engine::Quaternion q = value.AsQuaternion();
                *box = {VectorKind::Quaternion, {q.x, q.y, q.z, q.w}};
            } else if (value.GetKind() == Value::Kind::Vector4) {
                Engine::Vector4 v = value.AsVector4();
                *box = {VectorKind::Vector4, {v.x, v.y, v.z, v.w}};
            } else if (value.GetKind() == Value::Kind::Vector3) {
                Engine::Vector3 v = value.AsVector3();
                *box = {VectorKind::Vector3, {v.x, v.y, v.z, 0}};
            } else {
                Engine::Vector2 v = value.AsVector2();
                *box = {VectorKind::Vector2, {v.x, v.y, 0, 0}};
            }
            luaL_setmetatable(L, kVectorMeta);
            return;
        }
        case Value::Kind::List: {
            const Engine::ValueList& list = value.AsList();
            lua_createtable(L, static_cast<int>(list.size()), 0);
            for (std::size_t i = 0; i < list.size(); ++i) {
                PushLevel(L, list[i], depth + 1);
                // Moves from counting at 0 to counting at 1: list[0] becomes t[1]. An empty value
                // leaves a hole, so a list of 1, none, 3 makes a table with two keys, which
                // ReadLevel hands back as a reference and not as a list.
                lua_rawseti(L, -2, static_cast<lua_Integer>(i) + 1);
            }
            return;
        }
        case Value::Kind::Object:
        case Value::Kind::Record:
            break;
    }
    // A destroyed scene object reaches scripts as nil, so a plain nil test is enough for newly
    // passed values.
    if (value.GetKind() == Value::Kind::Object && !value.AsObject()) {
        lua_pushnil(L);
        return;
    }
    // A script value that comes home to its own domain is unwrapped to the original. One from
    // another domain cannot be pushed into this state, so it goes on as an opaque host value.
    if (const Engine::Boxed* boxed = value.GetBoxed(); boxed && *boxed->type == typeid(ScriptRef)) {
        auto* script = static_cast<ScriptRef*>(boxed->object.get());
        if (script->Domain().get() == &DomainOf(L)) {
            PushRef(L, *script);
            return;
        }
    }
    // A half is replaced by its script object, so scripts get back the table they made and not its
    // host side. If "instances" has no entry for it, the half itself is pushed.
    if (ScriptHalf* half = HalfOf(value); half && half->Domain().get() == &DomainOf(L)) {
        lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
        lua_getfield(L, -1, "instances");
        lua_rawgetp(L, -1, half);
        // The two removals take away "instances" and then the helper table from under the result.
        lua_remove(L, -2);
        lua_remove(L, -2);
        if (!lua_isnil(L, -1)) {
            return;
        }
        lua_pop(L, 1);
    }
    PushHost(L, value);
}

/// The sequences being read, outermost first: one met again holds itself.
using OpenTables = std::vector<const void*>;

Value ReadLevel(lua_State* L, int index, OpenTables& open);

/// Reads the plain sequence at `index` (an absolute index) as a list.
Value ReadSequence(lua_State* L, int index, lua_Integer length, OpenTables& open) {
    const void* table = lua_topointer(L, index);
    // Only tables still being read are in `open`, so this finds true loops. A table that appears
    // twice side by side, as in {a, a}, is allowed and is read into two separate lists.
    if (std::find(open.begin(), open.end(), table) != open.end()) {
        throw ScriptError("a table that holds itself cannot pass to the host");
    }
    open.push_back(table);
    // The number of open tables is the depth: the outermost sequence is level 1.
    EnterLevel(L, static_cast<int>(open.size()), kReadSlots);
    Engine::ValueList list;
    list.reserve(static_cast<std::size_t>(length));
    for (lua_Integer i = 1; i <= length; ++i) {
        lua_rawgeti(L, index, i);
        // The recursive call needs an absolute index, since it pushes values of its own;
        // lua_gettop gives that of the element just pushed.
        list.push_back(ReadLevel(L, lua_gettop(L), open));
        lua_pop(L, 1);
    }
    open.pop_back();
    return Value(std::move(list));
}

Value ReadLevel(lua_State* L, int index, OpenTables& open) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return {};
        case LUA_TBOOLEAN:
            return Value(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            // Keeps Lua's two number types apart: 3 arrives as an Int and 3.0 as a Float.
            return lua_isinteger(L, index) ? Value(static_cast<std::int64_t>(lua_tointeger(L, index)))
                                           : Value(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            // Built with the length, so text with zero bytes inside arrives whole.
            return Value(std::string(text, length));
        }
        case LUA_TFUNCTION:
            return Value(MakeRef(L, index, false));
        case LUA_TUSERDATA: {
            if (HostBox* box = ToHost(L, index)) {
                return box->value;
            }
            if (auto* v = static_cast<VectorBox*>(luaL_testudata(L, index, kVectorMeta))) {
                switch (v->kind) {
                    case VectorKind::Vector2:
                        return Value(Engine::Vector2(v->v[0], v->v[1]));
                    case VectorKind::Vector3:
                        return Value(Engine::Vector3(v->v[0], v->v[1], v->v[2]));
                    case VectorKind::Vector4:
                        return Value(Engine::Vector4(v->v[0], v->v[1], v->v[2], v->v[3]));
                    case VectorKind::Quaternion:
                        // The constructor takes w first, while the box keeps it last.
                        return Value(Engine::Quaternion(v->v[3], v->v[0], v->v[1], v->v[2]));
                }
            }
            if (TypeBox* type = ToType(L, index)) {
                return Value(type->type->name);  // types pass to the host as their names
            }
            return Value(MakeRef(L, index, false));
        }
        case LUA_TTABLE:
            break;
        default:
            return Value(MakeRef(L, index, false));
    }
    lua_pushliteral(L, "__host");
    lua_rawget(L, index);
    // The pointer stays good after the pop because the table still refers to the userdata.
    HostBox* half = ToHost(L, -1);
    lua_pop(L, 1);
    if (half) {
        ScriptHalf* scriptHalf = HalfOf(half->value);
        if (scriptHalf) {
            // A boxed half lends its own shared pointer as the owner; a half that is a scene
            // component is not boxed, so the owner is null.
            std::shared_ptr<void> owner = half->value.GetBoxed() ? half->value.GetBoxed()->object : nullptr;
            return scriptHalf->Share(MakeRef(L, index, true), owner);
        }
        return half->value;
    }
    lua_pushliteral(L, "__classname");
    if (lua_rawget(L, index) == LUA_TSTRING) {
        Value name(std::string(lua_tostring(L, -1)));  // so are script classes
        lua_pop(L, 1);
        return name;
    }
    lua_pop(L, 1);
    // Script values the host holds do not keep the domain alive: a host object
    // that a script owns may hold one without tying the domain in a loop.
    bool isObject = lua_getmetatable(L, index) != 0;
    // lua_getmetatable pushes only when there is one, so the pop belongs inside this branch.
    // Tables with a metatable pass by reference, even if they hold nothing but a sequence.
    if (isObject) {
        lua_pop(L, 1);
        return Value(MakeRef(L, index, false));
    }
    // A table becomes a list if its keys are all integers and as many as its length. {1, 2, 3} has
    // 3 keys and length 3, so it is copied; {1, 2, x = 5} has 3 keys but length 2, so it passes by
    // reference. An empty table has 0 of both and becomes an empty list.
    lua_Integer length = static_cast<lua_Integer>(lua_rawlen(L, index));
    lua_pushnil(L);
    bool onlySequence = true;
    lua_Integer keys = 0;
    while (lua_next(L, index) != 0) {
        // Drops the value and keeps the key, which the next lua_next needs. The loop runs to its
        // end even after a key of another type, because leaving early would keep that key on the
        // stack.
        lua_pop(L, 1);
        ++keys;
        if (!lua_isinteger(L, -1)) {
            onlySequence = false;
        }
    }
    if (!onlySequence || keys != length) {
        return Value(MakeRef(L, index, false));
    }
    return ReadSequence(L, index, length, open);
}

}  // namespace

void PushValue(lua_State* L, const Value& value) {
    StackMark mark(L);
    // Depth starts at 1, as it does for sequences in ReadSequence. Keep is reached only when the
    // whole value has been pushed.
    PushLevel(L, value, 1);
    mark.Keep();
}

Value ReadValue(lua_State* L, int index) {
    StackMark mark(L);
    // Depth 0 is only there to reserve stack slots for the first level; nested levels are counted
    // in ReadSequence.
    EnterLevel(L, 0, kReadSlots);
    OpenTables open;
    // Made absolute because reading pushes values: -1 would soon name a different slot.
    return ReadLevel(L, lua_absindex(L, index), open);
}

void OpenHostBindings(lua_State* L) {
    luaL_newmetatable(L, kHostMeta);
    // __gc is registered bare, while the metamethods that can meet an error go through Safe.
    const luaL_Reg hostMeta[] = {{"__index", Safe<HostIndex>},
                                 {"__newindex", Safe<HostNewIndex>},
                                 {"__eq", Safe<HostEq>},
                                 {"__tostring", Safe<HostToString>},
                                 {"__gc", HostGc},
                                 {nullptr, nullptr}};
    luaL_setfuncs(L, hostMeta, 0);
    lua_pop(L, 1);

    luaL_newmetatable(L, kTypeMeta);
    const luaL_Reg typeMeta[] = {{"__index", Safe<TypeIndex>},
                                 {"__call", Safe<TypeCall>},
                                 {"__tostring", Safe<TypeToString>},
                                 {nullptr, nullptr}};
    luaL_setfuncs(L, typeMeta, 0);
    lua_pop(L, 1);

    // This helper table is shared with the prelude. AddComponent, GetComponent, HelperAttach and
    // PushLevel also read "wrap", "isa" and "instances" from it, which are not set here, so they
    // have to be added before script classes are used.
    lua_newtable(L);
    const luaL_Reg helpers[] = {{"attach", Safe<HelperAttach>},     {"key", Safe<HelperKey>},
                                {"proxy", Safe<HelperProxy>},       {"typename", Safe<HelperTypeName>},
                                {"type", Safe<HelperType>},         {"hasfield", Safe<HelperHasField>},
                                {"classedit", HelperClassEdit},     {"hasfile", Safe<HelperHasFile>},
                                {"loadfile", Safe<HelperLoadFile>}, {nullptr, nullptr}};
    luaL_setfuncs(L, helpers, 0);
    lua_setfield(L, LUA_REGISTRYINDEX, kFolio);

    lua_newtable(L);
    lua_newtable(L);
    // Weak values: the cache alone does not keep a userdata alive, so its entry goes once scripts
    // drop the object. The table has to exist before the first scene object is pushed.
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kSceneObjects);

    lua_pushcfunction(L, Safe<IsAlive>);
    lua_setglobal(L, "IsAlive");
    lua_pushcfunction(L, Safe<DestroyObject>);
    lua_setglobal(L, "Destroy");
}

}  // namespace Script::Lua
