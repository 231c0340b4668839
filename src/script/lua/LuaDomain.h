#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Value.h"
#include "script/lua/ModuleImage.h"
#include "script/lua/ScriptRef.h"

struct lua_State;

namespace Script {

class CrossBindingAdaptor;
class CallbackShape;
class LuaHeap;
class ScriptHalf;

/// One Lua interpreter holding a loaded script module: its classes, their
/// objects and the functions it hands to host code.
///
/// Scripts see the safe parts of the standard library only: no `io`, no
/// `os.execute`, no `debug`, no loading of binary chunks or native modules;
/// `require` finds files of the module. The prelude gives them `class`.
/// A domain lives while anything holds it strongly: its app, the handles of
/// its objects, the host halves placed in scenes. Callbacks made from its
/// functions do not keep it; they go dead with it. Main thread only.
///
/// A script may drop the last holder of its domain while the domain runs it:
/// the domain then counts as gone (its handles are dead) but is deleted only
/// when the outermost call into it returns.
class LuaDomain : public std::enable_shared_from_this<LuaDomain> {
public:
    static std::shared_ptr<LuaDomain> Create();
    ~LuaDomain();
    LuaDomain(const LuaDomain&) = delete;
    LuaDomain& operator=(const LuaDomain&) = delete;

    /// Runs every file of the module, each once, in name order (a file that
    /// requires another runs it first). Throws ScriptError.
    void Load(const ModuleImage& image);
    /// Runs one more chunk of source text, named for error messages.
    void Run(std::string_view chunkName, std::string_view source);

    bool HasClass(std::string_view fullName) const;
    std::vector<std::string> ClassNames() const;
    /// The full name of the nearest host base of a script class, or "".
    std::string HostBaseOf(std::string_view fullName) const;

    /// A new object of a script class, made with the arguments; null when the
    /// name is not a script class.
    ScriptObject New(std::string_view className, std::span<const Engine::Value> args);
    /// Calls method `method` of class `typeName` taking as many parameters as
    /// there are arguments, inherited ones included; on `instance` when given,
    /// as a static otherwise. Empty when the class or method is not found.
    std::optional<Engine::Value> Invoke(std::string_view typeName, std::string_view method,
                                        const ScriptRef* instance, std::span<const Engine::Value> args);
    /// The script method of the object's class (inherited included) named
    /// `name` that takes `params` parameters besides self, or null.
    ScriptObject FindMethod(const ScriptRef& instance, std::string_view name, int params);
    /// The registry slot of what FindMethod finds, or 0: the domain holds the
    /// method, so the slot stays valid while the domain lives. One lookup per
    /// class and name serves every object of the class until a class is edited.
    int MethodSlot(const ScriptRef& instance, std::string_view name, int params);
    /// Calls a script function, with `self` first when given.
    Engine::Value Call(const ScriptRef& function, const ScriptRef* self, std::span<const Engine::Value> args);
    /// As Call, with function and self given by the registry slots of live handles.
    Engine::Value CallSlots(int function, int self, std::span<const Engine::Value> args);
    /// As CallSlots, for a call whose result nobody reads.
    void CallSlotsForEffect(int function, int self, std::span<const Engine::Value> args);
    /// A method's parameter count: its Lua arity without self; -1 for varargs.
    int ParamCount(const ScriptRef& function);
    std::string ClassNameOf(const ScriptRef& instance);
    /// Identifies the referenced script value, equal for two handles on one value.
    const void* Identity(const ScriptRef& ref);
    /// The object's text form: its class's ToString when it has one, else the class's full name.
    std::string TextOf(const ScriptRef& instance);
    /// The object as a host value: the host half of an object derived from a
    /// host base, else the script object itself, boxed.
    Engine::Value ToValue(const ScriptRef& instance);

    void RegisterAdaptor(std::shared_ptr<CrossBindingAdaptor> adaptor);
    /// The adaptor of a host base (by its described name), or null.
    const CrossBindingAdaptor* FindAdaptor(std::string_view baseType) const;
    const std::vector<std::shared_ptr<CrossBindingAdaptor>>& Adaptors() const { return m_adaptors; }

    /// The callback shapes scripts may hand to host code, by callback type.
    void RegisterShape(std::shared_ptr<const CallbackShape> shape);
    const CallbackShape* FindShape(const std::type_info& callbackType) const;

    const ModuleImage& Image() const { return m_image; }
    /// Bytes the interpreter has allocated.
    std::size_t MemoryBytes() const;
    /// Runs a full collection: unreachable script objects let go of what they hold.
    void CollectGarbage();
    /// Grows whenever a script class gains a member, so a method lookup that
    /// found nothing stays valid while this is unchanged.
    std::uint64_t ClassEdits() const { return m_classEdits; }
    void NoteClassEdit();

    /// The host halves tied to the domain, for freeing it from their cycles.
    void AddHalf(ScriptHalf* half) { m_halves.insert(half); }
    void RemoveHalf(ScriptHalf* half) { m_halves.erase(half); }
    const std::unordered_set<ScriptHalf*>& Halves() const { return m_halves; }

    /// Bound to the domain's life: callbacks made from script functions target it.
    Engine::Object* Anchor() const { return m_anchor.get(); }
    lua_State* State() const { return m_state; }

private:
    /// Marks a call into the domain: the deleter waits for the last to end.
    /// Cheaper than holding a shared pointer per call, which costs two atomic
    /// operations on every tick of every script behaviour.
    class Busy {
    public:
        explicit Busy(LuaDomain& domain) : m_domain(domain) { ++m_domain.m_busy; }
        ~Busy() {
            if (--m_domain.m_busy == 0 && m_domain.m_released) {
                delete &m_domain;
            }
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        LuaDomain& m_domain;
    };

    LuaDomain();
    static void Release(LuaDomain* domain);
    struct StackBase {
        int base;         ///< the stack's top before the call
        bool ownHandler;  ///< a message handler was pushed for the call, above the base
    };
    /// Makes the call, leaving `results` results on the stack above the
    /// returned base (and the handler); throws ScriptError with the traceback.
    StackBase CallOnStack(int function, int self, std::span<const Engine::Value> args, int results);
    void OpenSandbox();

    std::unique_ptr<LuaHeap> m_heap;  ///< made before the interpreter, freed after it
    lua_State* m_state = nullptr;
    ModuleImage m_image;
    std::unique_ptr<Engine::Object> m_anchor;
    std::vector<std::shared_ptr<CrossBindingAdaptor>> m_adaptors;
    std::map<std::type_index, std::shared_ptr<const CallbackShape>> m_shapes;
    std::uint64_t m_classEdits = 1;
    int m_busy = 0;
    bool m_released = false;
    struct FoundMethod {
        std::uint64_t edits;
        ScriptObject method;  ///< null when the class has none
    };
    /// By class identity, method name and parameter count.
    std::map<std::tuple<const void*, std::string, int>, FoundMethod, std::less<>> m_methods;
    /// Methods found before a class edit: slots handed out stay valid.
    std::vector<ScriptObject> m_retiredMethods;
    std::unordered_set<ScriptHalf*> m_halves;
};

}  // namespace Script
