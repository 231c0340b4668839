#include "script/adaptors/ScriptHalf.h"

#include "script/bases/HostRecord.h"
#include "script/lua/LuaStack.h"

namespace Script {

ScriptHalf::~ScriptHalf() = default;

void ScriptHalf::Bind(const std::shared_ptr<LuaDomain>& domain, ScriptObject keep) {
    m_domain = domain;
    m_domainAddress = domain.get();
    m_keep = std::move(keep);
    m_heldSlot = m_keep ? m_keep->RegistryRef() : 0;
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
    m.lookedAt = static_cast<std::uint32_t>(m_domainAddress->ClassEdits());
    m.methodSlot = m_domainAddress->MethodSlot(*instance, m.name, m.params);
    return m.methodSlot != 0;
}

bool ScriptHalf::MayRun(ForwardedMethod& m) {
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

ScriptHalf* HalfOf(const Engine::Value& value) {
    if (value.GetKind() == Engine::Value::Kind::Object) {
        return dynamic_cast<ScriptHalf*>(value.AsObject());
    }
    if (const Engine::Boxed* boxed = value.GetBoxed()) {
        return dynamic_cast<ScriptHalf*>(HostRecords::Find(*boxed));
    }
    return nullptr;
}

}  // namespace Script
