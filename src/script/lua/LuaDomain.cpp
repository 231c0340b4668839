/*
 * Hosts one Lua state: OpenSandbox fits it with a chosen set of libraries, the host bindings and
 * the prelude, Load and Run bring script in, and New, Invoke and the Call family enter it. Class
 * tables sit in a registry table under kFolio, and lookups walk from a class along its `__base`
 * links. The host holds script values as ScriptRef, a registry slot that is given back on
 * destruction. Calls, nested ones included, share one stack, so each method leaves it as found,
 * and a script error comes out of the protected call as ScriptError.
 */
#include "script/lua/LuaDomain.h"

#include <algorithm>
#include <cstring>

#include "core/log/Log.h"
#include "script/adaptors/CrossBindingAdaptor.h"
#include "script/bases/CompLikeEntity.h"
#include "script/host/CallbackShape.h"
#include "script/lua/LuaHeap.h"
#include "script/lua/LuaStack.h"

namespace Script {

using Engine::Value;

// A strong ref owns a share of the domain and so keeps the interpreter alive as long as the ref
// exists; a weak one holds only the slot number and must lock the domain before touching it.
ScriptRef::ScriptRef(std::weak_ptr<LuaDomain> domain, int registryRef, bool strong)
    : m_domain(std::move(domain)), m_keep(strong ? m_domain.lock() : nullptr), m_ref(registryRef) {}

ScriptRef::~ScriptRef() {
    // Once the domain has lost its last owner the lock fails and the slot is left alone, so a ref
    // may outlive the interpreter. For a strong ref, m_keep still holds the domain while this body
    // runs.
    if (std::shared_ptr<LuaDomain> domain = m_domain.lock()) {
        luaL_unref(domain->State(), LUA_REGISTRYINDEX, m_ref);
    }
}

namespace Lua {

LuaDomain& DomainOf(lua_State* L) {
    // The constructor stores the domain's address in the main thread's extra space, and Lua copies
    // that space into each new coroutine, so this works from any thread of the state.
    return **static_cast<LuaDomain**>(lua_getextraspace(L));
}

void PushRef(lua_State* L, const ScriptRef& ref) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref.RegistryRef());
}

ScriptObject MakeRef(lua_State* L, int index, bool strong) {
    // luaL_ref pops what it stores, so a copy is pushed first and the caller's stack stays
    // unchanged.
    lua_pushvalue(L, index);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return std::make_shared<ScriptRef>(DomainOf(L).weak_from_this(), ref, strong);
}

namespace {

/// Where the message handler for calls from the host stands, for good.
constexpr int kStandingHandler = 1;

/// A script object's table, made with room for its host half and a few
/// fields: its slots then lie next to it instead of being moved as it fills.
int NewObjectTable(lua_State* L) {
    constexpr int kFirstFields = 4;
    lua_createtable(L, 0, kFirstFields);
    return 1;
}

/// An error outside any protected call: the interpreter cannot go on.
int Panic(lua_State* L) {
    const char* message = lua_tostring(L, -1);
    Log::Error(std::string("script interpreter stopped: ") + (message ? message : "unknown error"));
    // Lua aborts the process when a panic function returns, so the log line is the last thing that
    // gets out.
    return 0;
}

int Traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (!message) {
        // Error values need not be strings: a table or nil is turned into text here, and the text
        // stays on the stack so that the pointer remains valid.
        message = luaL_tolstring(L, 1, nullptr);
    }
    // Level 1 starts the trace at the function that raised the error, leaving this handler out of
    // it.
    luaL_traceback(L, L, message, 1);
    return 1;
}

/// `print` writes one line to the log.
int PrintToLog(lua_State* L) {
    std::string line;
    int count = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        std::size_t length = 0;
        const char* text = luaL_tolstring(L, i, &length);
        line.append(i > 1 ? "\t" : "").append(text, length);
        // luaL_tolstring pushes the text it makes; popping it each round keeps the stack from
        // growing with the argument count. `print("a", 1)` logs a, a tab and 1 as a single line.
        lua_pop(L, 1);
    }
    Log::Info(line);
    return 0;
}

/// `load` for text chunks only.
int LoadText(lua_State* L) {
    std::size_t length = 0;
    const char* source = luaL_checklstring(L, 1, &length);
    const char* name = luaL_optstring(L, 2, "=(load)");
    // Mode "t" refuses precompiled chunks whatever the script passes as the third argument, which
    // is not read at all.
    if (luaL_loadbufferx(L, source, length, name, "t") != LUA_OK) {
        lua_pushnil(L);
        // The error message is already on top; nil goes beneath it to give the usual pair of nil
        // and message.
        lua_insert(L, -2);
        return 2;
    }
    if (!lua_isnoneornil(L, 4)) {
        lua_pushvalue(L, 4);
        // The first upvalue of a loaded chunk is its `_ENV`, so this gives the chunk the caller's
        // environment. A successful set pops the value, a failed one does not, hence the pop
        // below.
        if (!lua_setupvalue(L, -2, 1)) {
            lua_pop(L, 1);
        }
    }
    return 1;
}

/// Counts the parameters of the function at `index`, self not counted; -1
/// for a function that takes any number.
int ParamCountAt(lua_State* L, int index) {
    // The index is made absolute because the pushes below would shift a relative one.
    index = lua_absindex(L, index);
    lua_Debug info;
    lua_pushvalue(L, index);
    // The ">" makes lua_getinfo pop the function, so it is pushed again for lua_getlocal. C
    // functions report themselves as vararg and thus give -1.
    lua_getinfo(L, ">u", &info);
    if (info.isvararg) {
        return -1;
    }
    int count = info.nparams;
    lua_pushvalue(L, index);
    const char* first = lua_getlocal(L, nullptr, 1);
    lua_pop(L, 1);
    // A colon method has a hidden first parameter named self: `function C:f(a, b)` has three
    // parameters and counts as 2. The name comes from debug information, so a first parameter
    // under another name is counted.
    if (first && std::strcmp(first, "self") == 0) {
        --count;
    }
    return count;
}

bool Accepts(int paramCount, int argCount) {
    return paramCount < 0 || paramCount == argCount;
}

/// Pushes the first function named `name` accepting `args` arguments along
/// the script class chain of the class at `index`; false (nothing pushed) when none.
bool PushMethodOfClass(lua_State* L, int index, std::string_view name, int args) {
    lua_pushvalue(L, index);
    // On each round the class being searched is on top of the stack; the loop ends at a `__base`
    // that is not a table.
    while (lua_istable(L, -1)) {
        lua_pushliteral(L, "__members");  // what the script defined on the class
        // The raw read sees only what is stored in this class table itself, so an inherited
        // `__members` is not mistaken for its own.
        if (lua_rawget(L, -2) != LUA_TTABLE) {
            lua_pop(L, 1);
            break;
        }
        lua_pushlstring(L, name.data(), name.size());
        lua_rawget(L, -2);
        lua_remove(L, -2);
        // A function with the wrong count does not end the search. With one argument, a derived
        // `f(self, a, b)` counts 2 and is passed over, and a base `f(self, a)` is taken.
        if (lua_isfunction(L, -1) && Accepts(ParamCountAt(L, -1), args)) {
            lua_remove(L, -2);
            return true;
        }
        lua_pop(L, 1);
        lua_getfield(L, -1, "__base");
        lua_remove(L, -2);
    }
    lua_pop(L, 1);
    return false;
}

/// Pushes the class of the script object at `index`, or nil.
void PushClassOf(lua_State* L, int index) {
    if (!lua_getmetatable(L, index)) {
        lua_pushnil(L);
        return;
    }
    lua_getfield(L, -1, "__class");
    lua_remove(L, -2);
}

// Pushes the class table, or nil for an unknown name, so callers test the result with lua_istable.
// One value is left on the stack either way.
void PushClass(lua_State* L, std::string_view name) {
    lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
    lua_getfield(L, -1, "classes");
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, -2);
    lua_remove(L, -2);
    lua_remove(L, -2);
}

void PushArgs(lua_State* L, std::span<const Value> args) {
    if (args.empty()) {
        return;  // the host's few slots are always there
    }
    // Lua does not grow its stack on a push, so room for a long argument list has to be asked for
    // first.
    luaL_checkstack(L, static_cast<int>(args.size()) + 4, "too many arguments");
    for (const Value& arg : args) {
        PushValue(L, arg);
    }
}

}  // namespace

void CallProtected(lua_State* L, int nargs, int nresults) {
    // Inserting the handler moves the function up by one. With a top of 5 and two arguments the
    // function is at 3; afterwards the handler is at 3, the function at 4 and the arguments at 5
    // and 6.
    int function = lua_gettop(L) - nargs;
    lua_pushcfunction(L, Traceback);
    lua_insert(L, function);
    CallWithTraceback(L, function, nargs, nresults);
}

// Expects the handler below the function and takes it off the stack in every outcome, leaving just
// the results, or nothing when it throws.
void CallWithTraceback(lua_State* L, int handler, int nargs, int nresults) {
    int status = lua_pcall(L, nargs, nresults, handler);
    if (status == LUA_OK && nresults == 1) {
        lua_copy(L, -1, handler);  // the result takes the handler's place: cheaper than moving the stack
        lua_pop(L, 1);
        return;
    }
    lua_remove(L, handler);
    if (status != LUA_OK) {
        // The text is copied before the pop, since Lua may collect the string once it has left the
        // stack.
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "script error";
        lua_pop(L, 1);
        throw ScriptError(message);
    }
}

}  // namespace Lua

using namespace Lua;

// Serves as the shared pointer's deleter, so the owner count is already zero and weak pointers can
// no longer be locked, even when deletion is put off.
void LuaDomain::Release(LuaDomain* domain) {
    if (domain->m_busy > 0) {
        domain->m_released = true;  // the outermost call still running deletes it
    } else {
        delete domain;
    }
}

std::shared_ptr<LuaDomain> LuaDomain::Create() {
    // Shared ownership is set up before the sandbox opens: weak_from_this works from then on, and
    // a throw from OpenSandbox frees the domain through Release.
    std::shared_ptr<LuaDomain> domain(new LuaDomain(), &LuaDomain::Release);
    domain->OpenSandbox();
    return domain;
}

LuaDomain::LuaDomain()
    : m_heap(std::make_unique<LuaHeap>()),
      m_state(lua_newstate(&LuaHeap::Allocate, m_heap.get())),
      m_anchor(std::make_unique<Engine::Object>()) {
    // lua_newstate gives null when memory runs out. Throwing from the constructor skips the
    // destructor, so lua_close is not reached with a null state.
    if (!m_state) {
        throw ScriptError("cannot make a script interpreter");
    }
    lua_atpanic(m_state, Panic);
    *static_cast<LuaDomain**>(lua_getextraspace(m_state)) = this;
    m_anchor->SetName("script domain");
}

LuaDomain::~LuaDomain() {
    // Closing in the body lets Lua free its memory while m_heap still exists. Cached method refs
    // die later, but their weak pointers have expired, so they do not touch the closed state.
    lua_close(m_state);
}

void LuaDomain::OpenSandbox() {
    lua_State* L = m_state;
    const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},        {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_UTF8LIBNAME, luaopen_utf8},  {LUA_COLIBNAME, luaopen_coroutine},
                                  {LUA_OSLIBNAME, luaopen_os}};
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        // luaL_requiref leaves the module on the stack besides setting the global.
        lua_pop(L, 1);
    }
    // Only the clock and calendar functions of os.
    lua_getglobal(L, LUA_OSLIBNAME);
    lua_newtable(L);
    for (const char* keep : {"time", "clock", "date", "difftime"}) {
        lua_getfield(L, -2, keep);
        lua_setfield(L, -2, keep);
    }
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_pop(L, 1);
    for (const char* name : {"dofile", "loadfile"}) {
        lua_pushnil(L);
        lua_setglobal(L, name);
    }
    lua_pushcfunction(L, LoadText);
    lua_setglobal(L, "load");
    lua_pushcfunction(L, PrintToLog);
    lua_setglobal(L, "print");
    lua_getglobal(L, LUA_STRLIBNAME);
    lua_pushnil(L);
    // Strings reach their methods through this same table, so `s:dump()` goes away too.
    lua_setfield(L, -2, "dump");
    lua_pop(L, 1);
    // The table of loaded modules still holds the full os table from luaL_requiref; the trimmed
    // one has to replace it there as well as in the globals.
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    for (const char* name : {LUA_OSLIBNAME, LUA_STRLIBNAME}) {
        lua_getglobal(L, name);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);

    OpenHostBindings(L);
    OpenVectors(L);
    lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
    lua_pushcfunction(L, NewObjectTable);
    // Has to be in place before the prelude runs, since the prelude receives this table as its
    // argument.
    lua_setfield(L, -2, "newobject");
    lua_pop(L, 1);
    if (luaL_loadbufferx(L, kPrelude, std::strlen(kPrelude), "=prelude", "t") != LUA_OK) {
        throw ScriptError(lua_tostring(L, -1));
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
    CallProtected(L, 1, 0);
    // The stack must be empty at this point for the handler to land in slot 1, so each step above
    // has to pop what it pushed.
    lua_pushcfunction(L, Traceback);  // stays at kStandingHandler
}

void LuaDomain::Load(const ModuleImage& image) {
    Busy busy(*this);
    m_image = image;
    lua_State* L = m_state;
    for (const ModuleImage::File& file : m_image.files) {
        if (!file.name.ends_with(".lua")) {
            continue;
        }
        // The path becomes a dotted module name: "ui/menu/Main.lua" turns into "ui.menu.Main".
        // Files are taken in image order, and the first one that fails ends the load with a
        // ScriptError.
        std::string module = file.name.substr(0, file.name.size() - 4);
        for (char& c : module) {
            if (c == '/') {
                c = '.';
            }
        }
        lua_getglobal(L, "require");
        lua_pushstring(L, module.c_str());
        CallProtected(L, 1, 0);
    }
}

void LuaDomain::Run(std::string_view chunkName, std::string_view source) {
    Busy busy(*this);
    // A leading "@" tells Lua that the chunk name is a file name, so messages show it as it is,
    // without the "@".
    std::string name = "@" + std::string(chunkName);
    if (luaL_loadbufferx(m_state, source.data(), source.size(), name.c_str(), "t") != LUA_OK) {
        std::string message = lua_tostring(m_state, -1);
        lua_pop(m_state, 1);
        throw ScriptError(message);
    }
    CallProtected(m_state, 0, 0);
}

bool LuaDomain::HasClass(std::string_view fullName) const {
    PushClass(m_state, fullName);
    bool found = lua_istable(m_state, -1);
    lua_pop(m_state, 1);
    return found;
}

std::vector<std::string> LuaDomain::ClassNames() const {
    lua_State* L = m_state;
    std::vector<std::string> names;
    lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
    lua_getfield(L, -1, "classes");
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        // Only the value is popped, as lua_next needs the key to go on. Keys must be strings:
        // lua_tostring would convert a number key in place and upset the traversal.
        lua_pop(L, 1);
        names.emplace_back(lua_tostring(L, -1));
    }
    lua_pop(L, 2);
    // Table order is unspecified in Lua, so sorting makes the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string LuaDomain::HostBaseOf(std::string_view fullName) const {
    int top = lua_gettop(m_state);
    PushClass(m_state, fullName);
    std::string base;
    if (lua_istable(m_state, -1) && lua_getfield(m_state, -1, "__hostbase") == LUA_TSTRING) {
        base = lua_tostring(m_state, -1);
    }
    // Resetting to the noted top covers both paths, with one value pushed or two. An unknown class
    // and a class without a host base both give an empty string.
    lua_settop(m_state, top);
    return base;
}

// Returns null only for an unknown class; an error while the object is being made is thrown. The
// strong ref keeps the domain alive as long as the object is held.
ScriptObject LuaDomain::New(std::string_view className, std::span<const Value> args) {
    Busy busy(*this);
    lua_State* L = m_state;
    StackMark mark(L);  // arguments that cannot pass leave nothing behind
    PushClass(L, className);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return nullptr;
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kFolio);
    lua_getfield(L, -1, "new");
    lua_remove(L, -2);
    // Moves the `new` function below the class, which becomes its first argument, ahead of the
    // caller's.
    lua_insert(L, -2);
    PushArgs(L, args);
    CallProtected(L, static_cast<int>(args.size()) + 1, 1);
    ScriptObject object = MakeRef(L, -1, true);
    lua_pop(L, 1);
    return object;
}

// An empty optional means no such class or no method accepting that many arguments, as opposed to
// a method that ran and returned nil. The search starts at `typeName`, not at the instance's own
// class, so a base version can be called on a derived object.
std::optional<Value> LuaDomain::Invoke(std::string_view typeName, std::string_view method,
                                       const ScriptRef* instance, std::span<const Value> args) {
    Busy busy(*this);
    lua_State* L = m_state;
    StackMark mark(L);  // nor do arguments or a result that cannot pass
    PushClass(L, typeName);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return std::nullopt;
    }
    bool found = PushMethodOfClass(L, -1, method, static_cast<int>(args.size()));
    // Drops the class table, which lies under the method if one was found and on top if not.
    lua_remove(L, found ? -2 : -1);
    if (!found) {
        return std::nullopt;
    }
    if (instance) {
        PushRef(L, *instance);
    }
    PushArgs(L, args);
    CallProtected(L, static_cast<int>(args.size()) + (instance ? 1 : 0), 1);
    Value result = ReadValue(L, -1);
    lua_pop(L, 1);
    return result;
}

ScriptObject LuaDomain::FindMethod(const ScriptRef& instance, std::string_view name, int params) {
    lua_State* L = m_state;
    PushRef(L, instance);
    PushClassOf(L, -1);
    lua_remove(L, -2);
    ScriptObject method;
    if (PushMethodOfClass(L, -1, name, params)) {
        // The ref is weak because MethodSlot stores it inside the domain; a strong one would make
        // the domain own itself and never be released.
        method = MakeRef(L, -1, false);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return method;
}

void LuaDomain::NoteClassEdit() {
    // Makes all cached methods stale at once without visiting them: MethodSlot compares the count
    // kept in an entry with this one.
    ++m_classEdits;
    CompLikeEntity::NoteAnswersChanged();
}

int LuaDomain::MethodSlot(const ScriptRef& instance, std::string_view name, int params) {
    lua_State* L = m_state;
    PushRef(L, instance);
    PushClassOf(L, -1);
    lua_remove(L, -2);
    // The key uses the class table's address, so instances of one class share an entry. Misses are
    // cached as well, as an entry without a method.
    auto key = std::make_tuple(lua_topointer(L, -1), std::string(name), params);
    lua_pop(L, 1);
    FoundMethod& found = m_methods[key];
    if (found.edits != m_classEdits) {
        if (found.method) {
            // Dropping the old ref would free its registry slot, and luaL_ref could give that
            // number to another value while a caller still holds it. Retired refs keep such
            // numbers pointing at the old function.
            m_retiredMethods.push_back(std::move(found.method));
        }
        found = {m_classEdits, FindMethod(instance, name, params)};
    }
    // Zero stands for no method; luaL_ref does not hand it out.
    return found.method ? found.method->RegistryRef() : 0;
}

Value LuaDomain::Call(const ScriptRef& function, const ScriptRef* self, std::span<const Value> args) {
    return CallSlots(function.RegistryRef(), self ? self->RegistryRef() : LUA_NOREF, args);
}

Value LuaDomain::CallSlots(int function, int self, std::span<const Value> args) {
    Busy busy(*this);
    StackMark mark(m_state);  // also when the result cannot pass
    int base = CallOnStack(function, self, args, 1).base;
    Value result = lua_type(m_state, -1) == LUA_TNIL ? Value() : ReadValue(m_state, -1);
    // Removes the result together with the handler, if the call brought its own.
    lua_settop(m_state, base);
    return result;
}

void LuaDomain::CallSlotsForEffect(int function, int self, std::span<const Value> args) {
    Busy busy(*this);
    if (StackBase call = CallOnStack(function, self, args, 0); call.ownHandler) {
        lua_settop(m_state, call.base);  // nothing else stays: the call left no result
    }
}

// Leaves the results, and its own handler if it pushed one, for the caller to clear down to
// `base`. Callers must hold a Busy already, because the choice of handler depends on m_busy.
LuaDomain::StackBase LuaDomain::CallOnStack(int function, int self, std::span<const Value> args,
                                            int results) {
    lua_State* L = m_state;
    int base = lua_gettop(L);
    StackMark unwind(L);  // an argument that cannot pass leaves nothing behind
    // A call from the host itself finds the standing handler alone on the
    // stack, as host code leaves the stack as it found it; a call made while
    // a script runs brings its own.
    int handler = kStandingHandler;
    // Both tests are needed. Inside a C function called from Lua, slot 1 is that function's first
    // argument, so a base of 1 with m_busy at 2 may be such a function with one argument and not
    // the standing handler.
    bool ownHandler = base != kStandingHandler || m_busy != 1;
    if (ownHandler) {
        lua_pushcfunction(L, Traceback);
        handler = base + 1;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, function);
    bool withSelf = self != LUA_NOREF;
    if (withSelf) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, self);
    }
    PushArgs(L, args);
    if (lua_pcall(L, static_cast<int>(args.size()) + (withSelf ? 1 : 0), results, handler) != LUA_OK) {
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "script error";
        // The message has been copied, so the unwinding mark can drop it along with the handler.
        throw ScriptError(message);
    }
    unwind.Keep();
    return {base, ownHandler};
}

// Gives -1 for a value that is not a function as well as for one taking any number, so callers
// cannot tell the two apart.
int LuaDomain::ParamCount(const ScriptRef& function) {
    PushRef(m_state, function);
    int count = lua_isfunction(m_state, -1) ? ParamCountAt(m_state, -1) : -1;
    lua_pop(m_state, 1);
    return count;
}

std::string LuaDomain::ClassNameOf(const ScriptRef& instance) {
    lua_State* L = m_state;
    int top = lua_gettop(L);
    PushRef(L, instance);
    PushClassOf(L, -1);
    std::string name;
    if (lua_istable(L, -1) && lua_getfield(L, -1, "__classname") == LUA_TSTRING) {
        name = lua_tostring(L, -1);
    }
    lua_settop(L, top);
    return name;
}

// Two refs to the same table give the same address, which makes this a test for sameness. The
// address means something only while the object is alive, as Lua may reuse it after collection;
// values such as numbers give null.
const void* LuaDomain::Identity(const ScriptRef& ref) {
    PushRef(m_state, ref);
    const void* identity = lua_topointer(m_state, -1);
    lua_pop(m_state, 1);
    return identity;
}

std::string LuaDomain::TextOf(const ScriptRef& instance) {
    Busy busy(*this);
    lua_State* L = m_state;
    // Going through the global `tostring` honours a `__tostring` of the class. That can run script
    // code, hence the Busy and the protected call.
    lua_getglobal(L, "tostring");
    PushRef(L, instance);
    CallProtected(L, 1, 1);
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return text;
}

Value LuaDomain::ToValue(const ScriptRef& instance) {
    StackMark mark(m_state);
    PushRef(m_state, instance);
    Value value = ReadValue(m_state, -1);
    lua_pop(m_state, 1);
    return value;
}

void LuaDomain::CollectGarbage() {
    lua_gc(m_state, LUA_GCCOLLECT);
}

std::size_t LuaDomain::MemoryBytes() const {
    constexpr std::size_t kBytesPerKilobyte = 1024;
    // Lua reports whole kilobytes and the remaining bytes separately: 3 and 100 make 3 * 1024 +
    // 100 = 3172.
    return static_cast<std::size_t>(lua_gc(m_state, LUA_GCCOUNT, 0)) * kBytesPerKilobyte +
           static_cast<std::size_t>(lua_gc(m_state, LUA_GCCOUNTB, 0));
}

void LuaDomain::RegisterAdaptor(std::shared_ptr<CrossBindingAdaptor> adaptor) {
    m_adaptors.push_back(std::move(adaptor));
}

// The adaptor registered first wins when several name the same type. The domain keeps ownership of
// the returned pointer, which is null if none matches.
const CrossBindingAdaptor* LuaDomain::FindAdaptor(std::string_view baseType) const {
    for (const auto& adaptor : m_adaptors) {
        for (const std::string& adapted : adaptor->AdaptedTypes()) {
            if (adapted == baseType) {
                return adaptor.get();
            }
        }
    }
    return nullptr;
}

void LuaDomain::RegisterShape(std::shared_ptr<const CallbackShape> shape) {
    auto [it, added] = m_shapes.emplace(shape->Type(), shape);
    // The kind tested is that of the shape already held: a later shape replaces a signature's,
    // while a converter stays even when another converter follows.
    if (!added && it->second->GetKind() != CallbackShape::Kind::Converter) {
        it->second = std::move(shape);  // a converter's rule holds over a signature's
    }
}

const CallbackShape* LuaDomain::FindShape(const std::type_info& callbackType) const {
    auto it = m_shapes.find(callbackType);
    return it == m_shapes.end() ? nullptr : it->second.get();
}

}  // namespace Script
