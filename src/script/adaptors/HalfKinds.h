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
            anchor = std::make_shared<Anchor>(Anchor{instance, owner});
            m_anchor = anchor;
        }
        HostRecords::Declare<Self>();
        return Engine::Value(
            Engine::Boxed{std::shared_ptr<void>(anchor, static_cast<Self*>(this)), &typeid(Self)});
    }

private:
    struct Anchor {
        ScriptObject instance;
        std::shared_ptr<void> owner;
    };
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
