#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/scene/Routine.h"

namespace Engine {

class Node;
class Collider;
template <class T>
class TypeBuilder;

/// Identifies a started routine, for StopRoutine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

/// Behaviour attached to a node. The node owns it.
///
/// Life cycle: `Awake` the first time its node is active in the hierarchy
/// (inside AddComponent, Instantiate or SetActive, after its stored fields are
/// set, even when disabled); `OnEnable` directly after when enabled; `Start`
/// before its first tick; then `FixedUpdate`, `Update` and `LateUpdate` while
/// active and enabled. Destroy takes effect at the end of the frame with
/// `OnDisable`, then `OnDestroy` if it ever woke. A component that does not
/// override a tick hook costs nothing per frame for it.
class Component : public Object {
public:
    Component();
    ~Component() override;

    Node& GetNode() const { return *m_node; }
    Node* node() const { return m_node; }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its node is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroying() const { return m_destroying; }

    template <class T>
    T* GetComponent() const;

    /// Starts a routine; it runs to its first wait at once. Ignored (and
    /// destroyed) when this component is not active and enabled.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls the described operation `method` (no arguments) after `delay`
    /// seconds of game time, then every `repeat` seconds when repeat > 0.
    void Invoke(std::string_view method, float delay, float repeat = 0);
    void InvokeRepeating(std::string_view method, float delay, float repeat) {
        Invoke(method, delay, repeat);
    }
    /// Cancels every pending invocation of this component, or those of one method.
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    /// "Type on path/of/node", for fault reports.
    std::string DebugName() const;

    static void Describe(TypeBuilder<Component>& type);

    // Engine callbacks; overridden by behaviours.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}
    /// The node's parent, or an ancestor's, has changed.
    virtual void OnParentChanged() {}

    /// The tick hooks, for the frame loop.
    enum Tick : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAllTicks = 7 };

private:
    friend class Node;
    friend class World;

    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_live = false;  ///< OnEnable has run without a matching OnDisable
    bool m_started = false;
    bool m_destroying = false;
    std::uint8_t m_ticks = kAllTicks;  ///< hooks not yet found to be the empty base ones
    int m_tickSlot[3] = {-1, -1, -1};
};

}  // namespace Engine
