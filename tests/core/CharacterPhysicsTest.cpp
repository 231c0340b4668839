/*
 * Runs ragdoll switching, explosions, slow motion and a mesh collider that tracks a skinned mesh
 * through stepped frames on the injected clock. Character and SkinnedQuad build the scene a test
 * needs, Step advances the clock and the engine, and the checks then read component states,
 * velocities, positions or ray hits. Gravity and the time scale are engine-wide, so the fixture
 * puts them back after each test.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/character/DynamicMeshCollider.h"
#include "core/character/RagdollCtrl.h"
#include "core/character/SlowmoToggler.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"

using namespace Engine;

namespace {

constexpr double kOneFixedStep = Time::kFixedStep;

class CharacterPhysicsTest : public CoreFixture {
protected:
    void TearDown() override {
        // CoreFixture does not reset gravity. The explosion test sets it to zero, and a limb in a
        // later test would then never fall.
        Physics::SetGravity({0, -9.81f, 0});
        Time::SetTimeScale(1);
        CoreFixture::TearDown();
    }
};

/// A character whose own node holds a capsule stand-in (a switched-off box and
/// a body without gravity), with one limb below it.
struct Character {
    // Members are initialised in the order they are declared, so the nodes must stay above the
    // components that are added to them.
    Node* root = Node::Create("Hero");
    Node* arm = Node::Create("Arm", root);
    BoxCollider* ownCollider = root->AddComponent<BoxCollider>();
    Rigidbody* ownBody = root->AddComponent<Rigidbody>();
    Animator* animator = root->AddComponent<Animator>();
    BoxCollider* armCollider = arm->AddComponent<BoxCollider>();
    Rigidbody* armBody = arm->AddComponent<Rigidbody>();
    RagdollCtrl* ragdoll = nullptr;

    Character() {
        ownCollider->SetEnabled(false);
        // This body stays non-kinematic throughout, so with gravity on it would fall and take the
        // root away from height 0.
        ownBody->useGravity = false;
        arm->SetLocalPosition({1, 5, 0});
        ragdoll = root->AddComponent<RagdollCtrl>();  // last, so that it finds the rest when it wakes
    }
};

TEST_F(CharacterPhysicsTest, TheRagdollTakesOverTheLimbsAndLeavesTheOwnNodeAlone) {
    Character hero;
    Step(kOneFixedStep);  // starts animated
    EXPECT_TRUE(hero.animator->Enabled());
    EXPECT_TRUE(hero.armBody->isKinematic);
    EXPECT_FALSE(hero.armCollider->Enabled());
    EXPECT_FALSE(hero.ownBody->isKinematic);
    // The same number of steps lets the freed limb drop by more than one unit further down, so a
    // limb still at 5 here is really being held.
    for (int i = 0; i < 25; ++i) {
        Step(kOneFixedStep);
    }
    EXPECT_FLOAT_EQ(hero.arm->Position().y, 5) << "a kinematic limb holds its place";

    hero.ragdoll->UseRagdoll(true);
    EXPECT_FALSE(hero.animator->Enabled());
    EXPECT_FALSE(hero.armBody->isKinematic);
    EXPECT_TRUE(hero.armCollider->Enabled());
    // It was off before the switch and must stay off: the ragdoll turns on the limb colliders, not
    // the one on its own node.
    EXPECT_FALSE(hero.ownCollider->Enabled());
    EXPECT_FALSE(hero.ownBody->isKinematic);
    for (int i = 0; i < 25; ++i) {
        Step(kOneFixedStep);
    }
    EXPECT_LT(hero.arm->Position().y, 4) << "the limb falls";
    EXPECT_FLOAT_EQ(hero.root->Position().y, 0);

    hero.ragdoll->UseRagdoll(false);
    EXPECT_TRUE(hero.animator->Enabled());
    EXPECT_TRUE(hero.armBody->isKinematic);
    EXPECT_FALSE(hero.ownCollider->Enabled());
}

TEST_F(CharacterPhysicsTest, TheExplosionLandsAtTheNextFixedStepOnEveryBody) {
    // Without gravity the explosion is the only source of velocity, so any value other than zero
    // comes from it.
    Physics::SetGravity({0, 0, 0});
    Character hero;
    Step(kOneFixedStep);
    hero.ragdoll->UseRagdoll(true);
    Step(kOneFixedStep);
    // The source lies off both bodies, which gives each a clear direction to be pushed in: the
    // root is about 1.4 away along (1, 1, 0), the arm about 6.3 away along (2, 6, 0).
    Vector3 source = hero.root->Position() + Vector3(-1, -1, 0);
    hero.ragdoll->AddExplosionForce(source, 20, 4, 0);
    // The call only records the force; velocities must not change before physics runs its next
    // fixed step.
    EXPECT_EQ(hero.armBody->Velocity(), Vector3(0.0f));
    Step(kOneFixedStep / 4);  // a frame without a fixed step
    EXPECT_EQ(hero.armBody->Velocity(), Vector3(0.0f));
    EXPECT_EQ(hero.ownBody->Velocity(), Vector3(0.0f));

    Step(kOneFixedStep);
    for (Rigidbody* body : {hero.armBody, hero.ownBody}) {
        Vector3 away = glm::normalize(body->GetNode().Position() - source);
        Vector3 velocity = body->Velocity();
        ASSERT_GT(glm::length(velocity), 0.1f) << body->GetNode().Name();
        // The dot product of two unit vectors is the cosine of their angle. 0.99 allows about 8
        // degrees, which leaves room for the movement made during the step.
        EXPECT_GT(glm::dot(glm::normalize(velocity), away), 0.99f) << body->GetNode().Name();
    }
    // With no other force acting, an unchanged velocity after one more step shows that the
    // explosion was not applied again.
    Vector3 once = hero.armBody->Velocity();
    Step(kOneFixedStep);
    EXPECT_NEAR(glm::distance(hero.armBody->Velocity(), once), 0, 1e-3f) << "applied once";
}

TEST_F(CharacterPhysicsTest, SlowMotionSetsTheEngineTimeScale) {
    SlowmoToggler* toggler = Node::Create("Slowmo")->AddComponent<SlowmoToggler>();
    toggler->Slowmo(true);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f);
    toggler->Slowmo(false);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

/// A unit quad facing -z whose upper edge follows a second bone.
struct SkinnedQuad {
    Node* body = Node::Create("Body");
    Node* still = Node::Create("Still", body);
    Node* moving = Node::Create("Moving", body);
    SkinnedMeshRenderer* skinned = body->AddComponent<SkinnedMeshRenderer>();
    MeshCollider* collider = Node::Create("Shape")->AddComponent<MeshCollider>();

    SkinnedQuad() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        mesh->SetTriangles({0, 2, 1, 2, 3, 1});
        std::vector<BoneWeight> weights(4);
        for (int i = 0; i < 4; ++i) {
            // Vertices 0 and 1, the lower edge, hang on the still bone and vertices 2 and 3 on the
            // moving one, each with full weight. Moving the second bone up by 2 therefore lifts
            // the upper edge from 1 to 3 and leaves the lower edge at 0.
            weights[i].bones = glm::uvec4(i < 2 ? 0 : 1, 0, 0, 0);
            weights[i].weights = Vector4(1, 0, 0, 0);
        }
        mesh->SetBoneWeights(weights);
        // Both bones start at the origin, so identity bind poses make the skin at rest equal to
        // the plain mesh.
        mesh->SetBindPoses({Matrix4(1.0f), Matrix4(1.0f)});
        skinned->sharedMesh = mesh;
        skinned->bones = {Ref<Node>(still), Ref<Node>(moving)};
    }
    /// Whether a ray toward +z at that height meets the collider.
    bool HitAt(float height) const {
        return Physics::Raycast(Vector3(0.5f, height, -5), Math::kForward).has_value();
    }
};

TEST_F(CharacterPhysicsTest, TheMeshColliderFollowsTheSkinEveryRefreshRateFrames) {
    SkinnedQuad quad;
    auto* follower = quad.body->AddComponent<DynamicMeshCollider>();
    follower->smr = quad.skinned;
    follower->meshCollider = quad.collider;
    // Nine frames, one short of the default refresh rate. The count starts again after a refresh,
    // so the same loop works for the second pose.
    for (int frame = 1; frame < 10; ++frame) {
        Step();
    }
    EXPECT_EQ(quad.collider->sharedMesh, nullptr) << "not before the tenth frame";
    Step();
    EXPECT_EQ(quad.collider->sharedMesh, follower->BakedMesh());
    EXPECT_TRUE(quad.HitAt(0.5f));
    EXPECT_FALSE(quad.HitAt(2));

    quad.moving->SetLocalPosition({0, 2, 0});  // stretches the quad up to 3
    for (int frame = 1; frame < 10; ++frame) {
        Step();
    }
    EXPECT_FALSE(quad.HitAt(2)) << "the old pose until the next refresh";
    Step();
    EXPECT_TRUE(quad.HitAt(2));

    follower->refreshRate = 1;
    quad.moving->SetLocalPosition({0, 0, 0});
    Step();
    EXPECT_FALSE(quad.HitAt(2)) << "every frame at rate 1";
}

// The follower gets a collider but no skinned renderer. Even at rate 1, where each frame is due
// for a refresh, it must leave the collider without a mesh.
TEST_F(CharacterPhysicsTest, WithoutASkinTheFollowerOnlyCounts) {
    SkinnedQuad quad;
    auto* follower = quad.body->AddComponent<DynamicMeshCollider>();
    follower->meshCollider = quad.collider;
    follower->refreshRate = 1;
    Step();
    Step();
    EXPECT_EQ(quad.collider->sharedMesh, nullptr);
}

}  // namespace
