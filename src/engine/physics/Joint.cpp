/*
 * Keeps Bullet constraints in step with the scene's joints. Enabling a joint only registers an
 * entry; SyncJoints later builds the constraint once the bodies are in the world, and drops it
 * when a body leaves, changes shape or the constraint breaks. Release is the common way to let go,
 * used by Remove, Loosen, ReleaseJointsOn and SyncJoints alike. An entry without a constraint is a
 * joint waiting to take hold, or a broken one.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

namespace Engine {

namespace {

const btVector3 kHingeAxis(0, 0, 1);  ///< a hinge turns about its frame's z
const btVector3 kTwistAxis(1, 0, 0);  ///< a cone twists about its frame's x

/// The joint's frame in world space, its `along` axis on the joint's axis.
btTransform WorldFrame(const Joint& joint, const btVector3& along) {
    const Node& node = joint.GetNode();
    btVector3 axis = ToBullet(Math::Normalize(node.TransformDirection(joint.axis)));
    // Turns `along` onto the joint's axis by the shortest way: z onto x is a quarter turn about y.
    // A zero axis has no direction to turn to, so the frame stays unrotated.
    btQuaternion turn = axis.length2() > 0 ? shortestArcQuat(along, axis) : btQuaternion::getIdentity();
    return btTransform(turn, ToBullet(node.TransformPoint(joint.anchor)));
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& a, btRigidBody& b) {
    if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        // One world frame is expressed in the space of both bodies, so the two halves coincide at
        // this moment and the current placement becomes the rest pose. With unrotated bodies at x
        // 3 and 6 and the anchor at x 5, the local anchors are x 2 and x -1.
        btTransform frame = WorldFrame(joint, kHingeAxis);
        auto constraint = std::make_unique<btHingeConstraint>(a, b, a.getWorldTransform().inverse() * frame,
                                                              b.getWorldTransform().inverse() * frame);
        // Without a limit the hinge turns freely. Bullet takes radians, so -90 degrees becomes
        // about -1.571.
        if (hinge->useLimits) {
            constraint->setLimit(glm::radians(hinge->minAngle), glm::radians(hinge->maxAngle));
        }
        return constraint;
    }
    btTransform frame = WorldFrame(joint, kTwistAxis);
    btTransform inA = a.getWorldTransform().inverse() * frame;
    btTransform inB = b.getWorldTransform().inverse() * frame;
    if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
        auto constraint = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
        constraint->setLimit(glm::radians(character->swing1Limit), glm::radians(character->swing2Limit),
                             glm::radians(character->twistLimit));
        return constraint;
    }
    // A joint that is neither a hinge nor a character joint is held rigidly.
    return std::make_unique<btFixedConstraint>(a, b, inA, inB);
}

}  // namespace

// The entry points back at this joint, so it must be gone before the joint's memory is.
Joint::~Joint() {
    if (m_entry) {
        PhysicsWorld::Get().Remove(*this);
    }
}

void Joint::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Joint::OnDisable() {
    PhysicsWorld::Get().Remove(*this);
}

bool Joint::IsHolding() const {
    return m_entry && m_entry->constraint;
}

void Joint::Loosen() {
    if (m_entry) {
        // Only the constraint goes; the entry stays, and the next SyncJoints builds a new one from
        // the settings and placement of that time.
        PhysicsWorld::Get().Release(*m_entry);
    }
}

void PhysicsWorld::Add(Joint& joint) {
    if (joint.m_entry) {
        return;
    }
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &joint;
    joint.m_entry = entry.get();
    m_joints.push_back(std::move(entry));
}

void PhysicsWorld::Remove(Joint& joint) {
    JointEntry* entry = joint.m_entry;
    if (!entry) {
        return;
    }
    // The Bullet world refers to the constraint the entry owns, so it is taken out before the
    // entry is destroyed.
    Release(*entry);
    joint.m_entry = nullptr;
    std::erase_if(m_joints, [entry](const auto& owned) { return owned.get() == entry; });
}

void PhysicsWorld::Release(JointEntry& entry) {
    if (!entry.constraint) {
        return;
    }
    m_world->removeConstraint(entry.constraint.get());
    for (BodyEntry* body : {entry.a, entry.b}) {
        if (body && body->body) {
            // Sleeping bodies are not simulated; without waking, a body could stay hanging where
            // the joint had held it.
            body->body->activate(true);
        }
    }
    entry.constraint.reset();
    entry.a = nullptr;
    entry.b = nullptr;
}

void PhysicsWorld::ReleaseJointsOn(const BodyEntry& body) {
    for (auto& entry : m_joints) {
        if (entry->a == &body || entry->b == &body) {
            Release(*entry);
        }
    }
}

void PhysicsWorld::SyncJoints() {
    for (auto& owned : m_joints) {
        JointEntry& entry = *owned;
        Joint& joint = *entry.joint;
        if (entry.constraint && !entry.constraint->isEnabled()) {
            joint.m_broken = true;  // Bullet switches a constraint off when it breaks
        }
        if (joint.m_broken) {
            Release(entry);
            continue;
        }
        auto* own = joint.GetComponent<Rigidbody>();
        BodyEntry* a = own && own->m_entry && own->m_entry->inWorld ? own->m_entry : nullptr;
        // A connected body that has been destroyed is not the world: the joint lets go.
        bool toWorld = joint.connectedBody.GetHandle() == Handle{};
        BodyEntry* b = joint.connectedBody ? joint.connectedBody->m_entry : nullptr;
        // Needs a body of its own in the world, then either the world or a second body that takes
        // part. A body cannot be joined to itself.
        bool ready = a && (toWorld || (b && b->inWorld)) && a != b;
        // The constraint's frames are measured from the bodies' centres of mass, so a changed
        // centre makes them stale. The pointer tests come first: a null `a` differs from entry.a,
        // which is set while a constraint exists, so a->centerOfMass is not read.
        bool moved =
            entry.constraint && (entry.a != a || entry.b != b || !(entry.centerA == a->centerOfMass) ||
                                 (b && !(entry.centerB == b->centerOfMass)));
        if (entry.constraint && (!ready || moved)) {
            Release(entry);
        }
        if (!ready || entry.constraint) {
            continue;
        }
        // Bullet's shared fixed body stands in for the world; it has no BodyEntry, so entry.b
        // stays null.
        btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
        entry.constraint = MakeConstraint(joint, *a->body, other);
        if (std::isfinite(joint.breakForce)) {
            // Bullet compares impulses, not forces: 500 newtons over a 0.02 second step is a
            // threshold of 10.
            entry.constraint->setBreakingImpulseThreshold(joint.breakForce * Time::FixedDeltaTime());
        }
        entry.a = a;
        entry.b = b;
        entry.centerA = a->centerOfMass;
        entry.centerB = b ? b->centerOfMass : btTransform::getIdentity();
        // Bullet's flag says whether to disable collisions between the linked bodies, hence the
        // negation.
        m_world->addConstraint(entry.constraint.get(), !joint.enableCollision);
        a->body->activate(true);
    }
}

void Joint::Describe(TypeBuilder<Joint>& type) {
    // The broken state is exposed through its getter and not as a field.
    type.Base<Component>()
        .Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Field("enableCollision", &Joint::enableCollision)
        .Field("breakForce", &Joint::breakForce)
        .Property("IsHolding", &Joint::IsHolding)
        .Property("IsBroken", &Joint::IsBroken);
}

void FixedJoint::Describe(TypeBuilder<FixedJoint>& type) {
    type.Base<Joint>();
}

void HingeJoint::Describe(TypeBuilder<HingeJoint>& type) {
    // Angles are in degrees here; MakeConstraint converts them.
    type.Base<Joint>()
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("minAngle", &HingeJoint::minAngle)
        .Field("maxAngle", &HingeJoint::maxAngle);
}

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& type) {
    type.Base<Joint>()
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit)
        .Field("twistLimit", &CharacterJoint::twistLimit);
}

}  // namespace Engine
