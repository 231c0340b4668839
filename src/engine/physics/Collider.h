#pragma once

#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {

class Rigidbody;
struct ColliderEntry;

/// A shape on a node that rays hit, triggers see and bodies collide with.
///
/// A collider follows its node's world placement and scale; queries see the
/// placement as it is at the moment they are asked. It takes part while it is
/// enabled and its node is active in the hierarchy; disabling either takes it
/// out of the world at once, and every trigger or collision pair it was in is
/// told OnTriggerExit or OnCollisionExit on the remaining side.
///
/// A collider on a node with a Rigidbody, or below one, moves with that body.
/// Without one it is static: moving its node moves it, but nothing pushes it.
/// Collisions need a dynamic body on one side at least.
///
/// Events go, after each fixed step, to the enabled components of the
/// collider's node and of the node of the body it moves with, on both sides of
/// a pair. They may destroy, move or switch off anything. Main thread only.
class Collider : public Component {
public:
    /// A trigger does not collide; it reports enter, stay and exit for every
    /// collider it overlaps, static ones and other triggers included, but not
    /// for those on its own node or body. Rays hit triggers.
    bool isTrigger = false;

    ~Collider() override;

    /// The body this collider moves with: the nearest enabled Rigidbody on its
    /// node or an ancestor, or null.
    Rigidbody* AttachedRigidbody() const;
    /// The world-space box around the shape as its node is placed now.
    virtual Bounds GetBounds() const;

    static void Describe(TypeBuilder<Collider>& type);

protected:
    /// The shape's box in the node's own space, before the node's scale.
    virtual Bounds LocalBounds() const = 0;

private:
    friend class PhysicsWorld;

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    ColliderEntry* m_entry = nullptr;  ///< owned by the physics world while this takes part
};

/// A box of `size` about `center`, both in the node's own space.
class BoxCollider : public Collider {
public:
    Vector3 center{0.0f};
    /// Signs are ignored; a zero extent gives a flat box that rays still hit.
    Vector3 size{1.0f};

    static void Describe(TypeBuilder<BoxCollider>& type);

protected:
    Bounds LocalBounds() const override;
};

/// A sphere of `radius` about `center`; the radius scales by the node's
/// largest scale component.
class SphereCollider : public Collider {
public:
    Vector3 center{0.0f};
    float radius = 0.5f;

    static void Describe(TypeBuilder<SphereCollider>& type);

    /// The world-space centre and radius.
    Vector3 WorldCenter() const;
    float WorldRadius() const;
    Bounds GetBounds() const override;

protected:
    Bounds LocalBounds() const override;
};

}  // namespace Engine
