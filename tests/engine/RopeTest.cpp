#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/rope/Rope.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

constexpr float kLength = 2;

class RopeTest : public testing::Test {
protected:
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        Frame::Step();  // the first frame runs no fixed step
        hook = Node::Create("hook");
        hook->SetPosition({0, 5, 0});
        pendant = Node::Create("pendant");
        pendant->SetPosition({kLength, 5, 0});  // held out level at first
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    Rope* Hang(Node* on) {
        Rope* rope = on->AddComponent<Rope>();
        rope->start = hook;
        rope->end = pendant;
        rope->segments = 10;
        rope->length = kLength;
        rope->endMass = 0.2f;
        rope->Rebuild();
        return rope;
    }
    void Seconds(double seconds) {
        for (double t = 0; t < seconds; t += Time::kFixedStep) {
            m_now += Time::kFixedStep;
            Frame::Step();
        }
    }

    Node* hook = nullptr;
    Node* pendant = nullptr;
    double m_now = 0;
};

}  // namespace

TEST_F(RopeTest, SettlesUnderGravityKeepingItsLength) {
    Rope* rope = Hang(Node::Create("rope_solver"));
    ASSERT_EQ(rope->Points().size(), 11u);
    EXPECT_NEAR(rope->CurrentLength(), kLength, 1e-4f);
    Seconds(10);
    std::vector<Vector3> settled = rope->Points();
    Seconds(0.5);
    // At rest, straight down from the hook, with the pendant at its end.
    for (std::size_t i = 0; i < settled.size(); ++i) {
        EXPECT_LT(glm::length(rope->Points()[i] - settled[i]), 0.01f) << i;
        EXPECT_NEAR(rope->Points()[i].x, 0, 0.05f) << i;
    }
    EXPECT_EQ(rope->Points().front(), Vector3(0, 5, 0));
    EXPECT_NEAR(rope->CurrentLength(), kLength, 0.03f * kLength);
    EXPECT_NEAR(pendant->Position().y, 5 - kLength, 0.03f * kLength);
    EXPECT_EQ(pendant->Position(), rope->Points().back());

    // The rope follows its hook when the book carries it.
    hook->SetPosition({1, 5, 0});
    Seconds(6);
    EXPECT_EQ(rope->Points().front(), Vector3(1, 5, 0));
    EXPECT_NEAR(pendant->Position().x, 1, 0.05f);
    EXPECT_NEAR(pendant->Position().y, 5 - kLength, 0.03f * kLength);
}

TEST_F(RopeTest, DrapesOverACollider) {
    // A ball just below the hook, a little to one side: the rope slides off it and hangs beside it.
    Node* ball = Node::Create("book");
    ball->SetPosition({0.15f, 4.4f, 0});
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->radius = 0.3f;
    pendant->SetPosition({0, 5 - kLength, 0});  // starts hanging straight through the ball
    Rope* rope = Hang(Node::Create("rope_solver"));
    Seconds(10);
    for (Vector3 p : rope->Points()) {
        EXPECT_GT(glm::length(p - ball->Position()), 0.3f * 0.9f) << p.x << "," << p.y;
    }
    EXPECT_LT(pendant->Position().x, -0.1f);  // pushed out to the side away from the ball
    EXPECT_NEAR(rope->CurrentLength(), kLength, 0.05f * kLength);

    // Switched off, the ball lets the rope fall straight again.
    sphere->SetEnabled(false);
    Seconds(6);
    EXPECT_NEAR(pendant->Position().x, 0, 0.05f);
}

TEST_F(RopeTest, BothEndsHeldAndDisabling) {
    Node* solver = Node::Create("rope_solver");
    Rope* rope = solver->AddComponent<Rope>();
    rope->start = hook;
    rope->end = pendant;
    rope->endAttached = true;
    rope->segments = 8;
    rope->length = 3;  // longer than the 2 between the ends: it sags
    rope->Rebuild();
    Seconds(6);
    EXPECT_EQ(rope->Points().front(), hook->Position());
    EXPECT_EQ(rope->Points().back(), pendant->Position());
    EXPECT_EQ(pendant->Position(), Vector3(kLength, 5, 0));
    float lowest = 5;
    for (Vector3 p : rope->Points()) {
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, 4.5f);
    EXPECT_NEAR(rope->CurrentLength(), 3, 0.05f * 3);

    // A disabled rope leaves the world; its points stay as they were.
    std::vector<Vector3> before = rope->Points();
    rope->SetEnabled(false);
    Seconds(1);
    EXPECT_EQ(rope->Points(), before);
    Destroy(solver);
    Seconds(0.1);
}
