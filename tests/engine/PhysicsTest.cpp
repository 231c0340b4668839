/*
 * Checks the physics world by building small scenes from nodes, moving them by hand or by fixed
 * steps, and asking rays, positions and a log of callbacks what happened. The fixture replaces the
 * engine clock with its own counter, so time passes only when a test calls for steps, and the
 * results don't depend on how fast the machine runs. Listeners on different nodes write into one
 * log, which lets a test compare both which events came and in what order. Ray queries need no
 * step after a change, while contacts, triggers and falling bodies do. Gravity and the clock are
 * global, so the fixture puts them back after a test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

// The fixture names this layer "Sheet", so tests can reach it both by number, through SetLayer,
// and by name, through Layers::Mask.
constexpr int kPageLayer = 20;

/// Writes what its node hears from the physics world into a shared log.
class Listener : public Component {
public:
    // Points at the fixture's log and is not owned. While it is null, events are dropped silently,
    // but the chosen act is still carried out.
    std::vector<std::string>* log = nullptr;
    /// What to do to a node when a trigger is entered.
    enum class Act { None, DestroySelf, DestroyOther, DestroyOtherNow, DeactivateOther } act = Act::None;

    // The event is recorded before the act runs, because the act may destroy or deactivate the
    // very nodes whose names go into the entry.
    void OnTriggerEnter(Collider& other) override {
        Record("enter", other);
        switch (act) {
            case Act::None:
                break;
            case Act::DestroySelf:
                Destroy(node());
                break;
            case Act::DestroyOther:
                Destroy(other.node());
                break;
            case Act::DestroyOtherNow:
                DestroyImmediate(other.node());
                break;
            case Act::DeactivateOther:
                other.GetNode().SetActive(false);
                break;
        }
    }
    void OnTriggerStay(Collider& other) override { Record("stay", other); }
    void OnTriggerExit(Collider& other) override { Record("exit", other); }
    void OnCollisionEnter(Collider& other) override { Record("hit", other); }
    void OnCollisionExit(Collider& other) override { Record("part", other); }

private:
    // An entry reads as own node, event, other node, for example "zone enter strip". The tests
    // compare these strings literally, so a change in wording or spacing here breaks their
    // expected logs.
    void Record(const char* what, Collider& other) {
        if (log) {
            log->push_back(GetNode().Name() + " " + what + " " + other.GetNode().Name());
        }
    }
};

// Holds the time and the event log that the helpers share. Both are plain members, so a test
// starts with an empty log and the same starting time.
class PhysicsTest : public testing::Test {
protected:
    // The clock must be in place before the first Frame::Step. That step is spent here, so a later
    // Steps(n) runs exactly n fixed steps and tests can turn step counts into seconds.
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        Layers::Define(kPageLayer, "Sheet");
        Layers::Define(kPageLayer, "Sheet");  // naming a layer again is harmless...
        EXPECT_THROW(Layers::Define(kPageLayer, "Other"), std::logic_error);  // ...renaming it is a clash
        EXPECT_THROW(Layers::Define(32, "Other"), std::out_of_range);
        Frame::Step();  // the first frame runs no fixed step
    }
    // Gravity is reset because some tests switch it off for the whole world. The clock function
    // captures this fixture, so it has to be taken out before the fixture is destroyed; otherwise
    // the engine would be left calling into a dead object.
    void TearDown() override {
        TestSupport::ResetWorld();
        Physics::SetGravity({0, -9.81f, 0});
        Time::SetClock(nullptr);
    }
    /// Runs frames of one fixed step each.
    void Steps(int count) {
        // The clock moves on by one fixed step before the frame runs, so the frame finds exactly
        // one step due. Fifty rounds make one second, so Steps(25) covers half a second.
        for (int i = 0; i < count; ++i) {
            m_now += Time::kFixedStep;
            Frame::Step();
        }
    }
    // Makes a node with a box centred on the given position. A unit box at z = 6 therefore has its
    // near face at z = 5.5, which is where the expected distances in the ray tests come from.
    static BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3(1), int layer = 0) {
        Node* node = Node::Create(name);
        node->SetPosition(position);
        node->SetLayer(layer);
        auto* box = node->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // All listeners made here share m_log, so the entries of different nodes stand in the order in
    // which the callbacks ran.
    Listener* Listen(Node& node, Listener::Act act = Listener::Act::None) {
        auto* listener = node.AddComponent<Listener>();
        listener->log = &m_log;
        listener->act = act;
        return listener;
    }
    /// A unit quad in the node's x-y plane facing -z, with texture coordinates
    /// running from (0, 0) at the lower left to (1, 1) at the upper right.
    static std::shared_ptr<Mesh> Quad(float z = 0) {
        auto mesh = std::make_shared<Mesh>();
        // The corners run lower left, upper left, upper right, lower right. The z argument shifts
        // them within the mesh itself, so it adds to the node's own position: Quad(2) on a node at
        // z = 5 lies at z = 7.
        mesh->SetPositions({{-0.5f, -0.5f, z}, {-0.5f, 0.5f, z}, {0.5f, 0.5f, z}, {0.5f, -0.5f, z}});
        mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Triangle 0 is the upper left half and triangle 1 the lower right half, split along the
        // diagonal from lower left to upper right. The tests rely on this order when they check
        // triangleIndex or cut one half away.
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        return mesh;
    }
    // A miss becomes "-", so that a table of cases can state it in the same column as the node
    // names.
    static std::string HitName(const std::optional<RaycastHit>& hit) { return hit ? hit->node->Name() : "-"; }

    // Seconds reported by the test clock. Only Steps moves it forward.
    double m_now = 100;
    std::vector<std::string> m_log;
};

// Three unit boxes stand in line on the z axis with near faces at 2.5, 5.5 and 8.5, so the
// distance of a hit tells which box the mask let through.
TEST_F(PhysicsTest, RaysRespectLayerMasksAndDistance) {
    Box("ignored", {0, 0, 3}, Vector3(1), 2);  // "Ignore Raycast"
    Box("plain", {0, 0, 6});
    Box("page", {0, 0, 9}, Vector3(1), kPageLayer);
    struct Case {
        unsigned mask;
        float maxDistance;
        const char* nearest;
        float distance;
    };
    // The default mask passes over layer 2, so the nearest hit is "plain" although "ignored"
    // stands in front. The limits 5.4 and 5.6 lie on either side of the face at 5.5. An empty mask
    // and a negative distance must both give a miss, not an error.
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, Physics::kInfinity, "plain", 5.5f},
        {Physics::kAllLayers, Physics::kInfinity, "ignored", 2.5f},
        {Layers::Mask({"Sheet"}), Physics::kInfinity, "page", 8.5f},
        {Layers::Mask({"Sheet", "Default"}), Physics::kInfinity, "plain", 5.5f},
        {0, Physics::kInfinity, "-", 0},
        {Physics::kDefaultRaycastLayers, 5.4f, "-", 0},
        {Physics::kDefaultRaycastLayers, 5.6f, "plain", 5.5f},
        {Physics::kAllLayers, -1, "-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " up to " << c.maxDistance);
        auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), c.maxDistance, c.mask);
        EXPECT_EQ(HitName(hit), c.nearest);
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-4);
            EXPECT_NEAR(hit->point.z, c.distance, 1e-4);
            EXPECT_NEAR(hit->normal.z, -1, 1e-4);
            // Boxes have no triangles, and -1 says so. Callers must test for it before using the
            // index on a mesh.
            EXPECT_EQ(hit->triangleIndex, -1);
        }
    }
    // The hits are expected nearest first, whatever order the colliders are stored in.
    auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), Physics::kInfinity, Physics::kAllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].node->Name(), "ignored");
    EXPECT_EQ(all[2].node->Name(), "page");
    // A ray without a direction hits nothing, even with all layers allowed and boxes around.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), 100, Physics::kAllLayers));
    // The direction is written into the field directly, with length 4. The distance must still
    // come out in world units, 5.5 and not 5.5 / 4 = 1.375, so the query may not count on a unit
    // direction. The call also leaves out distance and mask, and so checks that the defaults skip
    // layer 2.
    Ray byHand;
    byHand.direction = {0, 0, 4};
    EXPECT_NEAR(Physics::Raycast(byHand)->distance, 5.5f, 1e-4);
}

// Scaled by (2, 4, 1) about (1, 0, 5), the quad covers x from 0 to 2 and y from -2 to 2. The scale
// is uneven on purpose: mixing up the axes, or forgetting to go back to local space, would change
// the coordinates.
TEST_F(PhysicsTest, MeshColliderReportsTextureCoordinatesOfFrontFaces) {
    Node* node = Node::Create("quad");
    node->SetPosition({1, 0, 5});
    node->SetLocalScale({2, 4, 1});
    node->AddComponent<MeshCollider>()->sharedMesh = Quad();

    // Local (0.25, -0.25) of the quad, a quarter of the way in from its right and lower edges.
    auto hit = Physics::Raycast(Ray({1.5f, -1, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5, 1e-4);
    // x = 1.5 is local (1.5 - 1) / 2 = 0.25, and with the quad's left edge at -0.5 that is u =
    // 0.75. Likewise y = -1 is local -0.25 and v = 0.25. Since u is greater than v, the point lies
    // in the lower right triangle.
    EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-4);
    EXPECT_NEAR(hit->textureCoord.y, 0.25f, 1e-4);
    EXPECT_EQ(hit->triangleIndex, 1);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4);

    // Here local x is (0.5 - 1) / 2 = -0.25 and local y is 1.5 / 4 = 0.375, giving u = 0.25 and v
    // = 0.875. That is above the diagonal, hence triangle 0.
    auto upper = Physics::Raycast(Ray({0.5f, 1.5f, 0}, {0, 0, 1}));
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->triangleIndex, 0);
    EXPECT_NEAR(upper->textureCoord.x, 0.25f, 1e-4);
    EXPECT_NEAR(upper->textureCoord.y, 0.875f, 1e-4);

    // From behind the quad is not there, as it is not drawn.
    EXPECT_FALSE(Physics::Raycast(Ray({1.5f, -1, 10}, {0, 0, -1})));
    // Beside it, nothing.
    EXPECT_FALSE(Physics::Raycast(Ray({2.1f, 0, 0}, {0, 0, 1})));

    // Mirrored, its front stays in front, and the coordinates mirror with it.
    node->SetLocalScale({-2, 4, 1});
    // The same ray now meets local x = 0.5 / -2 = -0.25, so u is 0.25 instead of 0.75. A negative
    // scale on one axis also reverses the winding in world space, and the collider has to allow
    // for that or front and back would change places.
    auto mirrored = Physics::Raycast(Ray({1.5f, -1, 0}, {0, 0, 1}));
    ASSERT_TRUE(mirrored);
    EXPECT_NEAR(mirrored->textureCoord.x, 0.25f, 1e-4);
    EXPECT_NEAR(mirrored->normal.z, -1, 1e-4);
    EXPECT_FALSE(Physics::Raycast(Ray({1.5f, -1, 10}, {0, 0, -1})));
}

// Every change below is followed straight away by a ray, with no step between them. A query
// therefore has to bring colliders up to date itself and can't wait for the next fixed step.
TEST_F(PhysicsTest, RaySeesNodesAsTheyAreNow) {
    BoxCollider* box = Box("box", {0, 0, 5});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
    box->GetNode().SetPosition({3, 0, 5});  // no frame in between
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
    EXPECT_EQ(HitName(Physics::Raycast(Ray({3, 0, 0}, {0, 0, 1}))), "box");

    // About x = 3, a width of 10 reaches from -2 to 8 and so covers the ray at x = 0 again.
    box->size = {10, 1, 1};
    EXPECT_EQ(HitName(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}))), "box");
    box->GetNode().SetLocalScale({0.1f, 1, 1});  // now 1 wide about x = 3
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));

    // Layer 2 is outside the default mask, so the ray misses although the box still stands in its
    // way.
    box->GetNode().SetLayer(2);
    EXPECT_FALSE(Physics::Raycast(Ray({3, 0, 0}, {0, 0, 1})));

    // A parent's move carries the collider along.
    Node* parent = Node::Create("parent");
    box->GetNode().SetLayer(0);
    box->GetNode().SetParent(parent);
    // The child sat at (3, 0, 5) under a parent at the origin, so lifting the parent by 7 puts the
    // box at (3, 7, 5).
    parent->SetPosition({0, 7, 0});
    EXPECT_EQ(HitName(Physics::Raycast(Ray({3, 7, 0}, {0, 0, 1}))), "box");

    // A collider drops out of queries when it is disabled itself or when a node above it is
    // inactive, and comes back once that is undone.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Ray({3, 7, 0}, {0, 0, 1})));
    box->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({3, 7, 0}, {0, 0, 1})));
    parent->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Ray({3, 7, 0}, {0, 0, 1})));
}

TEST_F(PhysicsTest, SpheresAndTurnedBoxesAreHitOnTheirSurface) {
    Node* ball = Node::Create("ball");
    ball->SetPosition({0, 0, 10});
    ball->SetLocalScale({1, 2, 1});  // the radius takes the largest scale
    ball->AddComponent<SphereCollider>()->radius = 0.5f;

    // Turned by 45 degrees, the box of side 2 points an edge at the ray. Its half diagonal is the
    // square root of 2, so the edge stands at about z = 10 - 1.414 = 8.586.
    BoxCollider* box = Box("box", {5, 0, 10}, {2, 2, 2});
    box->GetNode().SetRotation(Math::Euler(0, 45, 0));
    box->center = {0, 0, 0};

    BoxCollider* flat = Box("flat", {-5, 0, 10}, {2, 2, 0});  // no thickness

    auto onBall = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(onBall);
    // The radius 0.5 times the largest scale 2 gives a ball of radius 1, whose surface the ray
    // meets at 10 - 1 = 9.
    EXPECT_NEAR(onBall->distance, 9, 1e-3);
    EXPECT_NEAR(onBall->normal.z, -1, 1e-3);
    auto grazing = Physics::Raycast(Ray({0, 0.9f, 0}, {0, 0, 1}));
    ASSERT_TRUE(grazing);
    // At height 0.9 on a ball of radius 1, the surface is the square root of 1 - 0.81, about
    // 0.436, in front of the centre, so the hit is at z = 9.564.
    EXPECT_NEAR(grazing->point.z, 10 - std::sqrt(1 - 0.81f), 1e-2);

    auto onEdge = Physics::Raycast(Ray({5, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(onEdge);
    EXPECT_EQ(onEdge->collider.Get(), box);
    EXPECT_NEAR(onEdge->distance, 10 - std::sqrt(2.0f), 2e-2);

    auto onFlat = Physics::Raycast(Ray({-5, 0.5f, 0}, {0, 0, 1}));
    ASSERT_TRUE(onFlat);
    EXPECT_EQ(onFlat->collider.Get(), flat);
    // A box without depth still counts as a surface and is hit in its plane at z = 10.
    EXPECT_NEAR(onFlat->distance, 10, 1e-3);

    // A ray that starts inside a shape does not see it, but sees what lies beyond.
    Box("beyond", {0, 0, 20});
    EXPECT_EQ(HitName(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}))), "beyond");
    EXPECT_EQ(HitName(Physics::Raycast(Ray({5, 0, 10}, {0, 0, -1}))), "-");

    // Bounds stay aligned with the world axes. The turned box grows to an x extent of 1.414, while
    // y keeps 1 because the turn is about that axis. The ball's x extent is 1 although its x scale
    // is 1 and its radius 0.5, since the largest scale rules in all directions.
    Bounds bounds = box->GetBounds();
    EXPECT_NEAR(bounds.extents.x, std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(bounds.extents.y, 1, 1e-4);
    EXPECT_NEAR(ball->GetComponent<SphereCollider>()->GetBounds().extents.x, 1, 1e-4);
}

// The ground's top is at y = 0.5 and the crate's half height is 0.5, so the crate comes to rest at
// y = 1. From y = 5 that is a drop of 4, which takes about 0.9 seconds, or 45 steps.
TEST_F(PhysicsTest, FallingBodyLandsOnABoxAndReportsTheCollision) {
    BoxCollider* ground = Box("ground", {0, 0, 0}, {10, 1, 10});
    Listen(ground->GetNode());
    BoxCollider* crate = Box("crate", {0, 5, 0});
    auto* body = crate->GetNode().AddComponent<Rigidbody>();
    Listen(crate->GetNode());

    Steps(25);  // half a second: still falling
    EXPECT_LT(body->Velocity().y, -3);
    EXPECT_TRUE(m_log.empty());
    Steps(150);
    EXPECT_NEAR(crate->GetNode().Position().y, 1, 0.05);
    EXPECT_NEAR(body->Velocity().y, 0, 0.05);
    EXPECT_NEAR(crate->GetNode().Position().x, 0, 0.01);
    // Both sides hear of the landing once, and resting on the ground adds no more entries. Which
    // side is told first is left open.
    EXPECT_THAT(m_log, testing::UnorderedElementsAre("ground hit crate", "crate hit ground"));

    // A ray sees the body where it came to rest.
    EXPECT_EQ(HitName(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}))), "crate");

    // At rest it sleeps; taking the ground away wakes it.
    Steps(150);
    EXPECT_TRUE(body->IsSleeping());
    ground->SetEnabled(false);
    // Ten steps are 0.2 seconds, enough to fall about 0.2 from y = 1. If the crate had stayed
    // asleep, it would still be at 1.
    Steps(10);
    EXPECT_LT(crate->GetNode().Position().y, 0.9f);
    ground->SetEnabled(true);

    // Lifted by hand, it leaves the ground and falls again.
    crate->GetNode().SetPosition({0, 1, 0});
    Steps(5);
    // The five steps before this let the crate touch the ground again. Clearing the log afterwards
    // leaves only the parting to be compared.
    m_log.clear();
    crate->GetNode().SetPosition({0, 4, 0});
    // One step is enough to notice that the contact is gone. In it the crate falls only about 9.81
    // * 0.02 * 0.02 = 0.004, hence the narrow range just under 4.
    Steps(1);
    EXPECT_THAT(m_log, testing::UnorderedElementsAre("ground part crate", "crate part ground"));
    EXPECT_GT(crate->GetNode().Position().y, 3.9f);
    EXPECT_LT(crate->GetNode().Position().y, 4);
}

TEST_F(PhysicsTest, BodySettingsDecideHowItMoves) {
    struct Case {
        const char* name;
        bool useGravity;
        bool isKinematic;
        int constraints;
        Vector3 velocity;
        Vector3 expected;  ///< position after one second
        float tolerance;
    };
    // Free fall for one second covers 9.81 / 2 = 4.9. Adding it up step by step, velocity first,
    // gives about 5.0, which the tolerance of 0.2 allows. A kinematic body heeds neither gravity
    // nor its velocity. Freezing y alone stops the fall but leaves the slide along x.
    const Case cases[] = {
        {"falls", true, false, kFreezeNone, {0, 0, 0}, {0, -4.9f, 0}, 0.2f},
        {"floats", false, false, kFreezeNone, {1, 0, 0}, {1, 0, 0}, 0.01f},
        {"kinematic", true, true, kFreezeNone, {1, 0, 0}, {0, 0, 0}, 1e-4f},
        {"frozen", true, false, kFreezeAll, {1, 0, 0}, {0, 0, 0}, 1e-4f},
        {"slides", true, false, kFreezePositionY, {2, 0, 0}, {2, 0, 0}, 0.01f},
    };
    std::vector<std::pair<const Case*, Rigidbody*>> bodies;
    for (const Case& c : cases) {
        Node* node = Node::Create(c.name);
        // The count of bodies made so far serves as the index, which spaces the bodies 100 apart
        // along z so that they stay out of each other's way.
        node->SetPosition({0, 0, 100.0f * static_cast<float>(bodies.size())});
        auto* body = node->AddComponent<Rigidbody>();  // no collider: it still moves
        body->useGravity = c.useGravity;
        body->isKinematic = c.isKinematic;
        body->constraints = c.constraints;
        body->SetVelocity(c.velocity);
        bodies.emplace_back(&c, body);
    }
    Steps(50);
    for (auto [c, body] : bodies) {
        SCOPED_TRACE(c->name);
        // The index comes back from the position of the case within the array, so the fourth case
        // started at z = 300. This works because the pairs point into the array itself and not at
        // copies.
        Vector3 start{0, 0, 100.0f * static_cast<float>(&*c - cases)};
        Vector3 moved = body->GetNode().Position() - start;
        EXPECT_NEAR(moved.x, c->expected.x, c->tolerance);
        EXPECT_NEAR(moved.y, c->expected.y, c->tolerance);
        EXPECT_NEAR(moved.z, c->expected.z, c->tolerance);
    }
}

// Without gravity only the pushes change the velocity. The body is at x = 3 and the explosions at
// the origin, so they push along +x.
TEST_F(PhysicsTest, ImpulsesAndExplosionsPushBodies) {
    Physics::SetGravity({0, 0, 0});
    Node* node = Node::Create("ball");
    node->SetPosition({3, 0, 0});
    auto* body = node->AddComponent<Rigidbody>();
    body->mass = 2;
    node->AddComponent<SphereCollider>();

    body->AddExplosionForce(10, {0, 0, 0}, 0, 0, ForceMode::VelocityChange);  // no radius: no falloff
    // VelocityChange leaves the mass out, so the full 10 arrives although the body has mass 2.
    EXPECT_NEAR(body->Velocity().x, 10, 1e-4);
    body->SetVelocity({0, 0, 0});
    body->AddForce({4, 0, 0}, ForceMode::Impulse);
    // An impulse of 4 on a mass of 2 gives a velocity of 2. It can be read back before any step
    // has run, and the next push adds to it: 2 + 1 = 3.
    EXPECT_NEAR(body->Velocity().x, 2, 1e-4);  // at once, by the mass
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->Velocity().x, 3, 1e-4);

    body->SetVelocity({0, 0, 0});
    body->AddExplosionForce(10, {0, 0, 0}, 6, 0, ForceMode::Impulse);  // half the force at half the radius
    // At distance 3 of radius 6 the falloff leaves 1 - 3 / 6 = 0.5 of the force, and 10 * 0.5 / 2
    // gives 2.5.
    EXPECT_NEAR(body->Velocity().x, 2.5f, 1e-3);
    body->SetVelocity({0, 0, 0});
    body->AddExplosionForce(10, {0, 0, 0}, 2, 0, ForceMode::Impulse);  // out of reach
    EXPECT_NEAR(body->Velocity().x, 0, 1e-6);

    body->SetVelocity({1, 0, 0});
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    // Asleep, the body stays at x = 3 although it was given a velocity of 1 just before. Woken and
    // given that velocity again, it covers 1 unit in the 50 steps further down.
    Steps(5);
    EXPECT_NEAR(node->Position().x, 3, 1e-4);
    body->WakeUp();
    body->SetVelocity({1, 0, 0});
    Steps(50);
    EXPECT_NEAR(node->Position().x, 4, 1e-2);
}

TEST_F(PhysicsTest, TriggerReportsEnterStayAndExitToBothSides) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone->isTrigger = true;
    Listen(zone->GetNode());
    // A plain collider moved by hand, no body: triggers still see it.
    BoxCollider* strip = Box("strip", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    Listen(strip->GetNode());

    // The strip starts well outside the zone, which reaches from -1 to 1, so nothing may be
    // reported yet.
    Steps(2);
    EXPECT_TRUE(m_log.empty());
    strip->GetNode().SetPosition({0.5f, 0, 0});
    // The first of the two steps finds the overlap and reports enter, the second reports stay.
    // After the strip moves away, the first step reports exit and the second is silent.
    Steps(2);
    strip->GetNode().SetPosition({5, 0, 0});
    Steps(2);
    EXPECT_EQ(m_log, (std::vector<std::string>{"zone enter strip", "strip enter zone", "zone stay strip",
                                               "strip stay zone", "zone exit strip", "strip exit zone"}));

    // Disabling one side ends the pair at once; the other side is told.
    strip->GetNode().SetPosition({0, 0, 0});
    Steps(1);
    m_log.clear();
    // No step runs before the check, so the exit must come from within SetEnabled. The disabled
    // strip hears nothing itself, and the steps that follow must not report the same exit again.
    strip->SetEnabled(false);
    EXPECT_EQ(m_log, (std::vector<std::string>{"zone exit strip"}));
    Steps(2);
    EXPECT_EQ(m_log.size(), 1u);

    // Layers that ignore each other do not meet.
    m_log.clear();
    Physics::IgnoreLayerCollision(0, kPageLayer);
    strip->GetNode().SetLayer(kPageLayer);
    // The strip is enabled again while it overlaps the zone, so the ignored layer pair is the only
    // thing that keeps the two from meeting.
    strip->SetEnabled(true);
    Steps(2);
    EXPECT_TRUE(m_log.empty());
    // Passing false lets the layers meet again. The overlap then begins with the next step,
    // although neither collider has moved.
    Physics::IgnoreLayerCollision(0, kPageLayer, false);
    Steps(1);
    EXPECT_EQ(m_log, (std::vector<std::string>{"zone enter strip", "strip enter zone"}));
}

TEST_F(PhysicsTest, DestroyingInsideATriggerCallbackIsSafe) {
    struct Case {
        Listener::Act act;
        std::vector<std::string> expected;
    };
    // Destroy takes effect only at the end of the frame, so a zone that destroys itself still
    // hears b and c in the same step, and with the zone gone no exits follow. Deactivating works
    // at once, so the exit comes from inside the enter callback, before the next item is entered.
    const Case cases[] = {
        {Listener::Act::DestroySelf, {"zone enter a", "zone enter b", "zone enter c"}},
        // The pairs end when the others go at the end of the frame.
        {Listener::Act::DestroyOther,
         {"zone enter a", "zone enter b", "zone enter c", "zone exit a", "zone exit b", "zone exit c"}},
        {Listener::Act::DeactivateOther,
         {"zone enter a", "zone exit a", "zone enter b", "zone exit b", "zone enter c", "zone exit c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.act));
        m_log.clear();
        BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 4, 4});
        zone->isTrigger = true;
        Listen(zone->GetNode(), c.act);
        // The items all sit within the zone and are entered in one step. The order in which they
        // are made is the order the expected logs use.
        for (const char* name : {"a", "b", "c"}) {
            auto* item = Node::Create(name)->AddComponent<SphereCollider>();
            // Kinematic, so that gravity can't carry the items out of the zone and add exits of
            // its own.
            item->GetNode().AddComponent<Rigidbody>()->isKinematic = true;
        }
        Steps(3);
        if (c.act == Listener::Act::DestroySelf) {
            EXPECT_FALSE(FindNode("zone"));
        } else if (c.act == Listener::Act::DestroyOther || c.act == Listener::Act::DestroyOtherNow) {
            EXPECT_FALSE(FindNode("a"));
            EXPECT_TRUE(FindNode("zone"));
        }
        EXPECT_EQ(m_log, c.expected);
        // The world is emptied between cases because the next one uses the same names, and
        // FindNode must not find leftovers.
        TestSupport::ResetWorld();
    }
}

TEST_F(PhysicsTest, MeshColliderFollowsAReplacedOrEditedMesh) {
    Node* node = Node::Create("sheet");
    node->SetPosition({0, 0, 5});
    auto* collider = node->AddComponent<MeshCollider>();
    collider->sharedMesh = Quad();
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));

    collider->sharedMesh = Quad(2);  // the new mesh lies further in
    auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7, 1e-4);

    // The same mesh bent in place, as a fold or a baked pose does: the lower left corner comes forward.
    std::vector<Vector3> bent = collider->sharedMesh->Positions();
    bent[0].z = 1;
    // The collider still holds the same mesh object, so comparing pointers would show no change.
    // It has to notice the edited contents.
    collider->sharedMesh->SetPositions(bent);
    auto nearCorner = Physics::Raycast(Ray({-0.45f, -0.4f, 0}, {0, 0, 1}));
    ASSERT_TRUE(nearCorner);
    // The ray meets triangle 0 a tenth of the way up from the bent corner. Depth there is 0.9 * 1
    // + 0.1 * 2 = 1.1 in the mesh, so the distance is about 6.1, against 7 for the unbent sheet.
    EXPECT_LT(nearCorner->distance, 6.5f);

    // And cut, as the paper cutter does.
    collider->sharedMesh->SetTriangles({0, 1, 2});  // the lower right half is gone
    EXPECT_FALSE(Physics::Raycast(Ray({0.25f, -0.25f, 0}, {0, 0, 1})));
    EXPECT_TRUE(Physics::Raycast(Ray({-0.25f, 0.25f, 0}, {0, 0, 1})));

    // A collider without a mesh is allowed and simply has no shape to hit.
    collider->sharedMesh = nullptr;
    EXPECT_FALSE(Physics::Raycast(Ray({-0.25f, 0.25f, 0}, {0, 0, 1})));

    // A convex mesh is hit from inside its hull's bounds and reports no triangle.
    collider->sharedMesh = Quad();
    collider->convex = true;
    auto convex = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_TRUE(convex);
    EXPECT_EQ(convex->triangleIndex, -1);
    EXPECT_NEAR(convex->distance, 5, 1e-2);
}

// The body sits on the parent and the collider on the child, so the paddle has to move as part of
// the pusher's body.
TEST_F(PhysicsTest, KinematicBodyCarriesItsCollidersAndPushesOthers) {
    Physics::SetGravity({0, 0, 0});
    Node* pusher = Node::Create("pusher");
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    Node* paddle = Node::Create("paddle", pusher);
    paddle->SetLocalPosition({0, 0, 1});
    paddle->AddComponent<BoxCollider>();

    Node* ball = Node::Create("ball");
    ball->SetPosition({0, 0, 3});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    Listen(*ball);

    for (int i = 0; i < 50; ++i) {
        // The pusher moves 0.04 in a step and ends at 0.04 * 49 = 1.96. The paddle's centre is 1
        // further on and its face another 0.5, which makes 3.46.
        pusher->SetPosition({0, 0, 0.04f * static_cast<float>(i)});
        Steps(1);
    }
    // The paddle's face reached z = 3.46: the ball was pushed ahead of it.
    EXPECT_GT(ball->Position().z, 3.9f);
    ASSERT_FALSE(m_log.empty());
    // The event names the node that holds the collider and not the parent that holds the body.
    EXPECT_EQ(m_log.front(), "ball hit paddle");
    EXPECT_EQ(HitName(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}))), "paddle");
    // A kinematic body passes through static colliders unreported.
    ball->SetPosition({0, 0, 50});
    m_log.clear();
    // The post covers z from 2.5 to 3.5 and the resting paddle 2.46 to 3.46, so they overlap
    // throughout the steps below. The ball was moved away first so that it can't touch the post.
    Listen(Box("post", {0, 0, 3})->GetNode());  // across the paddle
    Steps(3);
    EXPECT_THAT(m_log, testing::Each(testing::Not(testing::HasSubstr("post"))));
}

// One body gathers colliders from two child nodes. The test changes them, switches the body
// between kinematic, dynamic and disabled, and checks that the combined shape keeps up.
TEST_F(PhysicsTest, BodyShapeFollowsItsCollidersAsTheyChange) {
    Node* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20})->node();
    Node* cart = Node::Create("cart");
    cart->SetPosition({0, 3, 0});
    auto* body = cart->AddComponent<Rigidbody>();
    body->isKinematic = true;
    Node* hull = Node::Create("hull", cart);
    auto* box = hull->AddComponent<BoxCollider>();
    Node* sheet = Node::Create("sheet", cart);
    sheet->SetLocalPosition({3, 0, 0});
    sheet->SetLocalRotation(Math::Euler(-90, 0, 0));  // lying flat, facing down
    sheet->AddComponent<MeshCollider>()->sharedMesh = Quad();

    Steps(5);
    EXPECT_NEAR(cart->Position().y, 3, 1e-5);  // kinematic: stays where its node is
    EXPECT_EQ(HitName(Physics::Raycast(Ray({3, 0, 0}, {0, 1, 0}))), "sheet");
    box->size = {1, 2, 1};
    // Now 2 high about y = 3, the box has its top at 4, which is 6 below the ray's start at 10.
    EXPECT_NEAR(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}))->distance, 6, 1e-4);

    body->isKinematic = false;  // falls; the concave sheet now tumbles as its hull
    Steps(100);
    // The ground's top is at y = 0 and the box reaches 1 below the cart, so the cart rests at 1.
    // The sheet, level with the cart, must have come down with it.
    EXPECT_NEAR(cart->Position().y, 1, 0.05);
    EXPECT_NEAR(sheet->Position().y, 1, 0.05);

    Destroy(hull);  // the sheet alone carries the body now
    Steps(100);
    // With the box gone, the sheet is the lowest shape. It lies at the cart's own height, so the
    // cart settles at about 0.
    EXPECT_NEAR(cart->Position().y, 0, 0.05);

    body->SetEnabled(false);  // the sheet stays put as a static collider
    cart->SetPosition({0, 5, 0});
    Steps(10);
    EXPECT_NEAR(cart->Position().y, 5, 1e-5);
    EXPECT_EQ(HitName(Physics::Raycast(Ray({3, 10, 0}, {0, -1, 0}), Physics::kInfinity, Physics::kAllLayers)),
              "ground");  // seen from above, the sheet shows its back
    // Coming from below, the ray meets the sheet's front, which proves that the sheet moved along
    // to y = 5 and is still there to be hit.
    EXPECT_EQ(HitName(Physics::Raycast(Ray({3, 0.5f, 0}, {0, 1, 0}))), "sheet");
    EXPECT_TRUE(ground->ActiveInHierarchy());
}

TEST_F(PhysicsTest, SceneFilesSetColliderAndBodyFields) {
    Scene& scene = SceneManager::LoadSceneFromText("t", R"({"nodes": [
        {"name": "A", "layer": "Sheet", "components": [
            {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true},
            {"type": "Rigidbody", "mass": 3, "isKinematic": true, "constraints": 126}]},
        {"name": "B", "components": [{"type": "SphereCollider", "radius": 2, "enabled": false},
                                     {"type": "MeshCollider", "convex": true}]}]})");
    Node* a = scene.Root(0);
    auto* box = a->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size, Vector3(2, 3, 4));
    EXPECT_EQ(box->center, Vector3(0, 1, 0));
    EXPECT_TRUE(box->isTrigger);
    auto* body = a->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass, 3);
    EXPECT_EQ(body->constraints, kFreezeAll);
    EXPECT_EQ(box->AttachedRigidbody(), body);
    // The box is centred at y = 1 and 3 high, so it covers y from -0.5 to 2.5 and the ray at y = 2
    // meets it. With its centre left at 0 it would end at 1.5 and be missed.
    EXPECT_EQ(HitName(Physics::Raycast(Ray({0, 2, -5}, {0, 0, 1}), 100, Layers::Mask({"Sheet"}))), "A");
    Node* b = scene.Root(1);
    EXPECT_FALSE(b->GetComponent<SphereCollider>()->Enabled());
    EXPECT_TRUE(b->GetComponent<MeshCollider>()->convex);
    // The ray at y = -1.5 passes below A's box, which ends at -0.5, but would cross B's sphere of
    // radius 2 if that were enabled.
    EXPECT_FALSE(
        Physics::Raycast(Ray({0, -1.5f, -5}, {0, 0, 1}), 100, Physics::kAllLayers));  // B's sphere is off
}

}  // namespace
