/*
 * Passes a body component's calls on to its Bullet body while `m_entry` is set; without an entry,
 * velocities live in the component and moves go straight to the node. Forces and torques first
 * sync the world, so that they act on current settings, and are dropped when the body is kinematic
 * or has no entry. Turning speeds are degrees here and radians in Bullet, converted on each way
 * through.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {
namespace {

/// `v` without the components along frozen axes; `first` is the flag of x.
Vector3 Unfrozen(Vector3 v, int constraints, int first) {
    // Each axis flag is twice the one before, so shifting `first` reaches y and z. With
    // constraints 10 (x and z frozen) and `first` 2, (1, 2, 3) becomes (0, 2, 0).
    for (int axis = 0; axis < 3; ++axis) {
        if (constraints & (first << axis)) {
            v[axis] = 0;
        }
    }
    return v;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // The world's entry holds a plain pointer to this component, so it must go before the
    // component does.
    if (m_entry) {
        PhysicsWorld::Get().Remove(*this);
    }
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Rigidbody::OnDisable() {
    // Both getters read the Bullet body while there is an entry, so the speeds must be saved
    // before Remove.
    m_velocity = Velocity();
    m_angularVelocity = AngularVelocity();
    PhysicsWorld::Get().Remove(*this);
}

void Rigidbody::OnParentChanged() {
    if (m_entry) {
        PhysicsWorld::Get().MarkTopologyDirty();
    }
}

Vector3 Rigidbody::Velocity() const {
    return m_entry ? FromBullet(m_entry->body->getLinearVelocity()) : m_velocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    velocity = Unfrozen(velocity, constraints, kFreezePositionX);
    m_velocity = velocity;
    if (m_entry) {
        m_entry->body->setLinearVelocity(ToBullet(velocity));
        // A sleeping body is not moved by the step, so a new velocity would have no effect without
        // waking it.
        m_entry->body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return m_entry ? glm::degrees(FromBullet(m_entry->body->getAngularVelocity())) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 degreesPerSecond) {
    degreesPerSecond = Unfrozen(degreesPerSecond, constraints, kFreezeRotationX);
    m_angularVelocity = degreesPerSecond;
    if (m_entry) {
        m_entry->body->setAngularVelocity(ToBullet(glm::radians(degreesPerSecond)));
        m_entry->body->activate(true);
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!m_entry || isKinematic) {
        return;
    }
    PhysicsWorld::Get().Sync();  // the body's mass must be current
    btRigidBody& body = *m_entry->body;
    float bodyMass = std::max(mass, 1e-7f);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBullet(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass; multiplying first cancels that. For mass 2, an
            // acceleration of 3 is given as force 6.
            body.applyCentralForce(ToBullet(force * bodyMass));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBullet(force));
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(ToBullet(force * bodyMass));
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!m_entry || isKinematic) {
        return;
    }
    PhysicsWorld::Get().Sync();
    btRigidBody& body = *m_entry->body;
    btVector3 t = ToBullet(torque);
    bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    if (perMass) {
        // Ignoring mass means ignoring the inertia too: scale by it.
        btVector3 inertia = body.getLocalInertia();
        // Bullet keeps inertia as three numbers along the body's own axes, so the torque is turned
        // into that frame, scaled per axis and turned back. Unrotated, with inertia (2, 4, 4), a
        // request of (0, 3, 0) becomes (0, 12, 0).
        t = body.getWorldTransform().getBasis() *
            (body.getWorldTransform().getBasis().transpose() * t * inertia);
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        body.applyTorque(t);
    } else {
        body.applyTorqueImpulse(t);
    }
    body.activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!m_entry || isKinematic) {
        return;
    }
    PhysicsWorld::Get().Sync();  // the body must stand where its node is
    // Distance and falloff are measured from this lowered centre too, not only the direction.
    Vector3 centre = position - Vector3(0, upwardsModifier, 0);
    Vector3 away = FromBullet(m_entry->body->getCenterOfMassPosition()) - centre;
    float distance = glm::length(away);
    if (radius > 0 && distance > radius) {
        return;
    }
    // At distance 1 of radius 4 the falloff is 0.75, so a force of 100 pushes with 75.
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    // A body exactly at the centre has no direction away from it; up is used, which also avoids
    // dividing by zero.
    Vector3 direction = distance > 0 ? away / distance : Math::kUp;
    AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (m_entry) {
        // Only the target is noted here; another call before it is used replaces it.
        m_entry->movePosition = position;
    } else {
        GetNode().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (m_entry) {
        m_entry->moveRotation = rotation;
    } else {
        GetNode().SetRotation(rotation);
    }
}

void Rigidbody::Sleep() {
    if (m_entry) {
        btRigidBody& body = *m_entry->body;
        // Speeds are cleared first, so that a later wake does not resume the old motion.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (m_entry) {
        m_entry->body->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    return m_entry && m_entry->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    // Fields are written directly, while the velocity properties go through their setters and so
    // respect frozen axes and wake the body.
    type.Base<Component>()
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Property("velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity)
        .Property("angularVelocity", &Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity)
        .Method("AddForce", &Rigidbody::AddForce)
        .Method("AddTorque", &Rigidbody::AddTorque)
        .Method("AddExplosionForce", &Rigidbody::AddExplosionForce)
        .Method("MovePosition", &Rigidbody::MovePosition)
        .Method("MoveRotation", &Rigidbody::MoveRotation)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("IsSleeping", &Rigidbody::IsSleeping);
}

}  // namespace Engine
