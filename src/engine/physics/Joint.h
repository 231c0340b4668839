#pragma once

#include <limits>

#include "engine/physics/Rigidbody.h"

namespace Engine {

struct JointEntry;

/// Ties the Rigidbody on its node to `connectedBody`, or to the world when
/// that is unset, at `anchor` (in its node's local space). The connected
/// side is held where the anchor is when the joint takes hold: the first
/// fixed step after both bodies take part, and again whenever either body's
/// shape changes. A joint whose body leaves the world lets go until it
/// comes back, and for good when its connected body is destroyed. Linked bodies do not collide unless
/// `enableCollision` is set. Main thread only.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0.0f};
    Vector3 axis{1, 0, 0};  ///< in its node's local space
    bool enableCollision = false;
    /// Newtons past which the joint breaks for good (it stays, holding nothing).
    float breakForce = std::numeric_limits<float>::infinity();

    ~Joint() override;

    /// Whether the joint holds its bodies now.
    bool IsHolding() const;
    bool IsBroken() const { return m_broken; }

    static void Describe(TypeBuilder<Joint>& type);

protected:
    /// Takes effect when the joint next takes hold.
    void Loosen();

private:
    friend class PhysicsWorld;

    void OnEnable() override;
    void OnDisable() override;

    JointEntry* m_entry = nullptr;  ///< owned by the physics world while enabled
    bool m_broken = false;
};

/// Keeps both bodies in their relative placement.
class FixedJoint : public Joint {
public:
    static void Describe(TypeBuilder<FixedJoint>& type);
};

/// Lets the bodies turn about `axis` only, between `minAngle` and `maxAngle`
/// degrees from where they were when it took hold when `useLimits` is set.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float minAngle = -90;
    float maxAngle = 90;

    static void Describe(TypeBuilder<HingeJoint>& type);
};

/// A shoulder or hip: the body swings within a cone about `axis` (the two
/// swing limits, degrees, across it) and twists about it within `twistLimit`.
class CharacterJoint : public Joint {
public:
    float swing1Limit = 40;
    float swing2Limit = 40;
    float twistLimit = 20;

    static void Describe(TypeBuilder<CharacterJoint>& type);
};

}  // namespace Engine
