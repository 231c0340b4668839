#include "script/adaptors/ScriptHalf.h"

#include "script/bases/HostRecord.h"
#include "script/lua/LuaStack.h"

namespace Script {

ScriptHalf::~ScriptHalf() = default;

void ScriptHalf::Bind(const std::shared_ptr<LuaDomain>& domain, ScriptObject keep) {
    m_domain = domain;
    m_domainAddress = domain.get();
    m_keep = std::move(keep);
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

bool ScriptHalf::Resolve(ForwardedMethod& m, bool once) {
    if (m.method && !m_domain.expired()) {  // the method lives in this half's domain
        return true;
    }
    if (once && m.looked) {
        return false;
    }
    m.looked = true;
    // Looking again finds nothing new until a script class gains a member.
    if (m_domain.expired() || m.missedAt == m_domainAddress->ClassEdits()) {
        return false;
    }
    ScriptObject instance = Instance();
    if (!instance) {
        return false;
    }
    m.method = m_domainAddress->FindMethod(*instance, m.name, m.params);
    m.missedAt = m.method ? 0 : m_domainAddress->ClassEdits();
    m.methodSlot = m.method ? m.method->RegistryRef() : 0;
    return m.method != nullptr;
}

Engine::Value ScriptHalf::Run(ForwardedMethod& m, std::span<const Engine::Value> args) {
    if (int held = HeldInstanceSlot(); held != 0 && !m_domain.expired()) {
        return m_domainAddress->CallSlots(m.methodSlot, held, args);  // the common case, without lookups
    }
    ScriptObject instance = Instance();
    std::shared_ptr<LuaDomain> domain = instance ? instance->Domain() : nullptr;
    if (!domain) {
        return {};
    }
    return domain->Call(*m.method, instance.get(), args);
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
