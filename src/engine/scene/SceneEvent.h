#pragma once

#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

/// An event whose listeners are wired in the scene, each naming a target
/// object and one of its described operations, with an optional fixed
/// argument; code may add listeners too. Raising it calls the wired listeners
/// in order, then the added ones. The argument, when given, is an int.
class SceneEvent {
public:
    static constexpr bool kIsSceneEvent = true;

    struct Wired {
        Ref<Object> target;
        std::string method;
        Value argument;  ///< used when the event is raised without one
    };

    void Invoke(const Value& argument = {}) const;
    void AddListener(Delegate<void(const Value&)> listener) { m_added.push_back(std::move(listener)); }
    void RemoveListener(const Delegate<void(const Value&)>& listener);
    void RemoveAllListeners() { m_added.clear(); }
    void Wire(Wired wired) { m_wired.push_back(std::move(wired)); }
    const std::vector<Wired>& WiredListeners() const { return m_wired; }
    int ListenerCount() const { return static_cast<int>(m_wired.size() + m_added.size()); }

    /// Re-points wired targets inside a copied subtree.
    void Remap(const HandleMap& map);

private:
    std::vector<Wired> m_wired;
    std::vector<Delegate<void(const Value&)>> m_added;
};

/// Scene events are wired by scene files and code, not assigned as values.
template <>
struct ValueTraits<SceneEvent> {
    static Value To(const SceneEvent&) { return {}; }
    static SceneEvent From(const Value&) { throw BadValueCast("a scene event is not assigned from a value"); }
};

}  // namespace Engine
