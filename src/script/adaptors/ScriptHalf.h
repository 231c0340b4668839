#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/base/Value.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/lua/LuaDomain.h"

namespace Script {

/// One forwarded operation of a host half: the script method it calls, found
/// on first use, and the re-entry flag of the guarded form. Small, as a
/// half's operations are read on every tick.
struct ForwardedMethod {
    const char* name;
    int params;
    int methodSlot = 0;          ///< the method's registry slot (held by the domain), or 0
    std::uint32_t lookedAt = 0;  ///< the domain's class edits at the last lookup
    bool entered = false;        ///< the script method is running (guarded form)
    bool looked = false;         ///< a lookup was made (looked-up-once form)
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
    /// The registry slot of the script object while this half holds it (so no
    /// lookup is needed), else 0.
    int HeldInstanceSlot() const { return m_heldSlot; }
    /// Where the script object lies while this half holds it, else null: a
    /// hint for fetching its memory ahead of a call (scripts' objects never move).
    const void* HeldInstanceMemory() const { return m_heldMemory; }
    std::string ScriptClassName() const;
    /// The script object's text form: its class's ToString, else the class's full name.
    std::string ScriptText() const;

    /// The value host code receives for the script object: `owner` is what
    /// keeps the half alive on the script side.
    virtual Engine::Value Share(const ScriptObject& instance, const std::shared_ptr<void>& owner) = 0;

    /// What handles given to host code share while any lives, and whether it
    /// holds the script object (and so the domain); none for halves that hand
    /// out no handles.
    struct HandleAnchor {
        std::weak_ptr<void> handles;
        bool keepsDomain = false;
        long halfOwners = 0;  ///< owners of the half itself, the anchor's own included
    };
    virtual HandleAnchor Handles() const { return {}; }
    /// Lets go of the script object and of the half: for a domain that only
    /// its own objects hold.
    virtual void ReleaseAnchor() {}

protected:
    /// Guarded form: the script method when found and not already running,
    /// the fallback otherwise. The lookup is made again once a script class
    /// has been edited.
    template <class Fallback>
    void Guarded(ForwardedMethod& m, std::span<const Engine::Value> args, Fallback fallback) {
        if (!Resolve(m, false) || m.entered) {
            fallback();
            return;
        }
        m.entered = true;
        if (m_heldSlot != 0) {
            m_domainAddress->CallSlotsForEffect(m.methodSlot, m_heldSlot, args);  // the common case
        } else {
            RunLookingUp(m, args);
        }
        m.entered = false;  // left set when the script raised: later calls take the fallback
    }
    /// False when the operation surely does nothing: the script has no such
    /// method, or its domain is gone. True while that is not known yet.
    bool MayRun(ForwardedMethod& m);
    /// Unguarded form: the script method when found, nothing otherwise.
    Engine::Value Unguarded(ForwardedMethod& m, std::span<const Engine::Value> args = {});
    /// Looked-up-once form: one lookup per half; nothing when it found none.
    Engine::Value Once(ForwardedMethod& m, std::span<const Engine::Value> args = {});
    /// True when the script method is known; inline, as every tick asks.
    bool Resolve(ForwardedMethod& m, bool once) {
        if (m_domain.expired()) {
            return false;
        }
        if (m.lookedAt == static_cast<std::uint32_t>(m_domainAddress->ClassEdits()) || (once && m.looked)) {
            return m.methodSlot != 0;
        }
        return LookUp(m);
    }
    Engine::Value Run(ForwardedMethod& m, std::span<const Engine::Value> args) {
        if (m_heldSlot != 0 && !m_domain.expired()) {
            return m_domainAddress->CallSlots(m.methodSlot, m_heldSlot, args);  // the common case
        }
        return RunLookingUp(m, args);
    }
    /// Held slot of the script object: set by the half kinds that hold it.
    void SetHeldSlot(int slot);

private:
    bool LookUp(ForwardedMethod& m);
    Engine::Value RunLookingUp(ForwardedMethod& m, std::span<const Engine::Value> args);

    std::weak_ptr<LuaDomain> m_domain;
    LuaDomain* m_domainAddress = nullptr;  ///< valid while m_domain has not expired
    int m_heldSlot = 0;
    const void* m_heldMemory = nullptr;
    ScriptObject m_keep;
};

/// After a reload: frees the domain when the only things holding it are
/// handles that its own host halves keep in their fields (a script object
/// stored in its own half, say) - a loop that neither the interpreter's
/// collector nor reference counts can see. `holders` is how many hold the
/// domain besides its app. Nothing changes while anything else holds it.
void ReleaseHalfCycles(LuaDomain& domain, long holders);

/// The host half of a script object found behind a host value, or null.
ScriptHalf* HalfOf(const Engine::Value& value);

/// Reads a forwarded operation's result: int, bool and float results must
/// be numbers or booleans; anything else is a type error.
template <class R>
R ResultAs(const Engine::Value& value, const char* operation) {
    try {
        return Engine::ValueTraits<R>::From(value);
    } catch (const Engine::BadValueCast& e) {
        throw ScriptError(std::string("type error: ") + operation + " returned " + value.KindName());
    }
}

}  // namespace Script
