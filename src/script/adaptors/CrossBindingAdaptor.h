#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "script/adaptors/ScriptHalf.h"
#include "script/bases/HostRecord.h"

namespace Script {

/// Lets script classes derive from one host base (or implement a set of host
/// interfaces): it names the adapted types and makes the host half of each
/// new script object. One registry object per domain.
class CrossBindingAdaptor {
public:
    CrossBindingAdaptor(std::string name, std::vector<std::string> adaptedTypes)
        : m_name(std::move(name)), m_adapted(std::move(adaptedTypes)) {}
    virtual ~CrossBindingAdaptor() = default;

    const std::string& Name() const { return m_name; }
    /// Described names of the adapted base types.
    const std::vector<std::string>& AdaptedTypes() const { return m_adapted; }

    /// The host half of a new script object of a plain base: the value the
    /// script side holds, and the half. Throws for a component base.
    virtual std::pair<Engine::Value, ScriptHalf*> CreateHalf() const;
    /// Adds the host half of a new script object to `node`; component bases only.
    virtual Engine::Component* AddHalf(Engine::Node& node) const;

private:
    std::string m_name;
    std::vector<std::string> m_adapted;
};

/// The adaptor of a plain base whose host half is `Half`.
template <class Half>
class RecordAdaptor : public CrossBindingAdaptor {
public:
    using CrossBindingAdaptor::CrossBindingAdaptor;
    std::pair<Engine::Value, ScriptHalf*> CreateHalf() const override {
        auto half = std::make_shared<Half>();
        HostRecords::Declare<Half>();
        return {Engine::Value(Engine::Boxed{half, &typeid(Half)}), half.get()};
    }
};

/// The adaptor of a component base whose host half is `Half`.
template <class Half>
class ComponentAdaptor : public CrossBindingAdaptor {
public:
    using CrossBindingAdaptor::CrossBindingAdaptor;
    Engine::Component* AddHalf(Engine::Node& node) const override { return node.AddComponent<Half>(); }
};

}  // namespace Script
