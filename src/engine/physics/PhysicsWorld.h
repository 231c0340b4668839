#pragma once

// Internal to the physics module: the one header that shows Bullet. Only the
// module's own sources include it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/ContactEvents.h"

namespace Engine {

class Collider;
class Mesh;
class Node;
class Rigidbody;
class Rope;
struct BodyEntry;
struct ColliderEntry;
struct JointEntry;
class Joint;

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline float MaxAbs(Vector3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

/// The kinds of shape; `kUnknown` is a collider kind the world cannot shape,
/// which takes no room.
enum ShapeKind { kBox, kSphere, kMesh, kUnknown };
/// What a Bullet object's user pointer holds.
enum ObjectTag { kColliderTag = 1, kBodyTag = 2, kRopeTag = 3 };

inline ColliderEntry* ColliderOf(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderTag ? static_cast<ColliderEntry*>(object->getUserPointer())
                                                  : nullptr;
}
inline BodyEntry* BodyOf(const btCollisionObject* object) {
    return object->getUserIndex() == kBodyTag ? static_cast<BodyEntry*>(object->getUserPointer()) : nullptr;
}
inline Rope* RopeOf(const btCollisionObject* object) {
    return object->getUserIndex() == kRopeTag ? static_cast<Rope*>(object->getUserPointer()) : nullptr;
}

/// What a collider's shape was built from; a change rebuilds it.
struct ShapeKey {
    int kind = -1;
    Vector3 center{0.0f};
    Vector3 size{0.0f};
    float radius = 0;
    const Mesh* mesh = nullptr;
    std::uint64_t meshVersion = 0;
    bool convex = false;
    Vector3 scale{1.0f};
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

/// A triangle tree whose vertices may move without a rebuild.
class TriangleTree : public btBvhTriangleMeshShape {
public:
    using btBvhTriangleMeshShape::btBvhTriangleMeshShape;

    /// Takes the vertices' new places; `min` and `max` bound them all.
    void Refit(const btVector3& min, const btVector3& max) {
        getOptimizedBvh()->refit(getMeshInterface(), min, max);
        m_localAabbMin = min;
        m_localAabbMax = max;
    }
};

/// A concave mesh's triangles as Bullet sees them, with what a hit needs to
/// find its texture coordinates.
struct TriangleData {
    std::vector<float> positions;
    std::vector<int> indices;
    std::vector<Vector2> uv;
    const Mesh* mesh = nullptr;
    std::uint64_t version = 0;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<TriangleTree> tree;
};

/// A collider taking part in the world: its own object serves rays and
/// triggers; a collider that moves with a body also lends its shape to the
/// body's compound.
struct ColliderEntry {
    Collider* collider = nullptr;
    Node* node = nullptr;
    std::uint64_t serial = 0;  ///< rises in the order colliders join; orders events
    int kind = 0;
    ShapeKey key;
    bool built = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<TriangleData> triangles;  ///< concave meshes only
    /// Held so that the key's mesh address cannot be taken by another mesh.
    std::shared_ptr<const Mesh> builtMesh;
    std::unique_ptr<btCollisionObject> object;
    Matrix4 placedFrom{1.0f};  ///< the node matrix the object was placed from
    bool placed = false;
    bool inWorld = false;
    int layer = 0;
    bool trigger = false;
    Rigidbody* owner = nullptr;  ///< the attached body, triggers included
    BodyEntry* body = nullptr;   ///< the body whose compound holds the shape
    int child = -1;
    btTransform relative = btTransform::getIdentity();  ///< pose in the body node's frame
};

/// A rigid body taking part in the world.
struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    Node* node = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> children;
    /// Where the body's centre of mass lies in its node's frame; Bullet's body
    /// frame sits there, so that the body turns about it.
    btTransform centerOfMass = btTransform::getIdentity();
    bool rebuild = true;
    bool inWorld = false;
    // The settings the body was built with.
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    float drag = -1;
    float angularDrag = -1;
    int constraints = -1;
    int layer = 0;
    Vector3 placedPosition{0.0f};
    Quaternion placedRotation = Math::kIdentity;
    bool placed = false;
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
};

/// A joint's Bullet constraint and the bodies it was made between.
struct JointEntry {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;  ///< none: the world
    btTransform centerA = btTransform::getIdentity();
    btTransform centerB = btTransform::getIdentity();
};

/// The Bullet world behind the physics components. It lives for the process
/// and steps in the frame's fixed steps. Main thread only.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Add(Collider& collider);
    /// With `report`, pairs the collider was in are told their exit.
    void Remove(Collider& collider, bool report);
    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);
    /// Ropes are soft bodies in the same world; the world moves their fixed
    /// ends before each step and has them read their points back after it.
    void Add(Rope& rope, btSoftBody& body);
    void Remove(Rope& rope, btSoftBody& body);
    btSoftBodyWorldInfo& SoftBodyInfo() { return m_softInfo; }
    /// Joints take hold before each step, once their bodies take part.
    void Add(Joint& joint);
    void Remove(Joint& joint);
    /// Lets go of a joint's constraint; it takes hold again at the next step.
    void Release(JointEntry& entry);
    /// Which body each collider moves with may have changed.
    void MarkTopologyDirty() { m_topologyDirty = true; }

    void Sync();
    void Step();

    btCollisionWorld& Bullet() { return *m_world; }
    /// The box around everything in the world.
    void GetBounds(btVector3& min, btVector3& max) const { m_broadphase->getBroadphaseAabb(min, max); }

    Vector3 Gravity() const { return m_gravity; }
    void SetGravity(Vector3 gravity);
    bool LayersCollide(int a, int b) const { return (m_layerCollision[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);

private:
    class BroadphaseFilter;

    PhysicsWorld();

    void Reattach();
    void SyncCollider(ColliderEntry& entry);
    void BuildShape(ColliderEntry& entry, const ShapeKey& key);
    void BuildTriangles(ColliderEntry& entry, const Mesh& mesh);
    /// Takes the mesh's new vertex places when its triangles are as they were.
    bool RefitTriangles(ColliderEntry& entry, const Mesh& mesh);
    ShapeKey KeyOf(const ColliderEntry& entry, Vector3 scale) const;
    btTransform PoseOf(const ColliderEntry& entry) const;
    void PlaceInWorld(btCollisionObject& object, bool& inWorld, bool wanted);
    /// Wakes the dynamic bodies near an object that moves or goes, so that
    /// nothing sleeps in the air where it rested.
    void WakeBodiesOn(const btCollisionObject& object);
    void Retract(BodyEntry& entry);
    void SyncBody(BodyEntry& entry);
    void RebuildBody(BodyEntry& entry);
    static btTransform NodePose(const BodyEntry& entry);
    static void FindCenterOfMass(BodyEntry& entry);
    void ApplyMoves();
    void WriteBack();

    /// Makes, remakes or drops the joints' constraints for the bodies as they are.
    void SyncJoints();
    /// Before a body goes, the constraints on it must.
    void ReleaseJointsOn(const BodyEntry& body);
    void FindTriggerPairs();
    void FindCollisionPairs();
    /// Frees what was removed while callbacks ran, once none runs.
    void FreeRetired();

    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btSoftRigidDynamicsWorld> m_world;
    std::unique_ptr<BroadphaseFilter> m_filter;
    btSoftBodyWorldInfo m_softInfo;
    std::vector<Rope*> m_ropes;
    /// Rope contacts cache distances to shapes by address; a rebuilt shape
    /// must not be read from the cache of the one it replaced.
    bool m_shapesRebuilt = false;

    std::vector<std::unique_ptr<ColliderEntry>> m_colliders;
    std::vector<std::unique_ptr<BodyEntry>> m_bodies;
    std::vector<std::unique_ptr<JointEntry>> m_joints;
    /// Entries removed while callbacks run, freed when they are done.
    std::vector<std::unique_ptr<ColliderEntry>> m_retiredColliders;
    std::vector<std::unique_ptr<BodyEntry>> m_retiredBodies;
    std::uint64_t m_nextSerial = 0;
    bool m_topologyDirty = false;
    ContactEvents m_events;

    Vector3 m_gravity{0.0f, -9.81f, 0.0f};
    std::uint32_t m_layerCollision[32];
};

}  // namespace Engine
