#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/base/Value.h"
#include "script/lua/LuaDomain.h"

namespace Script {

/// One forwarded operation of a host half: the script method it calls, found
/// on first use, and the re-entry flag of the guarded form.
struct ForwardedMethod {
    const char* name;
    int params;
    ScriptObject method;
    bool entered = false;        ///< the script method is running (guarded form)
    bool looked = false;         ///< the lookup was made (looked-up-once form)
    std::uint64_t missedAt = 0;  ///< the domain's class edits when a lookup last found nothing
    int methodSlot = 0;          ///< the method's registry slot, valid while `method` is set
};

/// The host half of a script object whose class derives from a host base:
/// host code holds and calls it like any object of the base, and it forwards
/// the base's virtual operations to the script object's methods.
///
/// A half placed in a scene (a component) keeps its script object and domain
/// alive. A record half is kept by whoever holds it: the handle host code gets
/// keeps the script object, which keeps the half.
class ScriptHalf {
public:
    virtual ~ScriptHalf();

    /// Ties a new half to its domain; `keep` holds the script object for halves
    /// that the scene owns.
    void Bind(const std::shared_ptr<LuaDomain>& domain, ScriptObject keep = nullptr);
    std::shared_ptr<LuaDomain> Domain() const { return m_domain.lock(); }
    /// The script object, or null when it or its domain is gone.
    virtual ScriptObject Instance() const;
    /// The registry slot of the script object when this half holds it (so no
    /// lookup is needed), else 0.
    virtual int HeldInstanceSlot() const { return m_keep ? m_keep->RegistryRef() : 0; }
    std::string ScriptClassName() const;
    /// The script object's text form: its class's ToString, else the class's full name.
    std::string ScriptText() const;

    /// The value host code receives for the script object: `owner` is what
    /// keeps the half alive on the script side.
    virtual Engine::Value Share(const ScriptObject& instance, const std::shared_ptr<void>& owner) = 0;

protected:
    /// Guarded form: the script method when found and not already running,
    /// the fallback otherwise. A failed lookup is repeated on the next call.
    template <class Fallback>
    Engine::Value Guarded(ForwardedMethod& m, std::span<const Engine::Value> args, Fallback fallback) {
        if (!Resolve(m, false) || m.entered) {
            return Call(fallback);
        }
        m.entered = true;
        Engine::Value result = Run(m, args);
        m.entered = false;  // left set when the script raised: later calls take the fallback
        return result;
    }
    /// Unguarded form: the script method when found, nothing otherwise.
    Engine::Value Unguarded(ForwardedMethod& m, std::span<const Engine::Value> args = {});
    /// Looked-up-once form: one lookup per half; nothing when it found none.
    Engine::Value Once(ForwardedMethod& m, std::span<const Engine::Value> args = {});
    bool Resolve(ForwardedMethod& m, bool once);
    Engine::Value Run(ForwardedMethod& m, std::span<const Engine::Value> args);

private:
    template <class F>
    static Engine::Value Call(F& fallback) {
        if constexpr (std::is_void_v<decltype(fallback())>) {
            fallback();
            return {};
        } else {
            return Engine::Value(fallback());
        }
    }

    std::weak_ptr<LuaDomain> m_domain;
    LuaDomain* m_domainAddress = nullptr;  ///< valid while m_domain has not expired
    ScriptObject m_keep;
};

/// The host half of a script object found behind a host value, or null.
ScriptHalf* HalfOf(const Engine::Value& value);

/// Reads a forwarded operation's result: int, bool and float results must
/// be numbers or booleans; anything else is a type error.
template <class R>
R ResultAs(const Engine::Value& value, const char* operation) {
    try {
        return value.As<R>();
    } catch (const Engine::BadValueCast& e) {
        throw ScriptError(std::string("type error: ") + operation + " returned " + value.KindName());
    }
}

}  // namespace Script
