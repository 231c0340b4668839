/*
 * Steps the Bullet simulation once per fixed step and keeps it matched with the scene's colliders,
 * rigidbodies and ropes. Registration makes an entry and marks the topology dirty; shapes, poses
 * and mass properties are filled in later by Sync, which compares cached copies in the entries
 * with the components. Step syncs, applies requested moves, simulates, writes poses back to the
 * nodes, syncs again and then reports trigger and collision pairs. Compounds and Bullet objects
 * hold raw pointers to shapes owned by the entries, so much of the ordering here serves to take
 * objects out of the world before what they point at is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/rope/Rope.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"

namespace Engine {
namespace {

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
/// Ropes meet shapes through distances sampled on a grid of this spacing;
/// finer than Bullet's own, for small things like a pendant's string.
constexpr float kRopeContactCell = 0.05f;

/// Gathers the objects whose boxes meet a box.
struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> found;
    // Returning true asks the broadphase to go on to the next hit. Hits arrive in the order of its
    // tree, so a caller that needs a stable order sorts them itself.
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

/// The corners of the box around some points; at least one.
std::pair<Vector3, Vector3> BoundsOf(const std::vector<Vector3>& points) {
    // Reading the first element is undefined for an empty list; BuildShape turns away meshes with
    // no vertices before this is reached.
    Vector3 min = points.front();
    Vector3 max = min;
    for (Vector3 p : points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return {min, max};
}

/// Bullet's damping per second that takes away `drag` × dt of the velocity
/// in each fixed step.
float DampingOf(float drag) {
    double dt = Time::kFixedStep;
    double kept = std::max(0.0, 1.0 - drag * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(kept, 1.0 / dt), 0.0, 1.0));
}

}  // namespace

/// Decides which objects the simulation pairs: a dynamic body or a rope with
/// any body or static collider, as the layer rule allows. Kinematic bodies
/// and static colliders pass through each other unreported, as do ropes with
/// ropes; triggers and the query objects of colliders that ride on a body
/// never take part.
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
        if (!Dynamic(a) && !Dynamic(b)) {
            return false;
        }
        if (RopeOf(a) && RopeOf(b)) {
            return false;
        }
        return m_world.LayersCollide(layerA, layerB);
    }

private:
    static bool Dynamic(const btCollisionObject* object) {
        // The kinematic flag read here is the one RebuildBody last stored, not the component's
        // current one, so a change takes effect when the body is rebuilt and added again.
        BodyEntry* body = BodyOf(object);
        return (body && !body->kinematic) || RopeOf(object);
    }
    // Fills in the layer when it returns true. A body without children has no shape to collide
    // with, and a collider with a body is already represented by that body's compound, so pairing
    // it as well would count it twice.
    static bool Simulated(const btCollisionObject* object, int& layer) {
        if (Rope* rope = RopeOf(object)) {
            layer = rope->GetNode().Layer();
            return true;
        }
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
    : m_configuration(std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btSoftRigidDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                         m_solver.get(), m_configuration.get())),
      m_filter(std::make_unique<BroadphaseFilter>(*this)) {
    // Each element is a 32-bit mask for one layer, so all bits set lets every layer meet every
    // other until SetLayersCollide clears some.
    std::fill(std::begin(m_layerCollision), std::end(m_layerCollision), ~0u);
    m_world->setGravity(ToBullet(m_gravity));
    // The pair cache asks this filter when a pair is about to be added, not on each step. A change
    // in what the filter reads therefore takes hold once the objects leave the world and come
    // back.
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    m_softInfo.m_broadphase = m_broadphase.get();
    m_softInfo.m_dispatcher = m_dispatcher.get();
    // Soft bodies take gravity from this structure rather than from the world, which is why
    // SetGravity writes both.
    m_softInfo.m_gravity = ToBullet(m_gravity);
    m_softInfo.m_sparsesdf.Initialize();
    m_softInfo.m_sparsesdf.setDefaultVoxelsz(kRopeContactCell);
    m_softInfo.m_sparsesdf.Reset();
    Frame::AddHook(
        Phase::FixedStep, [this] { Step(); }, kHookOrder);
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    m_gravity = gravity;
    m_world->setGravity(ToBullet(gravity));
    m_softInfo.m_gravity = ToBullet(gravity);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // The mask wraps a layer number into 0 to 31, so 33 becomes 1 and -1 becomes 31. Both rows are
    // written to keep the table symmetric, whichever layer is asked about first.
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
        // The collider is put back by the next SyncCollider, which places every entry it can use
        // in the world. Until then queries against the world do not meet it.
        PlaceInWorld(*entry->object, entry->inWorld, false);
    }
    for (auto& entry : m_bodies) {
        entry->rebuild = true;
    }
}

// --- Membership -------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    // Adding twice is harmless to the lists: the back pointer shows that an entry exists already.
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
    // The tag says what the user pointer points at, so the two must be set together and agree.
    entry->object->setUserIndex(kColliderTag);
    entry->object->setUserPointer(entry.get());
    entry->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    collider.m_entry = entry.get();
    m_colliders.push_back(std::move(entry));
    // The object has no shape yet and stays out of the world. The next Sync runs Reattach to find
    // its body and then SyncCollider to build, pose and insert it.
    m_topologyDirty = true;
}

// Unhooks the collider in a fixed order: wake what leans on it, leave the world, leave the
// compound, then give up ownership and end its pairs. The back pointer is cleared first, so a
// repeated call returns at once.
void PhysicsWorld::Remove(Collider& collider, bool report) {
    ColliderEntry* entry = collider.m_entry;
    if (!entry) {
        return;
    }
    collider.m_entry = nullptr;
    // This must come before the removal, while the object still has its shape and pose to search
    // around. Triggers hold nothing up, and a collider on a body is dealt with by RebuildBody,
    // which reactivates a dynamic one.
    if (entry->inWorld && !entry->body && !entry->trigger) {
        WakeBodiesOn(*entry->object);
    }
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
    if (m_events.Dispatching()) {
        // While events are being dispatched, callers further up may still hold this entry, so it
        // is parked and freed by FreeRetired afterwards. The reset below then acts on an empty
        // pointer.
        m_retiredColliders.push_back(std::move(owned));
    }
    owned.reset();
    m_events.Leave(collider, report);
    FreeRetired();
}

void PhysicsWorld::Add(Rigidbody& rigidbody) {
    if (rigidbody.m_entry) {
        return;
    }
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &rigidbody;
    entry->node = rigidbody.node();
    entry->empty = std::make_unique<btEmptyShape>();
    // Mass and shape are provisional here. RebuildBody sets the real ones, along with flags,
    // factors and inertia, before the body first enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, entry->empty.get());
    entry->body = std::make_unique<btRigidBody>(info);
    entry->body->setUserIndex(kBodyTag);
    entry->body->setUserPointer(entry.get());
    entry->body->setLinearVelocity(ToBullet(rigidbody.m_velocity));
    // The component gives angular velocity in degrees per second, while Bullet works in radians
    // per second: 180 becomes about 3.14.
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
    // Bullet constraints refer to their bodies directly, so the joints are let go while the body
    // still exists.
    ReleaseJointsOn(*entry);
    if (entry->inWorld) {
        // The search uses the body's present shape and pose, so sleepers that rest on it are woken
        // before it leaves.
        WakeBodiesOn(*entry->body);
        m_world->removeRigidBody(entry->body.get());
        entry->inWorld = false;
    }
    for (ColliderEntry* child : entry->children) {
        child->body = nullptr;
        // Clearing this makes the next SyncCollider build the shape again and set the flags
        // without CF_NO_CONTACT_RESPONSE. A mesh that was a hull for the sake of a dynamic body
        // may then return to its triangles.
        child->built = false;  // it stays as a static collider, with its own response
    }
    // The children list is not enough here: triggers keep an owner without being children, and
    // their pointer would otherwise outlive the rigidbody.
    for (auto& collider : m_colliders) {
        if (collider->owner == &rigidbody) {
            collider->owner = nullptr;
        }
    }
    auto found = std::find_if(m_bodies.begin(), m_bodies.end(),
                              [entry](const auto& owned) { return owned.get() == entry; });
    if (m_events.Dispatching()) {
        // Moving the entry out leaves a null slot in m_bodies, which the erase below removes in
        // either case.
        m_retiredBodies.push_back(std::move(*found));
    }
    m_bodies.erase(found);
    m_topologyDirty = true;
}

void PhysicsWorld::Add(Rope& rope, btSoftBody& body) {
    body.setUserIndex(kRopeTag);
    body.setUserPointer(&rope);
    // Unlike colliders and bodies, a rope joins the world at once. Its soft body and the Rope are
    // held by plain pointers, so Remove has to run before either is destroyed.
    m_world->addSoftBody(&body);
    m_ropes.push_back(&rope);
}

void PhysicsWorld::Remove(Rope& rope, btSoftBody& body) {
    m_world->removeSoftBody(&body);
    std::erase(m_ropes, &rope);
}

// --- Keeping up with the scene ----------------------------------------------

namespace {

// Serves vectors and quaternions alike, since glm gives both a static length and an index
// operator. NaN and both infinities fail.
template <class Vec>
bool IsFinite(const Vec& values) {
    for (int i = 0; i < Vec::length(); ++i) {
        if (!std::isfinite(values[i])) {
            return false;
        }
    }
    return true;
}

bool IsFinite(const Matrix4& matrix) {
    for (int column = 0; column < 4; ++column) {
        if (!IsFinite(matrix[column])) {
            return false;
        }
    }
    return true;
}

bool IsFinite(const ShapeKey& key) {
    return IsFinite(key.center) && IsFinite(key.size) && std::isfinite(key.radius) && IsFinite(key.scale);
}

}  // namespace

// Reattach goes first because a collider's shape depends on its body, and colliders go before
// bodies because a compound is put together from finished shapes.
void PhysicsWorld::Sync() {
    for (auto& entry : m_colliders) {
        // A changed trigger flag is noticed by comparing it with the stored one, and it can move
        // the collider into or out of a body's compound.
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

// Finds anew which rigidbody each collider belongs to. The owner is the rigidbody above it; the
// body is set only for solid colliders, which take part in its compound. A trigger thus has an
// owner, used to ignore its own body, but no body.
void PhysicsWorld::Reattach() {
    m_topologyDirty = false;
    for (auto& entry : m_colliders) {
        Rigidbody* owner = entry->collider->AttachedRigidbody();
        // A rigidbody that is not registered here has no Bullet body, so its colliders count as
        // static ones.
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
            // The old body's compound still holds this collider's shape, which SyncCollider is
            // about to replace, so that body leaves the world until it is rebuilt.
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

// Gathers what the shape is built from into one value. SyncCollider compares it with the key of
// the last build, so anything that should cause a rebuild has to be in it.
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
            // The pointer alone would miss a mesh edited in place; the version changes the key
            // while the address stays the same.
            key.meshVersion = key.mesh ? key.mesh->Version() : 0;
            // A set body implies a set owner, as Reattach assigns both. Reading the component's
            // flag directly means that switching isKinematic changes the key and rebuilds the
            // shape.
            bool tumbles = entry.body && !entry.owner->isKinematic;
            // Bullet's triangle tree shapes are meant for objects that the solver does not move,
            // so a mesh on a dynamic body has to be convex.
            key.convex = mesh->convex || entry.trigger || tumbles;
            break;
        }
        default:
            break;
    }
    return key;
}

btTransform PhysicsWorld::PoseOf(const ColliderEntry& entry) const {
    // Scale moves the center through TransformPoint but is otherwise left out of the pose, because
    // BuildShape puts it into the shape. Bullet transforms carry no scale.
    return Pose(entry.node->TransformPoint(entry.key.center), entry.node->Rotation());
}

void PhysicsWorld::BuildShape(ColliderEntry& entry, const ShapeKey& key) {
    entry.key = key;
    entry.built = true;
    m_shapesRebuilt = true;
    entry.builtMesh =
        key.kind == kMesh ? static_cast<const MeshCollider*>(entry.collider)->sharedMesh : nullptr;
    const Vector3 scale = key.scale;
    switch (key.kind) {
        case kBox: {
            // A mirrored scale would give negative extents, hence the absolute value: size (2, 1,
            // 1) with scale (-1, 1, 0.5) gives half extents (1, 0.5, 0.25).
            Vector3 half = glm::abs(key.size * scale) * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBullet(half));
            // Bullet takes a box's margin out of its half extents, so a margin thicker than the
            // box would leave a negative core. A plate with a half height of 0.002 gets a margin
            // of 0.002 instead of 0.01.
            box->setMargin(std::min({kBoxMargin, half.x, half.y, half.z}));
            entry.shape = std::move(box);
            entry.triangles.reset();
            return;
        }
        case kSphere:
            // A Bullet sphere cannot be stretched along one axis, so a single factor drawn from
            // the scale applies to all of it.
            entry.shape = std::make_unique<btSphereShape>(key.radius * MaxAbs(scale));
            entry.triangles.reset();
            return;
        default:
            break;
    }
    const Mesh* mesh = key.mesh;
    if (!mesh || mesh->VertexCount() == 0 || mesh->AllTriangles().empty()) {
        // An empty shape stands in for a missing or empty mesh, so that the object and the
        // compound still have a shape to point at.
        entry.shape = std::make_unique<btEmptyShape>();
        entry.triangles.reset();
        return;
    }
    if (key.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vector3 p : mesh->Positions()) {
            // Passing false puts off the bounds, which are worked out once after the loop instead
            // of for every point. The scale goes into the points themselves, so a new scale means
            // a new hull.
            hull->addPoint(ToBullet(p * scale), false);
        }
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        entry.shape = std::move(hull);
        entry.triangles.reset();
        return;
    }
    // When only the scale has changed, the tree is kept and just the light wrapper below is made
    // anew, as the tree holds unscaled positions.
    if (!entry.triangles || entry.triangles->mesh != mesh || entry.triangles->version != key.meshVersion) {
        // Bending a mesh moves its vertices only: refitting the tree is far cheaper than building it.
        entry.shape.reset();  // the scaled wrapper refers to the tree
        if (!RefitTriangles(entry, *mesh)) {
            BuildTriangles(entry, *mesh);
        }
    }
    entry.shape =
        std::make_unique<btScaledBvhTriangleMeshShape>(entry.triangles->tree.get(), ToBullet(scale));
}

// Copies the mesh into arrays owned by the entry and builds a tree over them. Bullet keeps
// pointers into these vectors, so they must not grow or be reassigned while the tree lives.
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
    // Texture coordinates are kept only when there is one per vertex; otherwise the list stays
    // empty, as it also does after a refit.
    if (mesh.UV().size() == mesh.Positions().size()) {
        data->uv = mesh.UV();
    }
    // Three indices make a triangle and the strides are in bytes: 36 indices give 12 triangles,
    // with positions 12 bytes apart.
    data->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
        mesh.VertexCount(), data->positions.data(), static_cast<int>(3 * sizeof(float)));
    // Told the bounds, Bullet skips six passes over the triangles to find them.
    auto [min, max] = BoundsOf(mesh.Positions());
    data->arrays->setPremadeAabb(ToBullet(min), ToBullet(max));
    data->tree = std::make_unique<TriangleTree>(data->arrays.get(), true);
    // Moving the owning pointer leaves the data where it is, so the addresses given to Bullet stay
    // valid.
    entry.triangles = std::move(data);
}

// Updates the tree in place and returns true, or changes nothing and returns false when it has to
// be built anew. It needs the same mesh, the same vertex count and an identical index list, since
// refitting keeps the tree's layout and adjusts only its boxes.
bool PhysicsWorld::RefitTriangles(ColliderEntry& entry, const Mesh& mesh) {
    TriangleData* data = entry.triangles.get();
    if (!data || data->mesh != &mesh || data->positions.size() != 3 * mesh.Positions().size()) {
        return false;
    }
    std::vector<std::uint32_t> indices = mesh.AllTriangles();
    if (!std::equal(indices.begin(), indices.end(), data->indices.begin(), data->indices.end(),
                    [](std::uint32_t a, int b) { return a == static_cast<std::uint32_t>(b); })) {
        return false;
    }
    // Written over the old values rather than assigned, because Bullet reads from this very
    // address.
    float* out = data->positions.data();
    for (Vector3 p : mesh.Positions()) {
        *out++ = p.x;
        *out++ = p.y;
        *out++ = p.z;
    }
    data->uv = mesh.UV().size() == mesh.Positions().size() ? mesh.UV() : std::vector<Vector2>{};
    data->version = mesh.Version();
    auto [min, max] = BoundsOf(mesh.Positions());
    // The bounds given at build time do not follow the vertices, so they are replaced before the
    // refit.
    data->arrays->setPremadeAabb(ToBullet(min), ToBullet(max));
    data->tree->Refit(ToBullet(min), ToBullet(max));
    return true;
}

// The flag is taken by reference and kept in step with the world, so asking twice for the same
// state does nothing and an object is not added or removed twice.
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

// Brings one collider up to date with its node and component. It decides first what has changed,
// then leaves the world if the shape or layer differs, rebuilds, poses and returns to the world,
// and last adjusts its place in the body's compound.
void PhysicsWorld::SyncCollider(ColliderEntry& entry) {
    const Matrix4& placement = entry.node->LocalToWorld();
    bool moved = !entry.placed || placement != entry.placedFrom;
    // The scale is worked out anew only after a move; otherwise the last one is reused. An entry
    // that was never placed counts as moved, so its stored scale is not read.
    ShapeKey key = KeyOf(entry, moved ? entry.node->LossyScale() : entry.key.scale);
    if (!IsFinite(placement) || !IsFinite(key)) {
        return;  // a script may place or size anything: the collider keeps its last usable form
    }
    bool reshaped = !entry.built || key != entry.key;
    int layer = entry.node->Layer();
    // Taken before the removal below clears inWorld, and used twice: bodies are woken around the
    // old place here and around the new place further down.
    bool standing = entry.inWorld && !entry.body && !entry.trigger;
    if (standing && (moved || reshaped || layer != entry.layer)) {
        WakeBodiesOn(*entry.object);  // what rested on it must not float where it was
    }
    if (reshaped || layer != entry.layer) {
        // Leaving the world drops the pairs found with the old shape or layer.
        PlaceInWorld(*entry.object, entry.inWorld, false);
        entry.layer = layer;
    }
    if (reshaped) {
        if (entry.body) {
            // Building replaces the shape that the compound points at, so the body has to be out
            // of the world before BuildShape runs.
            Retract(*entry.body);
        }
        BuildShape(entry, key);
        entry.object->setCollisionShape(entry.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (entry.trigger || entry.body) {
            // Triggers, and colliders represented by a body's compound, are there to be found by
            // queries and must not push anything themselves.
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
    // Triggers and colliders on bodies enter the world as well, so that queries find them;
    // BroadphaseFilter keeps them out of the simulation.
    PlaceInWorld(*entry.object, entry.inWorld, true);
    if (standing && (moved || reshaped)) {
        WakeBodiesOn(*entry.object);
    }
    // Handles a collider that moved against its own body: the child's place in the compound is
    // changed without a full rebuild. The mass, inertia and center of mass stay as RebuildBody
    // last found them.
    if (moved && entry.body && !entry.body->rebuild) {
        btTransform relative = NodePose(*entry.body).inverse() * entry.object->getWorldTransform();
        if (!(relative == entry.relative)) {
            entry.relative = relative;
            // Compound children are placed relative to the center of mass, not the node, so the
            // offset is taken out again here.
            entry.body->compound->updateChildTransform(entry.child,
                                                       entry.body->centerOfMass.inverse() * relative);
            if (entry.body->inWorld) {
                m_world->updateSingleAabb(entry.body->body.get());
            }
        }
    }
}

// Wakes dynamic bodies whose broadphase boxes come within the contact slop of the object's box.
// The test is by boxes alone, so a near neighbor that does not touch may wake too. The object
// needs a shape and a pose.
void PhysicsWorld::WakeBodiesOn(const btCollisionObject& object) {
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    btVector3 reach(kContactSlop, kContactSlop, kContactSlop);
    CandidateCollector near;
    m_broadphase->aabbTest(min - reach, max + reach, near);
    for (const btCollisionObject* other : near.found) {
        if (BodyEntry* body = BodyOf(other); body && !body->kinematic) {
            body->body->activate(true);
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

// Compares the component with the values stored at the last rebuild. Mass, kind, gravity,
// constraints and layer call for RebuildBody, while damping can be set on the body as it is.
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
    // WriteBack stores the pose it gave the node, so a body moved by the simulation matches here
    // and is not placed again, which would disturb its interpolation state.
    if (entry.placed && position == entry.placedPosition && rotation == entry.placedRotation) {
        return;
    }
    if (!IsFinite(position) || !IsFinite(rotation)) {
        return;  // as for a collider: the body stays where it last could be
    }
    // The node was placed by hand (or for the first time): the body goes there.
    entry.placedPosition = position;
    entry.placedRotation = rotation;
    btTransform pose = Pose(position, rotation) * entry.centerOfMass;
    body.setWorldTransform(pose);
    // Bullet works out a kinematic body's velocity from the difference between its interpolation
    // pose and its world pose. Leaving the former behind lets the body push what it meets; a
    // dynamic body, or one placed for the first time, jumps without gaining speed.
    if (!entry.kinematic || !entry.placed) {
        body.setInterpolationWorldTransform(pose);
    }
    entry.placed = true;
    body.activate(true);
    if (entry.inWorld) {
        m_world->updateSingleAabb(&body);
    }
}

// Puts the compound together again and sets all that depends on it or on the component. The body
// leaves the world first and returns last, because Bullet sorts it by its flags and mass when it
// is added.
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
            // A removed collider can bring us here between syncs, when another child has no shape
            // yet, so it is built now.
            SyncCollider(*child);
        }
        child->relative = toNode * PoseOf(*child);
    }
    btTransform oldCenter = entry.centerOfMass;
    // Needs the relative poses set in the loop above, and must come before the compound, whose
    // origin is this center.
    FindCenterOfMass(entry);
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(entry.children.size()));
    btTransform fromCenter = entry.centerOfMass.inverse();
    for (ColliderEntry* child : entry.children) {
        // The child's index in the compound equals its position in the children list.
        // FindCollisionPairs relies on this to turn a contact's index back into a collider.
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
        // Zero mass means infinite mass to Bullet, so contacts do not move the body. Deactivation
        // is turned off because it may be moved from outside at any time.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        // Bullet takes a mass of zero for a static body, so zero and negative masses are raised to
        // the minimum.
        float mass = std::max(entry.mass, kMinimumMass);
        // Used as it stands when there is no collider to measure: a mass of 2 gives 0.2 about each
        // axis, so that torque can still turn the body.
        btVector3 inertia(kBareInertia * mass, kBareInertia * mass, kBareInertia * mass);
        if (!bare) {
            entry.compound->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        // The plain setter leaves DISABLE_DEACTIVATION in place, so a body that was kinematic
        // needs the forced one before it can sleep again.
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
    // Has to be set before addRigidBody, which gives the world's gravity to bodies without this
    // flag.
    body.setFlags(entry.gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    btTransform bodyPose = nodePose * entry.centerOfMass;
    body.setWorldTransform(bodyPose);
    // A kinematic body keeps its old interpolation pose so that its motion in this step still
    // counts as velocity. If the center of mass has shifted, the old pose refers to another point
    // and would pass for movement, so it is replaced.
    if (!entry.placed || !entry.kinematic || !(oldCenter == entry.centerOfMass)) {
        body.setInterpolationWorldTransform(bodyPose);
    }
    body.updateInertiaTensor();
    m_world->addRigidBody(&body);
    if (!entry.gravity) {
        // With the flag set, Bullet leaves the body's gravity alone, so a value from an earlier
        // time in the world has to be cleared by hand.
        body.setGravity(btVector3(0, 0, 0));
    }
    entry.inWorld = true;
}

btTransform PhysicsWorld::NodePose(const BodyEntry& entry) {
    return Pose(entry.node->Position(), entry.node->Rotation());
}

// Averages the centers of the children's boxes, weighted by volume. A unit cube at x = 0 and a
// 2×1×1 box at x = 3 weigh 1 and 2, which puts the center at x = 2. The boxes follow the node's
// axes, so a tilted collider weighs more than its own volume.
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
    // The rotation stays identity, so the body's axes are those of the node; without children the
    // center is the node's origin.
    entry.centerOfMass =
        btTransform(btQuaternion::getIdentity(), total > 0 ? sum / total : btVector3(0, 0, 0));
}

// --- The fixed step ---------------------------------------------------------

void PhysicsWorld::Step() {
    Sync();
    ApplyMoves();
    // A copy, so that the loops below walk the same list even if m_ropes changes in between.
    std::vector<Rope*> ropes = m_ropes;
    if (!ropes.empty() && m_shapesRebuilt) {
        // The distance grid caches its cells by shape, so a rebuilt shape could otherwise be
        // answered with distances from the one before it.
        m_softInfo.m_sparsesdf.Reset();
    }
    m_shapesRebuilt = false;
    SyncJoints();
    for (Rope* rope : ropes) {
        rope->BeforeStep();
    }
    // With zero substeps Bullet advances once by exactly the time given, without gathering
    // leftover time or interpolating.
    m_world->stepSimulation(Time::FixedDeltaTime(), 0);
    WriteBack();
    for (Rope* rope : ropes) {
        rope->AfterStep();
    }
    if (!ropes.empty()) {
        m_softInfo.m_sparsesdf.GarbageCollect();
    }
    // WriteBack has just moved nodes, so the query objects of triggers and of colliders on bodies
    // must follow before pairs are sought.
    Sync();

    FindTriggerPairs();
    FindCollisionPairs();
    m_events.EndStep();
    FreeRetired();
}

void PhysicsWorld::ApplyMoves() {
    for (auto& entry : m_bodies) {
        if (!entry->movePosition && !entry->moveRotation) {
            continue;
        }
        btRigidBody& body = *entry->body;
        // A half without a request comes from the node, so a move of position alone keeps the
        // rotation.
        Vector3 position = entry->movePosition.value_or(entry->node->Position());
        Quaternion rotation = entry->moveRotation.value_or(entry->node->Rotation());
        btTransform pose = Pose(position, rotation) * entry->centerOfMass;
        body.setWorldTransform(pose);
        // As in SyncBody, a kinematic body keeps its old interpolation pose, from which Bullet
        // derives the velocity of the move.
        if (!entry->kinematic) {
            body.setInterpolationWorldTransform(pose);
        }
        body.activate(true);
    }
}

// Copies poses from bodies to nodes. Kinematic and sleeping bodies are skipped, as the simulation
// did not move them, unless a move was requested; the requests are used up here.
void PhysicsWorld::WriteBack() {
    for (auto& entry : m_bodies) {
        bool moved = entry->movePosition || entry->moveRotation;
        entry->movePosition.reset();
        entry->moveRotation.reset();
        btRigidBody& body = *entry->body;
        if (!moved && (entry->kinematic || !body.isActive())) {
            continue;
        }
        // The body's pose is at its center of mass, so the offset is undone to get back to the
        // node's origin.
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

struct TouchTest : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Distance is negative when shapes overlap, so both overlap and a gap up to the slop
        // count. Bullet may report several points for a pair; one is enough.
        if (point.getDistance() <= kContactSlop) {
            touching = true;
        }
        return 0;
    }
};

}  // namespace

// Takes each trigger's candidates from the broadphase and confirms them with an exact contact
// test, since overlapping boxes do not prove that the shapes meet. The simulation's own pairs are
// of no use here, because the filter leaves triggers out.
void PhysicsWorld::FindTriggerPairs() {
    using Kind = ContactEvents::Kind;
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
        // Serials grow in order of registration, so events come in the same order whatever the
        // shape of the broadphase tree.
        std::sort(others.begin(), others.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
        for (ColliderEntry* other : others) {
            // Skips itself, colliders on the same node or the same rigidbody, and layers kept
            // apart. The last check matters when both sides are triggers: each finds the other,
            // and the second finding is dropped.
            if (other == trigger.get() || other->node == trigger->node ||
                (other->owner && other->owner == trigger->owner) ||
                !LayersCollide(other->layer, trigger->layer) ||
                m_events.Found(Kind::Trigger, *trigger->collider, *other->collider)) {
                continue;
            }
            TouchTest touch;
            m_world->contactPairTest(trigger->object.get(), other->object.get(), touch);
            if (touch.touching) {
                m_events.Touch(Kind::Trigger, *trigger->collider, *other->collider);
            }
        }
    }
}

// Turns Bullet's contact points into collider pairs. A pair can have many points, and several
// manifolds when bodies have several colliders, so Touch may be called repeatedly for the same
// two.
void PhysicsWorld::FindCollisionPairs() {
    auto colliderOf = [](const btCollisionObject* object, int child) -> Collider* {
        if (ColliderEntry* entry = ColliderOf(object)) {
            return entry->collider;
        }
        BodyEntry* body = BodyOf(object);
        if (!body || body->children.empty()) {
            return nullptr;
        }
        // Bullet gives -1 when a shape has no part index, so an index outside the list falls back
        // to the first collider.
        if (child < 0 || child >= static_cast<int>(body->children.size())) {
            child = 0;
        }
        return body->children[child]->collider;
    };
    for (int i = 0; i < m_dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = m_dispatcher->getManifoldByIndexInternal(i);
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Manifolds keep points for a while after the surfaces part, and hold others that are
            // only close, so their presence alone does not mean touching.
            if (point.getDistance() > kContactSlop) {
                continue;
            }
            Collider* a = colliderOf(manifold->getBody0(), point.m_index0);
            Collider* b = colliderOf(manifold->getBody1(), point.m_index1);
            if (a && b) {
                m_events.Touch(ContactEvents::Kind::Collision, *a, *b);
            }
        }
    }
}

// Drops the parked entries unless events are still being dispatched. It runs after each collider
// removal and at the end of each step, so entries kept back during a dispatch go at the next of
// these calls outside it.
void PhysicsWorld::FreeRetired() {
    if (!m_events.Dispatching()) {
        m_retiredColliders.clear();
        m_retiredBodies.clear();
    }
}

}  // namespace Engine
