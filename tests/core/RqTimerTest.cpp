#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/time/RqTimeUtility.h"
#include "core/time/RqTimer.h"
#include "engine/scene/Node.h"

// Outside the anonymous namespace, so that the functions keep names the
// timer can read back.
namespace TimerTest {

class Caller : public Engine::Component {
public:
    int fired = 0;
    void Fire() { ++fired; }
    virtual void Ring() { ++fired; }
};

class LoudCaller : public Caller {
public:
    void Ring() override { fired += 10; }
};

}  // namespace TimerTest

namespace {

using Oru::RqTimer;
using Handle = RqTimer::Handle;

class Owner : public Engine::Component {
public:
    int fired = 0;
    void Fire() { ++fired; }
};

class RqTimerTest : public CoreFixture {
protected:
    void TearDown() override {
        Engine::Time::SetTimeScale(1);
        Oru::RqTimeUtility::ignoreTimeScale = false;
        CoreFixture::TearDown();
    }
    double Elapsed() const { return RqTimer::Now() - m_start; }
    void StepUntil(const std::function<bool()>& done, double step = 0.25, int limit = 100) {
        for (int i = 0; i < limit && !done(); ++i) {
            Step(step);
        }
    }
    double m_start = RqTimer::Now();
};

TEST_F(RqTimerTest, ADelayedCallRunsOnceWhenDueThenReturnsToThePool) {
    int runs = 0;
    m_start = RqTimer::Now();
    double ranAt = -1;
    RqTimer::In(2, [&] {
        ++runs;
        ranAt = Elapsed();
    });
    for (int i = 0; i < 7; ++i) {
        Step();
    }
    EXPECT_EQ(runs, 0);
    Step();
    EXPECT_EQ(runs, 1);
    EXPECT_DOUBLE_EQ(ranAt, 2);
    for (int i = 0; i < 10; ++i) {
        Step();
    }
    EXPECT_EQ(runs, 1);
    RqTimer::Stats stats = RqTimer::EditorGetStats();
    EXPECT_EQ(stats.Active, 0);
    EXPECT_EQ(stats.Inactive, 1);
    EXPECT_EQ(stats.Created, 1);
}

TEST_F(RqTimerTest, IterationsAndIntervalsFollowTheirHandle) {
    Handle h;
    std::vector<double> runs;
    std::vector<int> leftBefore;
    m_start = RqTimer::Now();
    RqTimer::In(
        1,
        [&] {
            runs.push_back(Elapsed());
            leftBefore.push_back(h.IterationsLeft());
        },
        3, 0.5f, &h);
    EXPECT_TRUE(h.Active());
    EXPECT_EQ(h.IterationsTotal(), 3);
    EXPECT_DOUBLE_EQ(h.Delay(), 1);
    EXPECT_DOUBLE_EQ(h.DurationLeft(), 2);
    EXPECT_DOUBLE_EQ(h.DurationTotal(), 1 + 0.5 * 3);
    StepUntil([&] { return runs.size() == 3; });
    EXPECT_EQ(runs, (std::vector<double>{1, 1.5, 2}));
    EXPECT_EQ(leftBefore, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(h.Active());
    EXPECT_EQ(h.IterationsLeft(), 0);
    EXPECT_EQ(h.IterationsTotal(), 3);
}

TEST_F(RqTimerTest, EndlessIntervalDefaultsToTheDelayAndNegativeDelayIsZero) {
    Handle endless;
    int ticks = 0;
    RqTimer::In(
        2, [&] { ++ticks; }, 0, &endless);
    EXPECT_DOUBLE_EQ(endless.Interval(), 2);
    for (int i = 0; i < 24; ++i) {  // six seconds
        Step();
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(endless.Active());

    int now = 0;
    RqTimer::In(-5, [&] { ++now; });
    Step();
    EXPECT_EQ(now, 1);
}

TEST_F(RqTimerTest, ZeroIntervalEndlessRunsOncePerFrameUntilCancelled) {
    Handle h;
    int ticks = 0;
    RqTimer::In(
        0, [&] { ++ticks; }, 0, 0.0f, &h);
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    EXPECT_EQ(ticks, 5);
    h.Cancel();
    EXPECT_FALSE(h.Active());
    Step();
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(RqTimer::EditorGetStats().Active, 0);
}

TEST_F(RqTimerTest, OneSchedulerAdvancesTheCallsEvenWhenCopiesAreAdded) {
    int ticks = 0;
    Handle endless;
    RqTimer::In(
        0, [&] { ++ticks; }, 0, 0.0f, &endless);
    Engine::Node* timers = Engine::FindNode("Timers");
    ASSERT_NE(timers, nullptr);
    timers->AddComponent<Oru::RqTimerScheduler>();
    Engine::Node::Create("elsewhere")->AddComponent<Oru::RqTimerScheduler>();
    Step();
    Step();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timers->GetComponents<Oru::RqTimerScheduler>().size(), 1u);

    endless.Cancel();
    Engine::Destroy(timers);  // the next call makes the node anew
    Step();
    RqTimer::In(0, [&] { ++ticks; });
    Step();  // the pass that recycled the cancelled call ended past the list's end
    Step();
    EXPECT_EQ(ticks, 3);
    EXPECT_NE(Engine::FindNode("Timers"), nullptr);
}

TEST_F(RqTimerTest, RescheduleWithAnActiveHandleCancelsTheEarlierCall) {
    Handle h;
    std::vector<std::string> runs;
    RqTimer::In(
        1, [&] { runs.push_back("first"); }, &h);
    int firstId = h.Id();
    RqTimer::In(
        2, [&] { runs.push_back("second"); }, &h);
    EXPECT_NE(h.Id(), firstId);
    EXPECT_DOUBLE_EQ(h.Delay(), 2);
    for (int i = 0; i < 12; ++i) {
        Step();
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"second"}));
}

TEST_F(RqTimerTest, ACancelledCallNeverRunsAndAStaleHandleStaysInactive) {
    Handle h;
    int runs = 0;
    RqTimer::In(
        1, [&] { ++runs; }, &h);
    h.Cancel();
    EXPECT_FALSE(h.Active());
    EXPECT_EQ(RqTimer::EditorGetStats().Active, 1);  // back to the pool at its next visit
    Step();
    EXPECT_EQ(RqTimer::EditorGetStats().Inactive, 1);

    Handle other;
    RqTimer::In(
        1, [&] { ++runs; }, &other);  // reuses the pooled event
    EXPECT_FALSE(h.Active());
    h.SetPaused(true);  // a stale handle must not touch the event's next user
    h.Execute();
    EXPECT_FALSE(other.Paused());
    for (int i = 0; i < 8; ++i) {
        Step();
    }
    EXPECT_EQ(runs, 1);
}

TEST_F(RqTimerTest, AnUnboundHandleAnswersDefaults) {
    Handle h;
    EXPECT_FALSE(h.Active());
    EXPECT_EQ(h.IterationsTotal(), 1);
    EXPECT_TRUE(h.CancelOnLoad());
    EXPECT_EQ(h.TimeOfInitiation(), 0);
    EXPECT_EQ(h.TimeUntilNextIteration(), 0);
    EXPECT_EQ(h.DurationTotal(), 0);
    EXPECT_EQ(h.MethodInfo(), "");
    h.SetCancelOnLoad(false);
    EXPECT_TRUE(Printed("Tried to set CancelOnLoad on inactive timer handle."));
    h.SetId(99);
    EXPECT_TRUE(Printed("Failed to assign event with Id '99'."));
    EXPECT_FALSE(h.Active());
}

TEST_F(RqTimerTest, PausingDelaysTheRunByThePausedTime) {
    Handle h;
    int runs = 0;
    m_start = RqTimer::Now();
    double ranAt = -1;
    RqTimer::In(
        1,
        [&] {
            ++runs;
            ranAt = Elapsed();
        },
        &h);
    Step();
    h.SetPaused(true);
    EXPECT_TRUE(h.Paused());
    Step();
    Step();
    h.SetPaused(false);
    StepUntil([&] { return runs > 0; });
    EXPECT_DOUBLE_EQ(ranAt, 1.5);
    EXPECT_EQ(runs, 1);
}

TEST_F(RqTimerTest, AFrameVisitsAtMostFiveHundredCalls) {
    std::vector<Handle> handles(600);
    for (Handle& h : handles) {
        RqTimer::In(
            100, [] {}, &h);
    }
    auto waited = [&](int index) { return handles[index].Duration(); };
    Step();
    EXPECT_DOUBLE_EQ(waited(0), 0.25);
    EXPECT_DOUBLE_EQ(waited(499), 0.25);
    EXPECT_DOUBLE_EQ(waited(500), 0);
    Step();
    EXPECT_DOUBLE_EQ(waited(0), 0.25);  // this pass ends after the last 100
    EXPECT_DOUBLE_EQ(waited(599), 0.25);
    Step();
    EXPECT_DOUBLE_EQ(waited(0), 0.5);
    EXPECT_DOUBLE_EQ(waited(500), 0.25);
}

TEST_F(RqTimerTest, StartMeasuresTimeForTenYears) {
    Handle h;
    double started = RqTimer::Now();
    RqTimer::Start(h);
    EXPECT_DOUBLE_EQ(h.TimeOfInitiation(), started);
    Step();
    Step();
    EXPECT_DOUBLE_EQ(h.DurationLeft(), RqTimer::kStartDuration - 0.5);
    EXPECT_TRUE(h.Active());
}

TEST_F(RqTimerTest, TimeScaleSlowsCallsUnlessTheyIgnoreIt) {
    Engine::Time::SetTimeScale(0.5f);
    double wall = 0;
    bool ran = false;
    RqTimer::In(1, [&] { ran = true; });
    while (!ran && wall < 10) {
        Step();
        wall += 0.25;
    }
    EXPECT_DOUBLE_EQ(wall, 2);

    Oru::RqTimeUtility::ignoreTimeScale = true;
    wall = 0;
    ran = false;
    RqTimer::In(1, [&] { ran = true; });
    while (!ran && wall < 10) {
        Step();
        wall += 0.25;
    }
    EXPECT_DOUBLE_EQ(wall, 1);
}

TEST_F(RqTimerTest, CallsOfADestroyedComponentAreDropped) {
    Engine::Node* node = Engine::Node::Create("owner");
    auto* owner = node->AddComponent<Owner>();
    RqTimer::In(0, RqTimer::Callback(owner, &Owner::Fire), 0);
    Step();
    EXPECT_EQ(owner->fired, 1);
    Engine::Destroy(node);
    Step();
    Step();
    EXPECT_EQ(RqTimer::EditorGetStats().Active, 0);
}

TEST_F(RqTimerTest, AThrowingCallbackIsReportedAndCountsAsDone) {
    TestSupport::ExpectFaults faults;
    int runs = 0;
    RqTimer::In(0, [&] {
        ++runs;
        throw std::runtime_error("bad");
    });
    Step();
    Step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(faults.Count(), 1);
}

TEST_F(RqTimerTest, NamesInfoAndCancelByName) {
    RqTimer::In(5, RqTimer::ArgCallback(nullptr, "Ring", [](const Engine::Value&) {}),
                Engine::Value(Engine::ValueList{1, "a"}));
    RqTimer::In(5, [] {});
    EXPECT_EQ(RqTimer::EditorGetMethodInfo(0), "Ring(1, a)");
    EXPECT_EQ(RqTimer::EditorGetMethodInfo(1), "delegate()");
    EXPECT_EQ(RqTimer::EditorGetMethodInfo(2), "Argument out of range.");
    EXPECT_EQ(RqTimer::EditorGetMethodId(2), 0);
    RqTimer::CancelAll("Ring");
    EXPECT_EQ(RqTimer::EditorGetMethodId(0), 0);
    EXPECT_NE(RqTimer::EditorGetMethodId(1), 0);

    // A member function goes by its own name, a virtual one by the override's.
    TimerTest::Caller* caller = Engine::Node::Create("caller")->AddComponent<TimerTest::LoudCaller>();
    RqTimer::In(5, RqTimer::Callback(caller, &TimerTest::Caller::Fire));
    RqTimer::In(5, RqTimer::Callback(caller, &TimerTest::Caller::Ring));
    EXPECT_EQ(RqTimer::EditorGetMethodInfo(2), "Fire()");
    EXPECT_EQ(RqTimer::EditorGetMethodInfo(3), "Ring()");
    RqTimer::CancelAll("Fire");
    EXPECT_EQ(RqTimer::EditorGetMethodId(2), 0);
    EXPECT_NE(RqTimer::EditorGetMethodId(3), 0);
    RqTimer::CancelAll();
    EXPECT_EQ(RqTimer::EditorGetMethodId(1), 0);
    EXPECT_EQ(RqTimer::EditorGetMethodId(3), 0);
    Step(6);
    EXPECT_EQ(caller->fired, 0);

    RqTimer::In(1, RqTimer::Callback());
    EXPECT_TRUE(Printed("Error: (Gorsk_Timer) Aborted event because function is null."));
    RqTimer::DestroyAll();
    EXPECT_EQ(RqTimer::EditorGetStats().Created, 0);
}

}  // namespace
