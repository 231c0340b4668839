/*
 * Gathers the character's bodies and colliders once in `Awake`, then flips them together with the
 * animator in `UseRagdoll`. `Start` makes the first switch, so it depends on the lists being
 * filled by then. An explosion runs as a routine that waits for fixed time to advance before it
 * pushes the bodies, and it does not turn the ragdoll on itself.
 */
#include "core/character/RagdollCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace {

/// Whether the node is switched on all the way up to `root`. While a scene
/// loads, a parent wakes before its children are active in the hierarchy,
/// so that flag cannot tell yet.
bool ActiveBelow(const Node& node, const Node& root) {
    // The walk stops before testing `root`, so a switched-off root does not exclude anything, and
    // `root` itself counts as active.
    for (const Node* at = &node; at && at != &root; at = at->Parent()) {
        if (!at->ActiveSelf()) {
            return false;
        }
    }
    return true;
}

}  // namespace

void RagdollCtrl::Awake() {
    for (Rigidbody* body : GetNode().GetComponentsInChildren<Rigidbody>(true)) {
        if (ActiveBelow(body->GetNode(), GetNode())) {
            m_bodies.emplace_back(body);
        }
    }
    for (Collider* collider : GetNode().GetComponentsInChildren<Collider>(true)) {
        if (ActiveBelow(collider->GetNode(), GetNode())) {
            m_colliders.emplace_back(collider);
        }
    }
    m_animator = GetNode().GetComponent<Animator>();
}

void RagdollCtrl::Start() {
    UseRagdoll(false);
}

void RagdollCtrl::UseRagdoll(bool value) {
    if (m_animator) {
        m_animator->SetEnabled(!value);
    }
    for (const Ref<Collider>& collider : m_colliders) {
        // The reference is tested on each switch, so an entry that no longer refers to a collider
        // is passed over.
        if (collider && collider->node() != node()) {
            collider->SetEnabled(value);
        }
    }
    for (const Ref<Rigidbody>& body : m_bodies) {
        if (body && body->node() != node()) {
            // A kinematic body ignores forces, so the flag is the inverse of the ragdoll state.
            body->isKinematic = !value;
        }
    }
}

void RagdollCtrl::AddExplosionForce(Vector3 explosionSource, float explosionRadius, float maxForce,
                                    float yModifier) {
    StartRoutine(Explode(explosionSource, explosionRadius, maxForce, yModifier));
}

Routine RagdollCtrl::Explode(Vector3 source, float radius, float force, float yModifier) {
    double asked = Time::FixedTime();
    // A request made at fixed time 2.00 with a step of 0.02 resumes once the clock reads 2.02.
    co_await Until([asked] { return Time::FixedTime() > asked; });
    for (const Ref<Rigidbody>& body : m_bodies) {
        if (body) {
            body->AddExplosionForce(force, source, radius, yModifier, ForceMode::Impulse);
        }
    }
}

void RagdollCtrl::Describe(TypeBuilder<RagdollCtrl>& type) {
    type.Base<Component>()
        .Method("UseRagdoll", &RagdollCtrl::UseRagdoll)
        .Method("AddExplosionForce", &RagdollCtrl::AddExplosionForce);
}
