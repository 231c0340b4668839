#include <cmath>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/time/RqTimeUtility.h"
#include "engine/scene/Frame.h"

namespace {

using Oru::RqTimeUtility;

class RqTimeUtilityTest : public CoreFixture {
protected:
    void TearDown() override {
        RqTimeUtility::SetPaused(false);
        Engine::Time::SetTimeScale(1);
        CoreFixture::TearDown();
    }
};

TEST_F(RqTimeUtilityTest, ScaleIsClampedWithAWarning) {
    struct Case {
        float asked;
        float set;
        bool warns;
    };
    for (Case c : {Case{2, 1, true}, Case{0.05f, 0.1f, true}, Case{0.5f, 0.5f, false}, Case{1, 1, false}}) {
        ClearLines();
        RqTimeUtility::SetTimeScale(c.asked);
        EXPECT_FLOAT_EQ(RqTimeUtility::TimeScale(), c.set) << c.asked;
        EXPECT_EQ(Printed("Warning: (Gorsk_TimeUtility) TimeScale was clamped to within the supported range "
                          "(0.1 - 1)."),
                  c.warns)
            << c.asked;
    }
    RqTimeUtility::SetTimeScale(1);
    EXPECT_FLOAT_EQ(RqTimeUtility::AdjustedTimeScale(), 1);

    // Not a number is no scale: the one in effect stays, with its fixed step.
    RqTimeUtility::SetTimeScale(0.5f);
    ClearLines();
    RqTimeUtility::SetTimeScale(std::nanf(""));
    RqTimeUtility::FadeTimeScale(0.2f, std::nanf(""));
    EXPECT_FLOAT_EQ(RqTimeUtility::TimeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.01f);
    EXPECT_TRUE(Printed("Warning: (Gorsk_TimeUtility) TimeScale was not a number and is left as it was."));
}

TEST_F(RqTimeUtilityTest, FixedStepFollowsTheScale) {
    int fixedSteps = 0;
    auto hook = Engine::Frame::AddHook(Engine::Phase::FixedStep, [&] { ++fixedSteps; });
    RqTimeUtility::SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(RqTimeUtility::AdjustedTimeScale(), 1);
    for (int i = 0; i < 10; ++i) {
        Step(0.1);
    }
    Engine::Frame::RemoveHook(hook);
    EXPECT_NEAR(fixedSteps, 50, 1);  // one real second: as many steps as at full speed

    RqTimeUtility::SetPaused(true);  // pausing leaves the step alone
    EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.01f);
    RqTimeUtility::SetPaused(false);
    RqTimeUtility::SetTimeScale(1);
    EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), RqTimeUtility::InitialFixedTimeStep());
}

TEST_F(RqTimeUtilityTest, FadeStepsTowardsTheTargetAndSnaps) {
    Step(1.0 / 60);
    RqTimeUtility::FadeTimeScale(0.5f, 1);  // factor 1: there at once
    EXPECT_FLOAT_EQ(RqTimeUtility::TimeScale(), 0.5f);

    RqTimeUtility::SetTimeScale(1);
    Step(1.0 / 30);                            // game time of this frame is scaled by 1
    RqTimeUtility::FadeTimeScale(0.5f, 0.1f);  // a fifth of the way
    EXPECT_NEAR(RqTimeUtility::TimeScale(), 0.9f, 1e-5);
    // Every step takes the part frame delta x 60 x speed of what is left; the
    // frame delta is game time, so it shrinks with the scale itself. Once
    // less than 0.01 is left, the scale snaps to the target.
    double expected = 0.9;
    int steps = 1;
    while (expected - 0.5 >= 0.01 && steps < 100) {
        double factor = (1.0 / 30) * expected * 60 * 0.1;  // this frame runs at the scale just set
        Step(1.0 / 30);
        RqTimeUtility::FadeTimeScale(0.5f, 0.1f);
        expected += (0.5 - expected) * factor;
        ++steps;
        if (expected - 0.5 >= 0.01) {
            EXPECT_NEAR(RqTimeUtility::TimeScale(), expected, 1e-4) << "step " << steps;
        }
    }
    EXPECT_EQ(RqTimeUtility::TimeScale(), 0.5f) << "snapped after " << steps << " steps";
    EXPECT_GT(steps, 15);
}

TEST_F(RqTimeUtilityTest, PauseRemembersTheScaleOnce) {
    RqTimeUtility::SetTimeScale(0.7f);
    RqTimeUtility::SetPaused(true);
    RqTimeUtility::SetPaused(true);
    EXPECT_EQ(RqTimeUtility::TimeScale(), 0);
    EXPECT_TRUE(RqTimeUtility::Paused());
    RqTimeUtility::SetPaused(false);
    EXPECT_FLOAT_EQ(RqTimeUtility::TimeScale(), 0.7f);
    RqTimeUtility::SetPaused(false);
    EXPECT_FLOAT_EQ(RqTimeUtility::TimeScale(), 0.7f);
}

}  // namespace
