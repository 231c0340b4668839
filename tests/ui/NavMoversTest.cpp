/*
 * Sends a navigation agent over a floor by tapping on the screen, and checks its destination, its
 * motion and the error given when a mover has no agent. A tap becomes a camera ray, the point it
 * hits becomes the destination, and the walker is then followed frame by frame. The floor's
 * collider must exist before the navigation mesh is built from it.
 */
#include <gtest/gtest.h>

#include "core/log/Console.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/camera/Camera.h"
#include "ui/UiPointerFixture.h"
#include "ui/nav/NavAgentLocomotion.h"
#include "ui/nav/NavAgentMove.h"

using namespace UiTest;

namespace {

/// A floor of 20 x 20 under a camera looking straight down, so that a screen
/// point maps to a floor point.
class NavMoversTest : public UiPointerFixture {
protected:
    void SetUp() override {
        UiPointerFixture::SetUp();
        Node* floor = Node::Create("floor");
        // The box is 0.2 thick and sits 0.1 lower, which puts its top face at y = 0, where the
        // walker is placed.
        floor->SetLocalScale({20, 0.2f, 20});
        floor->SetPosition({0, -0.1f, 0});
        floor->AddComponent<BoxCollider>();
        ASSERT_TRUE(NavMesh::BuildFromColliders());
        Node* eye = Node::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->SetPosition({0, 20, 0});
        eye->SetRotation(Math::Euler(90, 0, 0));
        eye->AddComponent<Camera>();
    }
    void TearDown() override {
        NavMesh::Clear();
        UiPointerFixture::TearDown();
    }
    // The agent goes on before the mover that needs it, and the closing step gives the components
    // a frame before a test reads them.
    Node* Walker() {
        Node* node = Node::Create("walker");
        auto* agent = node->AddComponent<NavMeshAgent>();
        agent->Warp({0, 0, 0});
        node->AddComponent<Oru::NavAgentMove>();
        node->AddComponent<Oru::NavAgentLocomotion>();
        Step();
        return node;
    }
    // A miss gives the zero vector, which is also where the walker starts; the tap test therefore
    // requires x above 1 before it uses the result.
    Vector3 FloorPointUnder(Vector2 screen) {
        auto hit = Physics::Raycast(Camera::main()->ScreenPointToRay(screen));
        return hit ? hit->point : Vector3(0.0f);
    }
};

TEST_F(NavMoversTest, ATapSendsTheWalkerAndItArrivesWaiting) {
    Node* walker = Walker();
    auto* agent = walker->GetComponent<NavMeshAgent>();
    auto* legs = walker->GetComponent<Oru::NavAgentLocomotion>();
    EXPECT_FALSE(agent->updatePosition) << "the mover places the node itself";

    Vector2 tap{520, 667};
    Click(tap);
    Vector3 target = FloorPointUnder(tap);
    ASSERT_GT(target.x, 1);
    EXPECT_NEAR(agent->Destination().x, target.x, 0.2f);
    bool walked = false;
    for (int i = 0; i < 150; ++i) {
        Step();
        // Latched, because isMove is false again by the end of the loop.
        walked = walked || legs->isMove;
    }
    EXPECT_TRUE(walked);
    EXPECT_FALSE(legs->isMove) << "arrived within its radius";
    EXPECT_NEAR(walker->Position().x, target.x, 0.6f);
    EXPECT_EQ(walker->Position(), agent->NextPosition());
}

TEST_F(NavMoversTest, TapsOverTheUiOrOnNothingLeaveTheDestination) {
    Node* walker = Walker();
    auto* agent = walker->GetComponent<NavMeshAgent>();
    Vector3 before = agent->Destination();
    Node* canvas = MakeCanvas();
    MakeImage(canvas, "button", {200, 300});
    Step();
    Click({200, 300});
    EXPECT_EQ(agent->Destination(), before) << "over the UI";

    Camera::main()->GetNode().SetRotation(Math::Euler(-90, 0, 0));  // looking at the sky
    Click({520, 667});
    EXPECT_EQ(agent->Destination(), before) << "nothing hit";
    EXPECT_FALSE(walker->GetComponent<Oru::NavAgentMove>()->hitInfo);
}

TEST_F(NavMoversTest, AFrameOfNoTimeKeepsTheVelocity) {
    Node* walker = Walker();
    auto* legs = walker->GetComponent<Oru::NavAgentLocomotion>();
    walker->GetComponent<NavMeshAgent>()->SetDestination({5, 0, 0});
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    Vector2 moving = legs->velocity;
    // Rules out a walker that stands still, for which the comparison below would prove nothing.
    ASSERT_GT(glm::length(moving), 0.5f);
    Frame::Step();  // the clock has not moved
    EXPECT_EQ(legs->velocity, moving);
}

TEST_F(NavMoversTest, AMoverWithoutAnAgentSaysSoAsAnError) {
    std::vector<std::pair<Oru::Console::Level, std::string>> lines;
    Oru::Console::SetSink(
        [&](Oru::Console::Level level, std::string_view line) { lines.emplace_back(level, line); });
    Node::Create("lost")->AddComponent<Oru::NavAgentMove>();
    Step();
    // Removed before the assertions, since the sink refers to the local lines and a failing ASSERT
    // leaves the test at once.
    Oru::Console::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, Oru::Console::Level::Error);
    EXPECT_EQ(lines[0].second, "error agent navmesh");
}

}  // namespace
