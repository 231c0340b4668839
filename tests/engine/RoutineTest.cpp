/*
 * Drives coroutine routines and timed calls on a component through hand-stepped frames, then reads
 * how far they got from a log or a counter. Game time comes from the fixture's own clock value,
 * which moves only when a test steps it, so waits in seconds end on a known frame. Each test
 * starts a routine body of the component, steps the world and compares. Destroyed nodes,
 * deactivated nodes and thrown errors are covered beside plain waiting.
 */
#include <gtest/gtest.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    int ticks = 0;
    // Tick is registered by name because Invoke, IsInvoking and CancelInvoke are handed the string
    // "Tick".
    static void Describe(TypeBuilder<Runner>& type) { type.Base<Component>().Method("Tick", &Runner::Tick); }
    void Tick() { ++ticks; }

    // An entry follows each wait, so the last one in the log tells which wait the routine is held
    // at.
    Routine Waits() {
        log.push_back("start");
        co_await NextFrame{};
        log.push_back("frame");
        co_await Seconds(1.0);
        log.push_back("second");
        co_await Inner();
        log.push_back("after inner");
    }
    Routine Inner() {
        log.push_back("inner");
        co_await NextFrame{};
        log.push_back("inner done");
    }
    // Destroy takes effect at the end of the frame, so the body goes on to its next wait and is
    // dropped there; "never" in the log would mean it was resumed on a dead node.
    Routine DestroysOwnNode() {
        co_await NextFrame{};
        Destroy(&GetNode());
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine DeactivatesOwnNode() {
        co_await NextFrame{};
        GetNode().SetActive(false);  // stops this routine once it suspends
        log.push_back("still runs to its wait");
        co_await NextFrame{};
        log.push_back("never");
    }
    // The flag comes by value, so the coroutine holds its own share of it and the lambda holds
    // another. One condition is a named lambda and the other a temporary, which covers both ways
    // of handing one to Until.
    Routine WaitsFor(std::shared_ptr<int> flag) {
        auto raised = [flag] { return *flag > 0; };
        co_await Until(raised);
        co_await Until([this] { return ticks > 0; });
        log.push_back("raised");
    }
    // Throwing after a wait makes the error rise inside Frame::Step and not inside StartRoutine.
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public testing::Test {
protected:
    void SetUp() override {
        Types::Register<Runner>("Runner");
        Time::SetClock([this] { return m_now; });
        // Takes one frame at the starting clock value, so that later frames are measured from 10.
        Frame::Step();
    }
    // The clock lambda captures this fixture and has to go before the fixture does. The time scale
    // is global, and a test that sets it to 0 would otherwise freeze the ones after it.
    void TearDown() override {
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
        Time::SetTimeScale(1);
    }
    // The clock moves before the frame runs, so the frame sees the new time.
    void Step(double seconds = 0.1) {
        m_now += seconds;
        Frame::Step();
    }
    double m_now = 10;
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenAcrossFrames) {
    auto* runner = Node::Create("r")->AddComponent<Runner>();
    runner->StartRoutine(runner->Waits());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"start"}));
    Step();
    EXPECT_EQ(runner->log.back(), "frame");
    // The one-second wait began in the frame before: 0.3 and 0.6 are too short, and so is 0.9
    // after the next step, while 1.2 ends it.
    Step(0.3);
    Step(0.3);
    EXPECT_EQ(runner->log.back(), "frame");
    Step(0.3);  // a frame counts as a third of a second at most
    Step(0.3);
    EXPECT_EQ(runner->log.back(), "inner");  // the nested routine runs to its first wait at once
    // The end of the inner routine resumes the outer one in the same frame, so both last entries
    // come from this single step.
    Step();
    EXPECT_EQ(runner->log,
              (std::vector<std::string>{"start", "frame", "second", "inner", "inner done", "after inner"}));
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZero) {
    auto* runner = Node::Create("r")->AddComponent<Runner>();
    runner->StartRoutine(runner->Waits());
    Step();
    Time::SetTimeScale(0);
    // Two clock seconds pass at scale 0 and must add nothing to the wait; it still takes four more
    // steps of 0.3 to end.
    Step(2);
    EXPECT_EQ(runner->log.back(), "frame");
    Time::SetTimeScale(1);
    Step(0.3);
    Step(0.3);
    Step(0.3);
    Step(0.3);
    EXPECT_EQ(runner->log.back(), "inner");
}

TEST_F(RoutineTest, DestroyingOrDeactivatingFromInsideIsSafe) {
    auto* a = Node::Create("a")->AddComponent<Runner>();
    a->StartRoutine(a->DestroysOwnNode());
    Node* bNode = Node::Create("b");
    auto* b = bNode->AddComponent<Runner>();
    b->StartRoutine(b->DeactivatesOwnNode());
    // Taken while the node is alive, so it can tell later that the node is gone; the raw pointer
    // could not.
    Ref<Node> aNode(&a->GetNode());
    // Two frames would carry either routine past both of its waits, so four leave ample room for a
    // wrong "never" to appear.
    for (int i = 0; i < 4; ++i) {
        Step();
    }
    EXPECT_FALSE(aNode);
    EXPECT_EQ(b->log, (std::vector<std::string>{"still runs to its wait"}));
    bNode->SetActive(true);
    Step();
    EXPECT_EQ(b->log.size(), 1u);  // a stopped routine does not come back
}

TEST_F(RoutineTest, UntilKeepsItsCapturesAliveAndReleasesThemOnce) {
    auto flag = std::make_shared<int>(0);
    auto* runner = Node::Create("r")->AddComponent<Runner>();
    runner->StartRoutine(runner->WaitsFor(flag));
    Step();
    *flag = 1;
    Step();
    // The flag has let the first wait through, but ticks is still 0 and holds the second.
    EXPECT_TRUE(runner->log.empty());
    runner->ticks = 1;
    Step();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"raised"}));
    // Only the test's own pointer is left: the finished routine has given up its parameter and the
    // lambda's capture, each exactly once.
    EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(RoutineTest, AThrowingRoutineIsReportedWithItsNode) {
    TestSupport::ExpectFaults faults;
    auto* runner = Node::Create("thrower")->AddComponent<Runner>();
    runner->StartRoutine(runner->Throws());
    Step();
    // A second frame shows that the fault is reported once and not again on each step.
    Step();
    ASSERT_EQ(faults.Count(), 1);
    EXPECT_TRUE(faults.Contains("Runner on thrower"));
    EXPECT_TRUE(faults.Contains("boom"));
}

TEST_F(RoutineTest, InvokeRepeatsAndCancels) {
    auto* runner = Node::Create("r")->AddComponent<Runner>();
    // First call after 0.25, then one every 0.5. The steps reach 0.2 (none), 0.3 (first), 0.55
    // (still one) and 0.8 (second). After the cancel they run on to 1.4, beyond the time of a
    // third call.
    runner->Invoke("Tick", 0.25f, 0.5f);
    EXPECT_TRUE(runner->IsInvoking("Tick"));
    Step(0.2);
    EXPECT_EQ(runner->ticks, 0);
    Step(0.1);
    EXPECT_EQ(runner->ticks, 1);
    Step(0.25);
    Step(0.25);
    EXPECT_EQ(runner->ticks, 2);
    runner->CancelInvoke("Tick");
    Step(0.3);
    Step(0.3);
    EXPECT_EQ(runner->ticks, 2);
    EXPECT_FALSE(runner->IsInvoking("Tick"));
}

}  // namespace
