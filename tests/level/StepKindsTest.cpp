#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/render/camera/Camera.h"
#include "level/steps/StepKinds.h"

namespace {

using namespace LevelTest;

class StepKindsTest : public LevelFixture {};

TEST_F(StepKindsTest, TheAnnouncingStepsPublishTheirPayloadOncePerStart) {
    bus.Follow({"EventStep", "ConditionStep", "MoveMouldStep", "NextStep"});
    auto* event = Engine::Node::Create("event")->AddComponent<Oru::EventStep>();
    event->eventID = 5;
    event->StartCarryOut();
    EXPECT_EQ(bus.lines, (std::vector<std::string>{"cross:EventStep 5"}));

    std::shared_ptr<Oru::ConditionData> condition;
    Listen("ConditionStep", [&](const Engine::Value& v) { condition = v.AsRecord<Oru::ConditionData>(); });
    Engine::Node::Create("condition")->AddComponent<Oru::ConditionStep>()->StartCarryOut();
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->skip, 1);
    EXPECT_EQ(condition->parameters, "");

    auto* mould = Engine::Node::Create("mould")->AddComponent<Oru::MoveMouldStep>();
    EXPECT_EQ(mould->GetTargetAction(), (std::vector<std::string>{"没有任何动画"}));
    mould->StartCarryOut();
    EXPECT_EQ(bus.Count("cross:MoveMouldStep record"), 1);
    EXPECT_EQ(bus.Count("cross:NextStep"), 0);  // their listeners finish them
}

class MoveCameraStepTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        eye = Engine::Node::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Engine::Camera>();
        mark = Engine::Node::Create("mark");
        mark->SetPosition({1, 2, 3});
        mark->SetEulerAngles({30, 40, 0});
        step = mark->AddComponent<Oru::MoveCameraStep>();
        step->delay = 1;
        step->moveTime = 0.5f;
        step->Init();
        bus.Follow({"NextStep"});
    }
    Engine::Node* eye = nullptr;
    Engine::Node* mark = nullptr;
    Oru::MoveCameraStep* step = nullptr;
};

TEST_F(MoveCameraStepTest, FliesToTheMarkAsItIsNowTurnedAsItWasAndFinishesOnTheMainBus) {
    mark->SetPosition({4, 5, 6});
    mark->SetEulerAngles({0, 90, 0});
    step->StartCarryOut();
    Run(1.4, 0.05);
    EXPECT_TRUE(bus.lines.empty());
    Run(0.15, 0.05);
    EXPECT_EQ(bus.lines, (std::vector<std::string>{"main:NextStep"}));
    EXPECT_NEAR(glm::distance(eye->Position(), Engine::Vector3(4, 5, 6)), 0, 1e-4);
    Engine::Vector3 angles = eye->EulerAngles();
    EXPECT_NEAR(angles.x, 30, 0.01);
    EXPECT_NEAR(angles.y, 40, 0.01);
}

TEST_F(MoveCameraStepTest, WithoutAutoFinishOrOnceDestroyedItPublishesNothing) {
    step->autoFinish = false;
    step->StartCarryOut();
    Run(2);
    EXPECT_TRUE(bus.lines.empty());

    step->autoFinish = true;
    step->StartCarryOut();
    Engine::Destroy(step);
    Run(2);
    EXPECT_TRUE(bus.lines.empty());
}

}  // namespace
