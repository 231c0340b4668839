#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {

struct BodyEntry;

/// How a force given to a body is applied.
enum class ForceMode {
    Force,           ///< newtons, over the next step
    Acceleration,    ///< ignores mass, over the next step
    Impulse,         ///< newton seconds, at once
    VelocityChange,  ///< ignores mass, at once
};

/// Axes a body may not move along or turn about; flags, combined with `|`.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

/// Makes its node a body that the simulation moves, with the colliders on the
/// node and below it (those not under another Rigidbody) as its shape. It
/// turns about the centre of its colliders' volume; triggers below it move
/// with it but add nothing to its shape. For the layer rule it is on its own
/// node's layer.
///
/// A dynamic body falls and collides, and writes its placement back to its
/// node after every fixed step; setting the node's placement yourself moves
/// the body there. A kinematic body follows its node and pushes dynamic
/// bodies out of its way. A body without colliders still falls. The settings
/// below may change at any time; they take effect at the next step or query.
/// A disabled body leaves its colliders behind as static ones and keeps its
/// velocity for when it comes back. Main thread only.
class Rigidbody : public Component {
public:
    float mass = 1;             ///< kilograms
    float drag = 0;             ///< slows movement: velocity loses drag × dt of itself per step
    float angularDrag = 0.05f;  ///< the same for turning
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = kFreezeNone;  ///< RigidbodyConstraints flags

    ~Rigidbody() override;

    /// World units per second. Setting it wakes the body.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Degrees per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 degreesPerSecond);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `position` with `force` at the centre,
    /// falling linearly to nothing at `radius` (no falloff when radius is 0).
    /// `upwardsModifier` lowers the centre by that much, so bodies lift.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    /// Moves the body to `position` during the next step: a kinematic body
    /// sweeps there and pushes what it meets; a dynamic one is placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    static void Describe(TypeBuilder<Rigidbody>& type);

private:
    friend class PhysicsWorld;

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    BodyEntry* m_entry = nullptr;  ///< owned by the physics world while this takes part
    Vector3 m_velocity{0.0f};      ///< kept while the body is out of the world
    Vector3 m_angularVelocity{0.0f};
};

}  // namespace Engine
