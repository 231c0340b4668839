#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/base/Fault.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"

namespace Engine {
namespace {

/// `kUnknown` is a collider kind this world cannot shape; it takes no room.
enum ShapeKind { kBox, kSphere, kMesh, kUnknown };
enum ObjectTag { kColliderTag = 1, kBodyTag = 2 };

/// Physics runs first among the fixed-step hooks, before fixed tweens.
constexpr int kHookOrder = -100;
/// Bullet's skin around convex shapes; kept thin so that rays and triggers
/// meet surfaces where they are drawn.
constexpr float kBoxMargin = 0.01f;
constexpr float kHullMargin = 0.005f;
/// Contact points closer than this count as touching.
constexpr float kContactSlop = 0.005f;
/// The lightest a dynamic body may be.
constexpr float kMinimumMass = 1e-7f;
/// Inertia of a body that has no colliders, per kilogram.
constexpr float kBareInertia = 0.1f;
/// How far past the world's bounds an unlimited ray is followed.
constexpr float kRayMargin = 1.0f;

btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBullet(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

std::uint64_t HandleKey(const Object& object) {
    Handle handle = object.GetHandle();
    return (std::uint64_t{handle.index} << 32) | handle.generation;
}

float MaxAbs(Vector3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

/// Bullet's damping per second that takes away `drag` × dt of the velocity
/// in each fixed step.
float DampingOf(float drag) {
    double dt = Time::kFixedStep;
    double kept = std::max(0.0, 1.0 - drag * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(kept, 1.0 / dt), 0.0, 1.0));
}

ColliderEntry* ColliderOf(const btCollisionObject* object) {
    return object->getUserIndex() == kColliderTag ? static_cast<ColliderEntry*>(object->getUserPointer())
                                                  : nullptr;
}
BodyEntry* BodyOf(const btCollisionObject* object) {
    return object->getUserIndex() == kBodyTag ? static_cast<BodyEntry*>(object->getUserPointer()) : nullptr;
}

bool IsConcave(const ColliderEntry& entry) {
    return entry.triangles != nullptr;
}

}  // namespace

/// Decides which objects the simulation pairs: bodies with bodies and with
/// static colliders, as the layer rule allows. Triggers and the query objects
/// of colliders that ride on a body never take part in the simulation.
class PhysicsWorld::BroadphaseFilter : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(const PhysicsWorld& world) : m_world(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        int layerA = 0;
        int layerB = 0;
        if (!Simulated(a, layerA) || !Simulated(b, layerB)) {
            return false;
        }
        if (!BodyOf(a) && !BodyOf(b)) {
            return false;
        }
        return m_world.LayersCollide(layerA, layerB);
    }

private:
    static bool Simulated(const btCollisionObject* object, int& layer) {
        if (BodyEntry* body = BodyOf(object)) {
            layer = body->layer;
            return !body->children.empty();
        }
        ColliderEntry* collider = ColliderOf(object);
        if (!collider || collider->trigger || collider->body) {
            return false;
        }
        layer = collider->layer;
        return true;
    }

    const PhysicsWorld& m_world;
};

PhysicsWorld& PhysicsWorld::Get() {
    // Lives for the process: components may be destroyed during static destruction.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld()
    : m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                        m_solver.get(), m_configuration.get())),
      m_filter(std::make_unique<BroadphaseFilter>(*this)) {
    std::fill(std::begin(m_layerCollision), std::end(m_layerCollision), ~0u);
    m_world->setGravity(ToBullet(m_gravity));
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    Frame::AddHook(
        Phase::FixedStep, [this] { Step(); }, kHookOrder);
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    m_gravity = gravity;
    m_world->setGravity(ToBullet(gravity));
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    if (collide) {
        m_layerCollision[a] |= 1u << b;
        m_layerCollision[b] |= 1u << a;
    } else {
        m_layerCollision[a] &= ~(1u << b);
        m_layerCollision[b] &= ~(1u << a);
    }
    // Pairs already found must be weighed again.
    for (auto& entry : m_colliders) {
        PlaceInWorld(*entry->object, entry->inWorld, false);
    }
    for (auto& entry : m_bodies) {
        entry->rebuild = true;
    }
}

// --- Membership -------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider.m_entry) {
        return;
    }
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->node = collider.node();
    entry->serial = ++m_nextSerial;
    entry->kind = dynamic_cast<BoxCollider*>(&collider)      ? kBox
                  : dynamic_cast<SphereCollider*>(&collider) ? kSphere
                  : dynamic_cast<MeshCollider*>(&collider)   ? kMesh
                                                             : kUnknown;
    entry->object = std::make_unique<btCollisionObject>();
    entry->object->setUserIndex(kColliderTag);
    entry->object->setUserPointer(entry.get());
    entry->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    collider.m_entry = entry.get();
    m_colliders.push_back(std::move(entry));
    m_topologyDirty = true;
}

void PhysicsWorld::Remove(Collider& collider, bool report) {
    ColliderEntry* entry = collider.m_entry;
    if (!entry) {
        return;
    }
    collider.m_entry = nullptr;
    PlaceInWorld(*entry->object, entry->inWorld, false);
    if (BodyEntry* body = entry->body) {
        std::erase(body->children, entry);
        entry->body = nullptr;
        RebuildBody(*body);  // its compound must not keep the shape that goes now
    }
    auto found = std::find_if(m_colliders.begin(), m_colliders.end(),
                              [entry](const auto& owned) { return owned.get() == entry; });
    std::unique_ptr<ColliderEntry> owned = std::move(*found);
    m_colliders.erase(found);

    // Pairs end because this side goes; the other side hears of it now, while
    // this collider still lives to be named.
    std::vector<Pending> exits;
    std::uint64_t key = HandleKey(collider);
    auto take = [&](PairMap& pairs, Event exit) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->first.a == key || it->first.b == key) {
                bool gone = it->second.a.GetHandle() == collider.GetHandle();
                exits.push_back({exit, it->second, !gone, gone});
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    };
    take(m_triggerPairs, Event::TriggerExit);
    take(m_collisionPairs, Event::CollisionExit);

    if (m_dispatching > 0) {
        m_retiredColliders.push_back(std::move(owned));
    }
    owned.reset();
    if (report && !exits.empty()) {
        Dispatch(exits);
    }
}

void PhysicsWorld::Add(Rigidbody& rigidbody) {
    if (rigidbody.m_entry) {
        return;
    }
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &rigidbody;
    entry->node = rigidbody.node();
    entry->empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, entry->empty.get());
    entry->body = std::make_unique<btRigidBody>(info);
    entry->body->setUserIndex(kBodyTag);
    entry->body->setUserPointer(entry.get());
    entry->body->setLinearVelocity(ToBullet(rigidbody.m_velocity));
    entry->body->setAngularVelocity(ToBullet(glm::radians(rigidbody.m_angularVelocity)));
    rigidbody.m_entry = entry.get();
    m_bodies.push_back(std::move(entry));
    m_topologyDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
    BodyEntry* entry = rigidbody.m_entry;
    if (!entry) {
        return;
    }
    rigidbody.m_entry = nullptr;
    if (entry->inWorld) {
        m_world->removeRigidBody(entry->body.get());
        entry->inWorld = false;
    }
    for (ColliderEntry* child : entry->children) {
        child->body = nullptr;
        child->built = false;  // it stays as a static collider, with its own response
    }
    for (auto& collider : m_colliders) {
        if (collider->owner == &rigidbody) {
            collider->owner = nullptr;
        }
    }
    auto found = std::find_if(m_bodies.begin(), m_bodies.end(),
                              [entry](const auto& owned) { return owned.get() == entry; });
    if (m_dispatching > 0) {
        m_retiredBodies.push_back(std::move(*found));
    }
    m_bodies.erase(found);
    m_topologyDirty = true;
}

// --- Keeping up with the scene ----------------------------------------------

void PhysicsWorld::Sync() {
    for (auto& entry : m_colliders) {
        if (entry->collider->isTrigger != entry->trigger) {
            m_topologyDirty = true;
        }
    }
    if (m_topologyDirty) {
        Reattach();
    }
    for (auto& entry : m_colliders) {
        SyncCollider(*entry);
    }
    for (auto& entry : m_bodies) {
        SyncBody(*entry);
    }
}

void PhysicsWorld::Reattach() {
    m_topologyDirty = false;
    for (auto& entry : m_colliders) {
        Rigidbody* owner = entry->collider->AttachedRigidbody();
        if (owner && !owner->m_entry) {
            owner = nullptr;
        }
        bool trigger = entry->collider->isTrigger;
        BodyEntry* body = owner && !trigger ? owner->m_entry : nullptr;
        if (trigger != entry->trigger) {
            entry->trigger = trigger;
            entry->built = false;  // a trigger mesh is taken as its hull
            PlaceInWorld(*entry->object, entry->inWorld, false);
        }
        entry->owner = owner;
        if (body == entry->body) {
            continue;
        }
        if (entry->body) {
            std::erase(entry->body->children, entry.get());
            Retract(*entry->body);
        }
        entry->body = body;
        if (body) {
            body->children.push_back(entry.get());
            body->rebuild = true;
        }
        entry->built = false;  // a concave mesh on a dynamic body is taken as its hull
        PlaceInWorld(*entry->object, entry->inWorld, false);
    }
}

ShapeKey PhysicsWorld::KeyOf(const ColliderEntry& entry, Vector3 scale) const {
    ShapeKey key;
    key.kind = entry.kind;
    key.scale = scale;
    switch (entry.kind) {
        case kBox: {
            auto* box = static_cast<const BoxCollider*>(entry.collider);
            key.center = box->center;
            key.size = box->size;
            break;
        }
        case kSphere: {
            auto* sphere = static_cast<const SphereCollider*>(entry.collider);
            key.center = sphere->center;
            key.radius = sphere->radius;
            break;
        }
        case kMesh: {
            auto* mesh = static_cast<const MeshCollider*>(entry.collider);
            key.mesh = mesh->sharedMesh.get();
            key.meshVersion = key.mesh ? key.mesh->Version() : 0;
            bool tumbles = entry.body && !entry.owner->isKinematic;
            key.convex = mesh->convex || entry.trigger || tumbles;
            break;
        }
        default:
            break;
    }
    return key;
}

btTransform PhysicsWorld::PoseOf(const ColliderEntry& entry) const {
    return Pose(entry.node->TransformPoint(entry.key.center), entry.node->Rotation());
}

void PhysicsWorld::BuildShape(ColliderEntry& entry, const ShapeKey& key) {
    entry.key = key;
    entry.built = true;
    entry.builtMesh =
        key.kind == kMesh ? static_cast<const MeshCollider*>(entry.collider)->sharedMesh : nullptr;
    const Vector3 scale = key.scale;
    switch (key.kind) {
        case kBox: {
            Vector3 half = glm::abs(key.size * scale) * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBullet(half));
            box->setMargin(std::min({kBoxMargin, half.x, half.y, half.z}));
            entry.shape = std::move(box);
            entry.triangles.reset();
            return;
        }
        case kSphere:
            entry.shape = std::make_unique<btSphereShape>(key.radius * MaxAbs(scale));
            entry.triangles.reset();
            return;
        default:
            break;
    }
    const Mesh* mesh = key.mesh;
    if (!mesh || mesh->VertexCount() == 0 || mesh->AllTriangles().empty()) {
        entry.shape = std::make_unique<btEmptyShape>();
        entry.triangles.reset();
        return;
    }
    if (key.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vector3 p : mesh->Positions()) {
            hull->addPoint(ToBullet(p * scale), false);
        }
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        entry.shape = std::move(hull);
        entry.triangles.reset();
        return;
    }
    if (!entry.triangles || entry.triangles->mesh != mesh || entry.triangles->version != key.meshVersion) {
        BuildTriangles(entry, *mesh);
    }
    entry.shape =
        std::make_unique<btScaledBvhTriangleMeshShape>(entry.triangles->tree.get(), ToBullet(scale));
}

void PhysicsWorld::BuildTriangles(ColliderEntry& entry, const Mesh& mesh) {
    auto data = std::make_unique<TriangleData>();
    data->mesh = &mesh;
    data->version = mesh.Version();
    for (Vector3 p : mesh.Positions()) {
        data->positions.insert(data->positions.end(), {p.x, p.y, p.z});
    }
    for (std::uint32_t index : mesh.AllTriangles()) {
        data->indices.push_back(static_cast<int>(index));
    }
    if (mesh.UV().size() == mesh.Positions().size()) {
        data->uv = mesh.UV();
    }
    data->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
        mesh.VertexCount(), data->positions.data(), static_cast<int>(3 * sizeof(float)));
    data->tree = std::make_unique<btBvhTriangleMeshShape>(data->arrays.get(), true);
    // The scaled wrapper refers to the old tree: drop it first.
    entry.shape.reset();
    entry.triangles = std::move(data);
}

void PhysicsWorld::PlaceInWorld(btCollisionObject& object, bool& inWorld, bool wanted) {
    if (inWorld == wanted) {
        return;
    }
    if (wanted) {
        m_world->addCollisionObject(&object);
    } else {
        m_world->removeCollisionObject(&object);
    }
    inWorld = wanted;
}

void PhysicsWorld::SyncCollider(ColliderEntry& entry) {
    const Matrix4& placement = entry.node->LocalToWorld();
    bool moved = !entry.placed || placement != entry.placedFrom;
    ShapeKey key = KeyOf(entry, moved ? entry.node->LossyScale() : entry.key.scale);
    bool reshaped = !entry.built || key != entry.key;
    int layer = entry.node->Layer();
    if (reshaped || layer != entry.layer) {
        // Leaving the world drops the pairs found with the old shape or layer.
        PlaceInWorld(*entry.object, entry.inWorld, false);
        entry.layer = layer;
    }
    if (reshaped) {
        if (entry.body) {
            Retract(*entry.body);
        }
        BuildShape(entry, key);
        entry.object->setCollisionShape(entry.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (entry.trigger || entry.body) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        entry.object->setCollisionFlags(flags);
        if (entry.body) {
            entry.body->rebuild = true;
        }
    }
    if (moved || reshaped) {
        entry.object->setWorldTransform(PoseOf(entry));
        entry.placedFrom = placement;
        entry.placed = true;
        if (entry.inWorld) {
            m_world->updateSingleAabb(entry.object.get());
        }
    }
    PlaceInWorld(*entry.object, entry.inWorld, true);
    if (moved && entry.body && !entry.body->rebuild) {
        btTransform relative = NodePose(*entry.body).inverse() * entry.object->getWorldTransform();
        if (!(relative == entry.relative)) {
            entry.relative = relative;
            entry.body->compound->updateChildTransform(entry.child,
                                                       entry.body->centerOfMass.inverse() * relative);
            if (entry.body->inWorld) {
                m_world->updateSingleAabb(entry.body->body.get());
            }
        }
    }
}

void PhysicsWorld::Retract(BodyEntry& entry) {
    // Until it is rebuilt, the body's compound may hold shapes that are about
    // to go: keep it out of Bullet's sight.
    if (entry.inWorld) {
        m_world->removeRigidBody(entry.body.get());
        entry.inWorld = false;
    }
    entry.rebuild = true;
}

void PhysicsWorld::SyncBody(BodyEntry& entry) {
    const Rigidbody& rigidbody = *entry.rigidbody;
    bool changed = rigidbody.mass != entry.mass || rigidbody.isKinematic != entry.kinematic ||
                   rigidbody.useGravity != entry.gravity || rigidbody.constraints != entry.constraints ||
                   entry.node->Layer() != entry.layer;
    if (changed || entry.rebuild) {
        RebuildBody(entry);
    }
    btRigidBody& body = *entry.body;
    if (rigidbody.drag != entry.drag || rigidbody.angularDrag != entry.angularDrag) {
        entry.drag = rigidbody.drag;
        entry.angularDrag = rigidbody.angularDrag;
        body.setDamping(DampingOf(entry.drag), DampingOf(entry.angularDrag));
    }
    Vector3 position = entry.node->Position();
    Quaternion rotation = entry.node->Rotation();
    if (entry.placed && position == entry.placedPosition && rotation == entry.placedRotation) {
        return;
    }
    // The node was placed by hand (or for the first time): the body goes there.
    entry.placedPosition = position;
    entry.placedRotation = rotation;
    btTransform pose = Pose(position, rotation) * entry.centerOfMass;
    body.setWorldTransform(pose);
    if (!entry.kinematic || !entry.placed) {
        body.setInterpolationWorldTransform(pose);
    }
    entry.placed = true;
    body.activate(true);
    if (entry.inWorld) {
        m_world->updateSingleAabb(&body);
    }
}

void PhysicsWorld::RebuildBody(BodyEntry& entry) {
    entry.rebuild = false;
    const Rigidbody& rigidbody = *entry.rigidbody;
    btRigidBody& body = *entry.body;
    if (entry.inWorld) {
        m_world->removeRigidBody(&body);
        entry.inWorld = false;
    }
    btTransform nodePose = NodePose(entry);
    btTransform toNode = nodePose.inverse();
    for (ColliderEntry* child : entry.children) {
        if (!child->built) {
            SyncCollider(*child);
        }
        child->relative = toNode * PoseOf(*child);
    }
    btTransform oldCenter = entry.centerOfMass;
    FindCenterOfMass(entry);
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(entry.children.size()));
    btTransform fromCenter = entry.centerOfMass.inverse();
    for (ColliderEntry* child : entry.children) {
        child->child = compound->getNumChildShapes();
        compound->addChildShape(fromCenter * child->relative, child->shape.get());
    }
    entry.compound = std::move(compound);
    bool bare = entry.children.empty();
    body.setCollisionShape(bare ? static_cast<btCollisionShape*>(entry.empty.get()) : entry.compound.get());

    entry.mass = rigidbody.mass;
    entry.kinematic = rigidbody.isKinematic;
    entry.gravity = rigidbody.useGravity;
    entry.constraints = rigidbody.constraints;
    entry.layer = entry.node->Layer();
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (entry.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        float mass = std::max(entry.mass, kMinimumMass);
        btVector3 inertia(kBareInertia * mass, kBareInertia * mass, kBareInertia * mass);
        if (!bare) {
            entry.compound->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    int c = entry.constraints;
    body.setLinearFactor(
        btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
    // The factors hold back forces only; a frozen axis keeps no speed either.
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    body.setFlags(entry.gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    btTransform bodyPose = nodePose * entry.centerOfMass;
    body.setWorldTransform(bodyPose);
    if (!entry.placed || !entry.kinematic || !(oldCenter == entry.centerOfMass)) {
        body.setInterpolationWorldTransform(bodyPose);
    }
    body.updateInertiaTensor();
    m_world->addRigidBody(&body);
    if (!entry.gravity) {
        body.setGravity(btVector3(0, 0, 0));
    }
    entry.inWorld = true;
}

btTransform PhysicsWorld::NodePose(const BodyEntry& entry) {
    return Pose(entry.node->Position(), entry.node->Rotation());
}

void PhysicsWorld::FindCenterOfMass(BodyEntry& entry) {
    // Each collider weighs as much as the box around it holds, as if the body
    // were of one even density; flat ones weigh alike.
    constexpr float kLeastVolume = 1e-6f;
    btVector3 sum(0, 0, 0);
    float total = 0;
    for (const ColliderEntry* child : entry.children) {
        btVector3 min;
        btVector3 max;
        child->shape->getAabb(child->relative, min, max);
        btVector3 size = max - min;
        float weight = size.x() * size.y() * size.z() + kLeastVolume;
        sum += (min + max) * 0.5f * weight;
        total += weight;
    }
    entry.centerOfMass =
        btTransform(btQuaternion::getIdentity(), total > 0 ? sum / total : btVector3(0, 0, 0));
}

// --- The fixed step ---------------------------------------------------------

void PhysicsWorld::Step() {
    Sync();
    ApplyMoves();
    m_world->stepSimulation(Time::FixedDeltaTime(), 0);
    WriteBack();
    Sync();

    std::vector<Pending> events;
    Report(m_triggerPairs, FindTriggerPairs(), Event::TriggerEnter, Event::TriggerStay, Event::TriggerExit,
           events);
    Report(m_collisionPairs, FindCollisionPairs(), Event::CollisionEnter, std::nullopt, Event::CollisionExit,
           events);
    Dispatch(events);
}

void PhysicsWorld::ApplyMoves() {
    for (auto& entry : m_bodies) {
        if (!entry->movePosition && !entry->moveRotation) {
            continue;
        }
        btRigidBody& body = *entry->body;
        Vector3 position = entry->movePosition.value_or(entry->node->Position());
        Quaternion rotation = entry->moveRotation.value_or(entry->node->Rotation());
        btTransform pose = Pose(position, rotation) * entry->centerOfMass;
        body.setWorldTransform(pose);
        if (!entry->kinematic) {
            body.setInterpolationWorldTransform(pose);
        }
        body.activate(true);
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& entry : m_bodies) {
        bool moved = entry->movePosition || entry->moveRotation;
        entry->movePosition.reset();
        entry->moveRotation.reset();
        btRigidBody& body = *entry->body;
        if (!moved && (entry->kinematic || !body.isActive())) {
            continue;
        }
        btTransform pose = body.getWorldTransform() * entry->centerOfMass.inverse();
        entry->node->SetPosition(FromBullet(pose.getOrigin()));
        entry->node->SetRotation(FromBullet(pose.getRotation()));
        // Remember what the node answers, so that only a placement by hand counts as a move.
        entry->placedPosition = entry->node->Position();
        entry->placedRotation = entry->node->Rotation();
    }
}

// --- Pairs and their events ---------------------------------------------------

namespace {

struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct TouchTest : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= kContactSlop) {
            touching = true;
        }
        return 0;
    }
};

}  // namespace

PhysicsWorld::PairMap PhysicsWorld::FindTriggerPairs() {
    PairMap found;
    for (auto& trigger : m_colliders) {
        if (!trigger->trigger || !trigger->inWorld) {
            continue;
        }
        btVector3 min;
        btVector3 max;
        trigger->object->getCollisionShape()->getAabb(trigger->object->getWorldTransform(), min, max);
        CandidateCollector candidates;
        m_broadphase->aabbTest(min, max, candidates);
        std::vector<ColliderEntry*> others;
        for (const btCollisionObject* object : candidates.found) {
            if (ColliderEntry* other = ColliderOf(object)) {
                others.push_back(other);
            }
        }
        std::sort(others.begin(), others.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
        for (ColliderEntry* other : others) {
            if (other == trigger.get() || other->node == trigger->node ||
                (other->owner && other->owner == trigger->owner) ||
                !LayersCollide(other->layer, trigger->layer)) {
                continue;
            }
            PairKey key = KeyOf(*trigger->collider, *other->collider);
            Pair pair{trigger->collider, other->collider, found.size()};
            if (found.contains(key)) {
                continue;
            }
            TouchTest touch;
            m_world->contactPairTest(trigger->object.get(), other->object.get(), touch);
            if (touch.touching) {
                found.emplace(key, pair);
            }
        }
    }
    return found;
}

PhysicsWorld::PairMap PhysicsWorld::FindCollisionPairs() {
    PairMap found;
    auto colliderOf = [](const btCollisionObject* object, int child) -> Collider* {
        if (ColliderEntry* entry = ColliderOf(object)) {
            return entry->collider;
        }
        BodyEntry* body = BodyOf(object);
        if (!body || body->children.empty()) {
            return nullptr;
        }
        if (child < 0 || child >= static_cast<int>(body->children.size())) {
            child = 0;
        }
        return body->children[child]->collider;
    };
    for (int i = 0; i < m_dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(i);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > kContactSlop) {
                continue;
            }
            Collider* a = colliderOf(manifold->getBody0(), point.m_index0);
            Collider* b = colliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b) {
                continue;
            }
            found.emplace(KeyOf(*a, *b), Pair{a, b, found.size()});
        }
    }
    return found;
}

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    std::uint64_t x = HandleKey(a);
    std::uint64_t y = HandleKey(b);
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

void PhysicsWorld::Report(PairMap& current, PairMap found, Event enter, std::optional<Event> stay, Event exit,
                          std::vector<Pending>& events) {
    auto inOrder = [](const PairMap& pairs) {
        std::vector<const Pair*> ordered;
        for (const auto& [key, pair] : pairs) {
            ordered.push_back(&pair);
        }
        std::sort(ordered.begin(), ordered.end(), [](auto* x, auto* y) { return x->order < y->order; });
        return ordered;
    };
    for (const Pair* pair : inOrder(found)) {
        if (!current.contains(KeyOf(*pair->a, *pair->b))) {
            events.push_back({enter, *pair});
        } else if (stay) {
            events.push_back({*stay, *pair});
        }
    }
    for (const Pair* pair : inOrder(current)) {
        Collider* a = pair->a.Get();
        Collider* b = pair->b.Get();
        if (a && b && !found.contains(KeyOf(*a, *b))) {
            events.push_back({exit, *pair});
        }
    }
    current = std::move(found);
}

void PhysicsWorld::Dispatch(const std::vector<Pending>& events) {
    ++m_dispatching;
    for (const Pending& pending : events) {
        Collider* a = pending.pair.a.Get();
        Collider* b = pending.pair.b.Get();
        if (!a || !b) {
            continue;
        }
        // A pair may have ended since it was found, because a callback took one side away.
        bool ongoing = pending.event != Event::TriggerExit && pending.event != Event::CollisionExit;
        PairMap& pairs = pending.event <= Event::TriggerExit ? m_triggerPairs : m_collisionPairs;
        if (ongoing && !pairs.contains(KeyOf(*a, *b))) {
            continue;
        }
        if (pending.toA) {
            Send(pending.event, *a, *b);
        }
        if (pending.toB && pending.pair.b.Get() && pending.pair.a.Get()) {
            Send(pending.event, *b, *a);
        }
    }
    if (--m_dispatching == 0) {
        m_retiredColliders.clear();
        m_retiredBodies.clear();
    }
}

void PhysicsWorld::Send(Event event, Collider& to, Collider& other) {
    std::vector<Ref<Component>> targets;
    auto collect = [&](const Node& node) {
        for (const auto& component : node.Components()) {
            targets.emplace_back(component.get());
        }
    };
    collect(to.GetNode());
    Rigidbody* owner = to.AttachedRigidbody();
    if (owner && owner->node() != to.node()) {
        collect(owner->GetNode());
    }
    Ref<Collider> otherRef(&other);
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        Collider* argument = otherRef.Get();
        if (!component || !argument || component->IsDestroying() || !component->IsActiveAndEnabled()) {
            continue;
        }
        Fault::Guard(component->DebugName(), [&] {
            switch (event) {
                case Event::TriggerEnter:
                    component->OnTriggerEnter(*argument);
                    break;
                case Event::TriggerStay:
                    component->OnTriggerStay(*argument);
                    break;
                case Event::TriggerExit:
                    component->OnTriggerExit(*argument);
                    break;
                case Event::CollisionEnter:
                    component->OnCollisionEnter(*argument);
                    break;
                case Event::CollisionExit:
                    component->OnCollisionExit(*argument);
                    break;
            }
        });
    }
}

// --- Rays ---------------------------------------------------------------------

namespace {

/// Gathers the nearest hit of each collider on a ray, or only the nearest of all.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Found {
        ColliderEntry* entry;
        float fraction;
        Vector3 normal;
        int triangle;
    };

    RayCollector(const Ray& ray, float length, unsigned mask, bool nearestOnly)
        : ray(ray), length(length), mask(mask), nearestOnly(nearestOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        ColliderEntry* entry = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return entry && (mask >> (entry->layer & 31) & 1u) && !StartsInside(*entry);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        ColliderEntry* entry = ColliderOf(result.m_collisionObject);
        int triangle = -1;
        Vector3 normal =
            FromBullet(normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_collisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal);
        float fraction = result.m_hitFraction;
        if (IsConcave(*entry)) {
            triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            if (triangle < 0 || !FrontFace(*entry, triangle, normal, fraction)) {
                return m_closestHitFraction;  // back faces are not hit, as they are not drawn
            }
        }
        auto same =
            std::find_if(found.begin(), found.end(), [entry](const Found& f) { return f.entry == entry; });
        if (same == found.end()) {
            found.push_back({entry, fraction, Math::Normalize(normal), triangle});
        } else if (fraction < same->fraction) {
            *same = {entry, fraction, Math::Normalize(normal), triangle};
        }
        m_collisionObject = result.m_collisionObject;
        if (nearestOnly) {
            m_closestHitFraction = std::min(m_closestHitFraction, result.m_hitFraction);
        }
        return m_closestHitFraction;
    }

    /// Rays that start inside a box or a sphere pass out of it unseen.
    bool StartsInside(const ColliderEntry& entry) const {
        if (entry.key.kind == kBox) {
            Vector3 local = FromBullet(entry.object->getWorldTransform().invXform(ToBullet(ray.origin)));
            Vector3 half = glm::abs(entry.key.size * entry.key.scale) * 0.5f;
            return glm::all(glm::lessThan(glm::abs(local), half));
        }
        if (entry.key.kind == kSphere) {
            Vector3 center = FromBullet(entry.object->getWorldTransform().getOrigin());
            float radius = entry.key.radius * MaxAbs(entry.key.scale);
            return glm::length(ray.origin - center) < radius;
        }
        return false;
    }

    /// The triangle's corners in world space, as the collider was placed.
    void Corners(const ColliderEntry& entry, int triangle, Vector3 (&corners)[3]) const {
        const TriangleData& data = *entry.triangles;
        for (int i = 0; i < 3; ++i) {
            const float* p = &data.positions[3 * data.indices[3 * triangle + i]];
            corners[i] = Vector3(entry.placedFrom * Vector4(p[0], p[1], p[2], 1.0f));
        }
    }

    /// Whether the ray meets the triangle's front; gives its face normal and
    /// the exact fraction along the ray.
    bool FrontFace(const ColliderEntry& entry, int triangle, Vector3& normal, float& fraction) const {
        Vector3 c[3];
        Corners(entry, triangle, c);
        Vector3 face = glm::cross(c[1] - c[0], c[2] - c[0]);
        float facing = glm::dot(face, ray.direction);
        if (facing >= 0) {
            return false;
        }
        normal = face;
        float distance = glm::dot(c[0] - ray.origin, face) / facing;
        fraction = distance / length;
        return true;
    }

    Ray ray;
    float length;
    unsigned mask;
    bool nearestOnly;
    std::vector<Found> found;
};

Vector2 TextureCoordAt(const ColliderEntry& entry, int triangle, Vector3 point) {
    const TriangleData& data = *entry.triangles;
    if (data.uv.empty()) {
        return Vector2(0.0f);
    }
    Vector3 c[3];
    int index[3];
    for (int i = 0; i < 3; ++i) {
        index[i] = data.indices[3 * triangle + i];
        const float* p = &data.positions[3 * index[i]];
        c[i] = Vector3(entry.placedFrom * Vector4(p[0], p[1], p[2], 1.0f));
    }
    // Barycentric weights of the point in the triangle.
    Vector3 e1 = c[1] - c[0];
    Vector3 e2 = c[2] - c[0];
    Vector3 d = point - c[0];
    float d11 = glm::dot(e1, e1);
    float d12 = glm::dot(e1, e2);
    float d22 = glm::dot(e2, e2);
    float d1 = glm::dot(d, e1);
    float d2 = glm::dot(d, e2);
    float denominator = d11 * d22 - d12 * d12;
    if (denominator == 0) {
        return data.uv[index[0]];
    }
    float w1 = (d22 * d1 - d12 * d2) / denominator;
    float w2 = (d11 * d2 - d12 * d1) / denominator;
    return data.uv[index[0]] * (1 - w1 - w2) + data.uv[index[1]] * w1 + data.uv[index[2]] * w2;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, unsigned layerMask,
                                              bool nearestOnly) {
    std::vector<RaycastHit> hits;
    if (!(maxDistance > 0) || glm::dot(ray.direction, ray.direction) == 0) {
        return hits;
    }
    Sync();
    // An unlimited ray is followed just past the world's bounds, which keeps
    // Bullet's fractions precise.
    btVector3 worldMin;
    btVector3 worldMax;
    m_broadphase->getBroadphaseAabb(worldMin, worldMax);
    Vector3 lo = FromBullet(worldMin);
    Vector3 hi = FromBullet(worldMax);
    Vector3 farthest = glm::max(glm::abs(lo - ray.origin), glm::abs(hi - ray.origin));
    float reach = glm::length(farthest) + kRayMargin;
    float length = std::min(maxDistance, reach);
    if (!std::isfinite(length)) {
        return hits;
    }
    Vector3 to = ray.GetPoint(length);
    RayCollector collector(ray, length, layerMask, nearestOnly);
    m_world->rayTest(ToBullet(ray.origin), ToBullet(to), collector);

    std::sort(collector.found.begin(), collector.found.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& found : collector.found) {
        RaycastHit hit;
        hit.collider = found.entry->collider;
        hit.node = found.entry->node;
        hit.distance = found.fraction * length;
        hit.point = ray.GetPoint(hit.distance);
        hit.normal = found.normal;
        hit.triangleIndex = found.triangle;
        if (found.triangle >= 0) {
            hit.textureCoord = TextureCoordAt(*found.entry, found.triangle, hit.point);
        }
        if (hit.distance <= maxDistance) {
            hits.push_back(hit);
        }
        if (nearestOnly) {
            break;
        }
    }
    return hits;
}

}  // namespace Engine
