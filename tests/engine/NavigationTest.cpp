#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

constexpr double kFrame = 1.0 / 30;

/// A 20 x 20 floor with a wall 12 wide across its middle, from x = -6 to 6 at z = 0.
class NavigationTest : public testing::Test {
protected:
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        Frame::Step();
        Box("floor", {0, -0.1f, 0}, {20, 0.2f, 20});
        Box("wall", {0, 1, 0}, {12, 2, 1});
        ASSERT_TRUE(NavMesh::BuildFromColliders());
        Node* character = Node::Create("character");
        character->SetPosition({0, 0, -5});
        agent = character->AddComponent<NavMeshAgent>();
    }
    void TearDown() override {
        NavMesh::Clear();
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    static void Box(const char* name, Vector3 position, Vector3 size) {
        Node* node = Node::Create(name);
        node->SetPosition(position);
        node->AddComponent<BoxCollider>()->size = size;
    }
    /// Steps frames until the agent's path is done, at most `limit` of them;
    /// gives the greatest speed seen and checks that it never walks through the wall.
    float Walk(int limit) {
        float fastest = 0;
        for (int i = 0; i < limit && agent->HasPath(); ++i) {
            m_now += kFrame;
            Frame::Step();
            Vector3 p = agent->GetNode().Position();
            EXPECT_FALSE(std::abs(p.x) < 6 && std::abs(p.z) < 0.5f)
                << "inside the wall at " << p.x << "," << p.z;
            fastest = std::max(fastest, glm::length(agent->Velocity()));
        }
        return fastest;
    }

    NavMeshAgent* agent = nullptr;
    double m_now = 0;
};

}  // namespace

TEST_F(NavigationTest, AgentWalksRoundTheWallToItsDestination) {
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    // Round either end of the wall, keeping the agent's radius from it.
    EXPECT_GT(agent->Path().Length(), 16);
    bool passesAnEnd = false;
    for (Vector3 corner : agent->Path().corners) {
        passesAnEnd |= std::abs(corner.x) >= 6.4f;
    }
    EXPECT_TRUE(passesAnEnd);
    EXPECT_NEAR(agent->RemainingDistance(), agent->Path().Length(), 0.3f);

    float fastest = Walk(600);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LE(fastest, agent->speed + 1e-3f);
    EXPECT_GT(fastest, agent->speed - 0.1f);
    Vector3 end = agent->GetNode().Position();
    EXPECT_NEAR(end.x, 0, 0.15f);
    EXPECT_NEAR(end.z, 5, 0.15f);
    EXPECT_EQ(agent->RemainingDistance(), 0);
    EXPECT_EQ(agent->Velocity(), Vector3(0.0f));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    // It turned to face its way; at the end it walked towards +z or across.
    EXPECT_GT(glm::dot(agent->GetNode().Forward(), Vector3(0, 0, 1)), -0.1f);
}

TEST_F(NavigationTest, StoppingDistanceStoppedAgentsAndUnmovedNodes) {
    agent->stoppingDistance = 1;
    ASSERT_TRUE(agent->SetDestination({-8, 0, -5}));
    Walk(600);
    EXPECT_NEAR(glm::length(agent->GetNode().Position() - Vector3(-8, 0, -5)), 1, 0.15f);

    agent->Warp({5, 0, -5});
    agent->SetStopped(true);
    ASSERT_TRUE(agent->SetDestination({8, 0, -5}));
    for (int i = 0; i < 30; ++i) {
        m_now += kFrame;
        Frame::Step();
    }
    EXPECT_NEAR(agent->GetNode().Position().x, 5, 1e-4f);

    // Without updatePosition the agent works out where it would be and leaves its node alone.
    agent->SetStopped(false);
    agent->updatePosition = false;
    Walk(30);
    EXPECT_NEAR(agent->GetNode().Position().x, 5, 1e-4f);
    EXPECT_GT(agent->NextPosition().x, 5.5f);
}

TEST_F(NavigationTest, UnreachableAndOffMeshDestinations) {
    // Inside a closed pen, nothing leads in: the agent gets as near as it can.
    Box("pen north", {0, 1, 9}, {4, 2, 0.4f});
    Box("pen south", {0, 1, 5}, {4, 2, 0.4f});
    Box("pen east", {2, 1, 7}, {0.4f, 2, 4.4f});
    Box("pen west", {-2, 1, 7}, {0.4f, 2, 4.4f});
    ASSERT_TRUE(NavMesh::BuildFromColliders());
    agent->Warp({0, 0, -5});
    ASSERT_TRUE(agent->SetDestination({0, 0, 7}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(agent->Path().corners.back().z, 5);

    // Far from any walkable surface there is no path and the agent keeps still.
    EXPECT_FALSE(agent->SetDestination({100, 0, 100}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent->HasPath());

    NavMesh::Clear();
    EXPECT_FALSE(agent->SetDestination({0, 0, -8}));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1));
}
