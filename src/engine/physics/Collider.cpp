/*
 * Keeps colliders entered in the PhysicsWorld while they are enabled and works out their bounds.
 * Shapes supply a local box, which Collider::GetBounds turns into an axis-aligned world box; the
 * sphere replaces that step with its own. The body a collider belongs to is looked up through the
 * parents on each call, not stored.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

Collider::~Collider() {
    // Only a collider that still has an entry needs taking out of the world here.
    if (m_entry) {
        PhysicsWorld::Get().Remove(*this, false);
    }
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Get().Remove(*this, true);
}

void Collider::OnParentChanged() {
    if (m_entry) {
        // AttachedRigidbody depends on the chain of parents, so a move in the tree can change its
        // answer.
        PhysicsWorld::Get().MarkTopologyDirty();
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Node* at = node(); at; at = at->Parent()) {
        for (Rigidbody* body : at->GetComponents<Rigidbody>()) {
            // A disabled body is passed over and the search goes on, first on the same node and
            // then upwards.
            if (body->Enabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

Bounds Collider::GetBounds() const {
    Bounds local = LocalBounds();
    const Matrix4& toWorld = GetNode().LocalToWorld();
    Vector3 center(toWorld * Vector4(local.center, 1.0f));
    // The world box of a turned box: each world axis gathers the extents it sees.
    Matrix4 spread(1.0f);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            spread[column][row] = std::abs(toWorld[column][row]);
        }
    }
    // The zero w leaves the translation out. A box with extents 0.5 turned 45 degrees about z gets
    // 0.707 * 0.5 + 0.707 * 0.5 = 0.707 in x and y.
    Vector3 extents(spread * Vector4(local.extents, 0.0f));
    return {center, extents};
}

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Base<Component>()
        .Field("isTrigger", &Collider::isTrigger)
        .Property("attachedRigidbody",
                  [](const Collider& c) { return Ref<Rigidbody>(c.AttachedRigidbody()); });
}

Bounds BoxCollider::LocalBounds() const {
    // A negative size still gives positive extents: (-2, 4, 6) becomes (1, 2, 3).
    return {center, glm::abs(size) * 0.5f};
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

Vector3 SphereCollider::WorldCenter() const {
    return GetNode().TransformPoint(center);
}

float SphereCollider::WorldRadius() const {
    Vector3 scale = glm::abs(GetNode().LossyScale());
    // The largest axis wins, so the shape stays a sphere under uneven scale: radius 0.5 at scale
    // (1, 2, -3) gives 1.5.
    return radius * std::max({scale.x, scale.y, scale.z});
}

Bounds SphereCollider::LocalBounds() const {
    return {center, Vector3(radius)};
}

Bounds SphereCollider::GetBounds() const {
    // Turning a sphere does not change its box, whereas the base method would enlarge it, by about
    // 1.41 in two axes at 45 degrees.
    return {WorldCenter(), Vector3(WorldRadius())};
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

}  // namespace Engine
