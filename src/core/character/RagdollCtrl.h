#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace Engine

/// Switches a character between its animator and a ragdoll of the bodies and
/// colliders below it. The bodies and colliders are those on active nodes
/// when it wakes; those on its own node (the character's capsule) are left as
/// they are. It starts animated. Main thread only.
class RagdollCtrl : public Engine::Component {
public:
    /// The ragdoll on (limbs collide and fall, the animator stops) or off.
    void UseRagdoll(bool value);
    /// Blows every gathered body, its own node's included, away from
    /// `explosionSource` as an impulse at the next fixed step.
    void AddExplosionForce(Engine::Vector3 explosionSource, float explosionRadius, float maxForce,
                           float yModifier);

    static void Describe(Engine::TypeBuilder<RagdollCtrl>& type);

private:
    void Awake() override;
    void Start() override;
    Engine::Routine Explode(Engine::Vector3 source, float radius, float force, float yModifier);

    std::vector<Engine::Ref<Engine::Rigidbody>> m_bodies;
    std::vector<Engine::Ref<Engine::Collider>> m_colliders;
    Engine::Ref<Engine::Animator> m_animator;
};
