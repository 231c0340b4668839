/*
 * Connects host objects to script objects in a Lua domain and runs script methods on their behalf.
 * Bind sets the domain and the held slot, Resolve and LookUp turn a method name into a registry
 * slot, and Run or RunLookingUp makes the call. The domain is held weakly, and its raw address is
 * used only where it is known to be alive. ReleaseHalfCycles works across the halves of one domain
 * and frees those that keep it alive only through each other.
 */
#include "script/adaptors/ScriptHalf.h"

#include "engine/reflect/Type.h"
#include "script/bases/HostRecord.h"
#include "script/lua/LuaStack.h"

namespace Script {

ScriptHalf::~ScriptHalf() {
    if (std::shared_ptr<LuaDomain> domain = m_domain.lock()) {
        domain->RemoveHalf(this);
    }
}

void ScriptHalf::Bind(const std::shared_ptr<LuaDomain>& domain, ScriptObject keep) {
    if (std::shared_ptr<LuaDomain> previous = m_domain.lock()) {
        previous->RemoveHalf(this);
    }
    // Leaving the previous domain comes first, so binding again to the same domain ends with this
    // half registered.
    domain->AddHalf(this);
    // Both members must be set before SetHeldSlot, which tests the weak pointer and then reads the
    // Lua state through the raw address.
    m_domain = domain;
    m_domainAddress = domain.get();
    m_keep = std::move(keep);
    SetHeldSlot(m_keep ? m_keep->RegistryRef() : 0);
}

void ScriptHalf::SetHeldSlot(int slot) {
    m_heldSlot = slot;
    // Cleared first, so slot 0 or an expired domain leaves no stale address behind.
    m_heldMemory = nullptr;
    if (slot != 0 && !m_domain.expired()) {
        lua_State* L = m_domainAddress->State();
        lua_rawgeti(L, LUA_REGISTRYINDEX, slot);
        m_heldMemory = lua_topointer(L, -1);
        lua_pop(L, 1);
    }
}

ScriptObject ScriptHalf::Instance() const {
    if (m_keep) {
        return m_keep;
    }
    std::shared_ptr<LuaDomain> domain = m_domain.lock();
    if (!domain) {
        return nullptr;
    }
    lua_State* L = domain->State();
    lua_getfield(L, LUA_REGISTRYINDEX, Lua::kFolio);
    lua_getfield(L, -1, "instances");
    // The entry is keyed by this half's address. The folio, the instances table and the entry are
    // popped together, whether or not the entry was nil.
    lua_rawgetp(L, -1, this);
    ScriptObject instance = lua_isnil(L, -1) ? nullptr : Lua::MakeRef(L, -1, true);
    lua_pop(L, 3);
    return instance;
}

std::string ScriptHalf::ScriptClassName() const {
    ScriptObject instance = Instance();
    return instance ? Domain()->ClassNameOf(*instance) : std::string();
}

std::string ScriptHalf::ScriptText() const {
    ScriptObject instance = Instance();
    return instance ? Domain()->TextOf(*instance) : std::string();
}

bool ScriptHalf::LookUp(ForwardedMethod& m) {
    ScriptObject instance = Instance();
    if (!instance) {
        return false;  // not tied to its script object yet: looked up on a later call
    }
    m.looked = true;
    // Recorded even when no method is found: a miss at edit count 5 is not searched again until
    // the count moves to 6.
    m.lookedAt = static_cast<std::uint32_t>(m_domainAddress->ClassEdits());
    m.methodSlot = m_domainAddress->MethodSlot(*instance, m.name, m.params);
    return m.methodSlot != 0;
}

bool ScriptHalf::MayRun(ForwardedMethod& m) {
    // After a failed Resolve, equal edit counts mean a lookup found no method. Unequal counts mean
    // that the answer is still open.
    if (Resolve(m, false)) {
        return true;
    }
    // Not yet tied to its script object: no lookup was made.
    return !m_domain.expired() && m.lookedAt != static_cast<std::uint32_t>(m_domainAddress->ClassEdits());
}

Engine::Value ScriptHalf::RunLookingUp(ForwardedMethod& m, std::span<const Engine::Value> args) {
    ScriptObject instance = Instance();
    if (!instance || !instance->IsAlive()) {
        return {};
    }
    return m_domainAddress->CallSlots(m.methodSlot, instance->RegistryRef(), args);
}

Engine::Value ScriptHalf::Unguarded(ForwardedMethod& m, std::span<const Engine::Value> args) {
    return Resolve(m, false) ? Run(m, args) : Engine::Value();
}

Engine::Value ScriptHalf::Once(ForwardedMethod& m, std::span<const Engine::Value> args) {
    return Resolve(m, true) ? Run(m, args) : Engine::Value();
}

namespace {

/// How many of the value's handles (a list's included) share `anchor`.
int CopiesOf(const Engine::Value& value, const std::weak_ptr<void>& anchor) {
    if (const Engine::Boxed* boxed = value.GetBoxed()) {
        // Neither side ordering before the other means one shared control block. Stored addresses
        // play no part.
        return !boxed->object.owner_before(anchor) && !anchor.owner_before(boxed->object) ? 1 : 0;
    }
    int copies = 0;
    if (value.GetKind() == Engine::Value::Kind::List) {
        // Nested lists add up: two matching handles plus an inner list with one more give 3.
        for (const Engine::Value& item : value.AsList()) {
            copies += CopiesOf(item, anchor);
        }
    }
    return copies;
}

/// A half that only its script object (through `__host`) and its anchor own.
constexpr long kOwnersFromInside = 2;

}  // namespace

void ReleaseHalfCycles(LuaDomain& domain, long holders) {
    struct Held {
        ScriptHalf* half;
        ScriptHalf::HandleAnchor anchor;
        long handles;     ///< copies of the anchor's handles anywhere
        long inside = 0;  ///< of those, the ones in fields of halves only the domain owns
    };
    std::vector<Held> held;
    for (ScriptHalf* half : domain.Halves()) {
        ScriptHalf::HandleAnchor anchor = half->Handles();
        if (anchor.keepsDomain) {
            // This count is taken before any field is read, so the temporary handles made by
            // `field.get` below do not raise it.
            held.push_back({half, anchor, anchor.handles.use_count()});
        }
    }
    for (const Held& owner : held) {
        auto* record = dynamic_cast<HostRecord*>(owner.half);
        const Engine::TypeInfo* type = record ? Engine::Types::Find(typeid(*record)) : nullptr;
        if (!type || owner.anchor.halfOwners > kOwnersFromInside) {
            continue;  // held from outside: what its fields hold is held from outside too
        }
        for (const Engine::FieldInfo& field : type->fields) {
            Engine::Value value = field.get(dynamic_cast<const void*>(record));
            // The owner is in `held` too, so a handle stored in its own field is counted.
            for (Held& other : held) {
                other.inside += CopiesOf(value, other.anchor.handles);
            }
        }
    }
    long loopHeld = 0;
    for (const Held& h : held) {
        // With 2 handles, both found in fields, the half counts as loop-held; a third handle
        // elsewhere gives 2 against 3 and it does not.
        loopHeld += h.inside == h.handles ? 1 : 0;
    }
    // With 2 holders and 1 loop-held half, something else still needs the domain, so nothing is
    // released.
    if (loopHeld == 0 || loopHeld != holders) {
        return;
    }
    for (const Held& h : held) {
        h.half->ReleaseAnchor();
    }
}

ScriptHalf* HalfOf(const Engine::Value& value) {
    if (value.GetKind() == Engine::Value::Kind::Object) {
        return dynamic_cast<ScriptHalf*>(value.AsObject());
    }
    if (const Engine::Boxed* boxed = value.GetBoxed()) {
        // A boxed handle reaches its record through HostRecords first; the cast gives null when
        // that record is not a script half.
        return dynamic_cast<ScriptHalf*>(HostRecords::Find(*boxed));
    }
    return nullptr;
}

}  // namespace Script
