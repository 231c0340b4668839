/*
 * Hangs small boxes on joints, runs the physics for a set time on a fake clock and checks where
 * the boxes end up. Run moves the clock and steps frames in pairs, so simulated time does not
 * depend on the speed of the machine. Where a joint should hold, the body must stay in reach.
 * Where it should let go, gravity must show in its height.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

class JointTest : public testing::Test {
protected:
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    // Advances in frames of a fiftieth of a second, so Run(1) takes about 50. Rounding in t can
    // add one more, which is why the tests compare positions with tolerances.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 50) {
            m_now += 1.0 / 50;
            Frame::Step();
        }
    }
    // The node is scaled to 0.2, and this also scales lengths given in local units, such as joint
    // anchors.
    static Rigidbody* Box(const char* name, Vector3 at) {
        Node* node = Node::Create(name);
        node->SetPosition(at);
        node->SetLocalScale(Vector3(0.2f));
        node->AddComponent<BoxCollider>();
        return node->AddComponent<Rigidbody>();
    }

    double m_now = 1;
};

TEST_F(JointTest, HingeSwingsAboutItsAnchorAndFixedJointHolds) {
    Rigidbody* bob = Box("bob", {1, 2, 0});
    auto* hinge = bob->GetNode().AddComponent<HingeJoint>();
    // 5 * 0.2 = 1, so the pivot is at (0, 2, 0) in the world and the arm has length 1. No other
    // body is connected, so the pivot stays fixed in space.
    hinge->anchor = {-5, 0, 0};  // local: one unit towards -x at scale 0.2
    hinge->axis = {0, 0, 1};
    Rigidbody* held = Box("held", {4, 3, 0});
    held->GetNode().AddComponent<FixedJoint>();
    // Has no joint and must fall. This proves that gravity is at work, without which the held box
    // staying at 3 would mean nothing.
    Rigidbody* free = Box("free", {8, 3, 0});

    Run(1);
    EXPECT_TRUE(hinge->IsHolding());
    Vector3 swung = bob->GetNode().Position();
    EXPECT_LT(swung.y, 1.8f) << "it falls round the pivot";
    EXPECT_NEAR(glm::length(swung - Vector3(0, 2, 0)), 1, 0.05f) << "at the length of the arm";
    EXPECT_NEAR(swung.z, 0, 1e-3f) << "in the plane across the axis";
    EXPECT_NEAR(held->GetNode().Position().y, 3, 0.01f);
    EXPECT_LT(free->GetNode().Position().y, -1);
}

TEST_F(JointTest, AJointLetsGoWhileItsBodyIsAwayAndTakesHoldAgain) {
    Rigidbody* a = Box("a", {0, 2, 0});
    Rigidbody* b = Box("b", {0, 1, 0});
    auto* joint = b->GetNode().AddComponent<CharacterJoint>();
    joint->connectedBody = a;
    // Keeps the upper body from falling, so that it can serve as a fixed support for the lower
    // one.
    a->isKinematic = true;
    Run(0.2);
    ASSERT_TRUE(joint->IsHolding());
    a->SetEnabled(false);
    Run(0.1);
    EXPECT_FALSE(joint->IsHolding());
    // The joint takes hold again by itself. The test neither adds it anew nor sets connectedBody a
    // second time.
    a->SetEnabled(true);
    Run(0.1);
    EXPECT_TRUE(joint->IsHolding());
    Destroy(&a->GetNode());
    Run(0.1);
    EXPECT_FALSE(joint->IsHolding());
    EXPECT_LT(b->GetNode().Position().y, 1) << "falls once the other body is gone";
}

TEST_F(JointTest, AJointBreaksPastItsBreakForce) {
    Rigidbody* weak = Box("weak", {0, 3, 0});
    auto* joint = weak->GetNode().AddComponent<FixedJoint>();
    joint->breakForce = 1;  // less than the body's weight
    Rigidbody* strong = Box("strong", {2, 3, 0});
    // The same joint with a limit well above the load, to show that the limit and not the joint
    // type decides whether it breaks.
    strong->GetNode().AddComponent<FixedJoint>()->breakForce = 1000;
    Run(0.5);
    EXPECT_TRUE(joint->IsBroken());
    // A broken joint must also stop counting as holding, so code that asks only IsHolding sees the
    // break.
    EXPECT_FALSE(joint->IsHolding());
    EXPECT_LT(weak->GetNode().Position().y, 2.5f);
    EXPECT_NEAR(strong->GetNode().Position().y, 3, 0.01f);
}

}  // namespace
