/*
 * Connects a component's own state to the world that runs it. Switching it on or off reaches the
 * world just when its node is active; otherwise the flag waits for the node to read it on
 * activation. Routines and delayed calls are forwarded to the world with this component as their
 * owner.
 */
#include "engine/scene/Component.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

Component::Component() = default;

Component::~Component() {
    World& world = World::Get();
    // Slots start at -1, so one at zero or above means the component is still listed for ticking.
    // One Disable call covers the component, hence the break.
    for (int i = 0; i < 3; ++i) {
        if (m_tickSlot[i] >= 0) {
            world.Disable(*this);
            break;
        }
    }
}

void Component::SetEnabled(bool enabled) {
    // With no change, or during destruction, the flag is stored and the world is not told.
    if (m_enabled == enabled || m_destroying) {
        m_enabled = enabled;
        return;
    }
    m_enabled = enabled;
    if (!m_node || !m_node->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        World::Get().Enable(*this);
    } else {
        World::Get().Disable(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && !m_destroying && m_node && m_node->ActiveInHierarchy();
}

// Arriving here shows that the hook ran its base version, so its bit is cleared: a mask of 7
// becomes 6. The other two tick hooks do the same with their own bits.
void Component::Update() {
    m_ticks &= ~kUpdate;
}
void Component::FixedUpdate() {
    m_ticks &= ~kFixedUpdate;
}
void Component::LateUpdate() {
    m_ticks &= ~kLateUpdate;
}

RoutineId Component::StartRoutine(Routine routine) {
    return World::Get().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    World::Get().StopRoutine(*this, id);
}
void Component::StopAllRoutines() {
    World::Get().StopRoutines(*this);
}

void Component::Invoke(std::string_view method, float delay, float repeat) {
    World::Get().Invoke(*this, std::string(method), delay, repeat);
}
void Component::CancelInvoke() {
    World::Get().CancelInvoke(*this, {});
}
void Component::CancelInvoke(std::string_view method) {
    World::Get().CancelInvoke(*this, method);
}
bool Component::IsInvoking(std::string_view method) const {
    return World::Get().IsInvoking(*this, method);
}

std::string Component::DebugName() const {
    const TypeInfo* type = Types::Of(*this);
    std::string name = type ? type->name : typeid(*this).name();
    return name + " on " + (m_node ? m_node->Path() : std::string("(detached)"));
}

void Component::Describe(TypeBuilder<Component>& type) {
    type.Property("enabled", &Component::Enabled, &Component::SetEnabled)
        .Method("IsActiveAndEnabled", &Component::IsActiveAndEnabled)
        .Method("SetEnabled", &Component::SetEnabled)
        .Method("CancelInvoke", static_cast<void (Component::*)()>(&Component::CancelInvoke));
}

}  // namespace Engine
