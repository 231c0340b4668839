#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/steps/StepManager.h"

namespace {

using namespace LevelTest;

/// A step that writes what the machine does to it into a shared journal.
class JournalStep : public Oru::BaseStep {
public:
    std::vector<std::string>* journal = nullptr;
    std::string tag;

    void Init() override { journal->push_back("init " + tag); }
    void StartCarryOut() override { journal->push_back("start " + tag + (Enabled() ? "" : " disabled")); }
    void EndCarryOut() override { journal->push_back("end " + tag); }
};

class StepManagerTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        manager = Engine::Node::Create("Steps")->AddComponent<Oru::StepManager>();
        Step();  // its Start subscribes "NextStep"
    }
    /// A group of steps tagged `name`0, `name`1, ...
    void AddGroup(const std::string& name, int steps, bool parallel = false, float delay = 0) {
        auto group = std::make_shared<Oru::StepInfoList>();
        group->parall = parallel;
        group->delayTime = delay;
        for (int i = 0; i < steps; ++i) {
            auto* step = Engine::Node::Create(name + std::to_string(i))->AddComponent<JournalStep>();
            step->journal = &journal;
            step->tag = name + std::to_string(i);
            group->baseHandleList.emplace_back(step);
        }
        manager->stepList.push_back(group);
    }
    /// Long enough for the timer scheduler to visit a call made now.
    void Settle() {
        Step();
        Step();
    }
    void StartAndClear() {
        manager->StartSteps();
        journal.clear();
        bus.Clear();
    }

    Oru::StepManager* manager = nullptr;
    std::vector<std::string> journal;
};

TEST_F(StepManagerTest, AnEmptyListStartsAndFinishesAtOnce) {
    bus.Follow({"StartSteps", "StartStep", "FinishSteps"});
    manager->StartSteps();
    EXPECT_EQ(bus.lines, (std::vector<std::string>{"main:StartSteps 1", "cross:StartSteps 1",
                                                   "cross:StartStep {1,0}", "main:StartStep {1,0}",
                                                   "cross:FinishSteps 1", "main:FinishSteps 1"}));
}

TEST_F(StepManagerTest, ASerialGroupRunsItsStepsOneAfterAnotherAfterItsDelay) {
    AddGroup("a", 3, false, 1.0f);
    AddGroup("b", 1);
    manager->StartSteps();
    EXPECT_EQ(journal, (std::vector<std::string>{"init a0", "init a1", "init a2", "init b0"}));
    for (const auto& step : manager->stepList[0]->baseHandleList) {
        EXPECT_FALSE(step->Enabled());
    }
    journal.clear();
    Run(0.9);
    EXPECT_TRUE(journal.empty());
    Run(0.2);
    EXPECT_EQ(journal, (std::vector<std::string>{"start a0"}));  // enabled before it runs

    bus.Follow({"FinishStep", "StartStep"});
    NextStep();
    NextStep();
    EXPECT_EQ(journal, (std::vector<std::string>{"start a0", "end a0", "start a1", "end a1", "start a2"}));
    EXPECT_FALSE(manager->stepList[0]->baseHandleList[0]->Enabled());
    NextStep();
    EXPECT_EQ(journal.back(), "end a2");
    EXPECT_EQ(bus.lines, (std::vector<std::string>{"cross:FinishStep {1,2}", "main:FinishStep {1,2}",
                                                   "cross:StartStep {2,2}", "main:StartStep {2,2}"}));
    // The next group starts at the timer's next visit, even with no delay.
    EXPECT_EQ(journal.back(), "end a2");
    Settle();
    EXPECT_EQ(journal.back(), "start b0");
}

TEST_F(StepManagerTest, AParallelGroupStartsTogetherAndEndsInOrderOnItsLastStep) {
    AddGroup("p", 2, true);
    StartAndClear();
    Settle();
    EXPECT_EQ(journal, (std::vector<std::string>{"start p0", "start p1"}));
    bus.Follow({"FinishStep", "FinishSteps"});
    NextStep();
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_TRUE(bus.lines.empty());
    NextStep();
    EXPECT_EQ(journal, (std::vector<std::string>{"start p0", "start p1", "end p0", "end p1"}));
    EXPECT_EQ(bus.lines, (std::vector<std::string>{"cross:FinishStep {1,1}", "main:FinishStep {1,1}",
                                                   "cross:FinishSteps 1", "main:FinishSteps 1"}));
    EXPECT_EQ(manager->StepIndex(), 0);
}

TEST_F(StepManagerTest, CountsEveryNextStepOnEitherBusAndStartsOverAfterTheEnd) {
    AddGroup("a", 2);
    AddGroup("b", 1);
    StartAndClear();
    Settle();
    Oru::MainCtxEvtManager::PubEvt(Oru::StepMacro::NEXT_STEP);
    NextStep();  // counted twice: the group is done
    EXPECT_EQ(manager->StepIndex(), 1);
    // With a payload it reaches no one.
    Oru::CrossCtxEvtManager::PubEvt(Oru::StepMacro::NEXT_STEP, 1);
    EXPECT_EQ(manager->FinishNum(), 0);
    Settle();
    NextStep();
    EXPECT_EQ(manager->StepIndex(), 0);  // finished, back at the first group
    journal.clear();
    NextStep();
    EXPECT_EQ(journal, (std::vector<std::string>{"end a0", "start a1"}));
}

struct SkipCase {
    const char* name;
    int middleSteps;        ///< steps of the group after the one skipped
    bool lastGroupSkipped;  ///< the skip happens in the last group
    std::vector<std::string> journal;
    int stepIndex;
};

TEST_F(StepManagerTest, SkipCarriesItsCountIntoTheNextGroup) {
    const std::vector<SkipCase> cases = {
        // Tear and picker groups of one step each: the picker is passed over.
        {"picker passed over", 1, false, {"start rest0"}, 2},
        // The next group is serial with three steps: its step 1 ends unstarted, step 2 starts.
        {"serial of three", 3, false, {"end pick1", "start pick2"}, 1},
        {"last group", 0, true, {}, 1},
    };
    bus.Follow({"FinishStep", "FinishSteps", "StartStep"});
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        manager->stepList.clear();
        AddGroup("tear", 1);
        if (!c.lastGroupSkipped) {
            AddGroup("pick", c.middleSteps);
            AddGroup("rest", 1);
        }
        StartAndClear();
        Settle();
        manager->Skip(1);
        NextStep();
        Settle();
        EXPECT_EQ(std::vector<std::string>(journal.begin() + 1, journal.end()), c.journal);
        EXPECT_EQ(manager->StepIndex(), c.stepIndex);
        if (c.middleSteps == 1) {
            // The finish carries the tear group's number; the picker never starts.
            EXPECT_EQ(bus.lines.front(), "cross:FinishStep {1,3}");
            EXPECT_EQ(bus.Count("cross:StartStep {3,3}"), 1);
        }
        if (c.lastGroupSkipped) {
            EXPECT_EQ(bus.Count("cross:FinishSteps 1"), 0);
        }
    }
}

TEST_F(StepManagerTest, AWaitingGroupStartIsDroppedWithItsScene) {
    AddGroup("a", 1, false, 0.5f);
    StartAndClear();
    Engine::Destroy(manager);
    Run(1);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
