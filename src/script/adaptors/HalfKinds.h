#pragma once

#include "engine/scene/Component.h"
#include "script/adaptors/ScriptHalf.h"
#include "script/bases/HostRecord.h"

namespace Script {

/// Mixin of record halves (`Self` derives from its host base and from this):
/// host code gets a handle that keeps the script object alive, and through
/// it the half; the same anchor serves every handle given out at one time.
template <class Self>
class RecordHalf : public ScriptHalf {
public:
    Engine::Value Share(const ScriptObject& instance, const std::shared_ptr<void>& owner) override {
        std::shared_ptr<Anchor> anchor = m_anchor.lock();
        if (!anchor) {
            anchor = std::make_shared<Anchor>(instance, owner, this);
            m_anchor = anchor;
            // A handle made while the domain is going does not keep it: no held slot then.
            SetHeldSlot(instance->KeptDomain() ? instance->RegistryRef() : 0);
        }
        HostRecords::Declare<Self>();
        return Engine::Value(
            Engine::Boxed{std::shared_ptr<void>(anchor, static_cast<Self*>(this)), &typeid(Self)});
    }
    /// While host code holds a handle, its anchor gives the script object
    /// without a lookup in the domain.
    ScriptObject Instance() const override {
        if (std::shared_ptr<Anchor> anchor = m_anchor.lock(); anchor && anchor->instance->IsAlive()) {
            return anchor->instance;
        }
        return ScriptHalf::Instance();
    }
    HandleAnchor Handles() const override {
        std::shared_ptr<Anchor> anchor = m_anchor.lock();
        if (!anchor) {
            return {};
        }
        return {m_anchor, anchor->instance && anchor->instance->KeptDomain(), anchor->owner.use_count()};
    }
    void ReleaseAnchor() override {
        if (std::shared_ptr<Anchor> anchor = m_anchor.lock()) {
            anchor->instance = nullptr;
            anchor->owner = nullptr;
        }
        SetHeldSlot(0);
    }

    ~RecordHalf() override {
        if (std::shared_ptr<Anchor> anchor = m_anchor.lock()) {
            anchor->half = nullptr;
        }
    }

private:
    struct Anchor {
        Anchor(ScriptObject i, std::shared_ptr<void> o, RecordHalf* h)
            : instance(std::move(i)), owner(std::move(o)), half(h) {}
        ~Anchor() {
            if (half) {
                half->SetHeldSlot(0);
            }
        }
        Anchor(const Anchor&) = delete;
        Anchor& operator=(const Anchor&) = delete;

        ScriptObject instance;
        std::shared_ptr<void> owner;
        RecordHalf* half;  ///< cleared when the half goes first
    };
    /// While it lives, the half's held slot is that of its script object.
    std::weak_ptr<Anchor> m_anchor;
};

/// Mixin of component halves: the scene owns them; host code holds a Ref.
template <class Self>
class ComponentHalf : public ScriptHalf {
public:
    Engine::Value Share(const ScriptObject&, const std::shared_ptr<void>&) override {
        return Engine::Value(static_cast<Engine::Object*>(static_cast<Self*>(this)));
    }
};

}  // namespace Script
