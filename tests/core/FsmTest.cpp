/*
 * Drives a state machine with small states that log when they are entered and left, and checks
 * transitions, the global state and the errors for bad calls. States are registered under the id
 * they report and can then be changed to by id, or they are handed over directly as pointers. The
 * machine swaps current and previous on a change and runs one state per update.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/fsm/FSM.h"

namespace {

enum class Mood { None, Idle, Walk, Global };

struct Owner {};
using State = FSMState<Owner*, Mood>;
using Machine = FSMMachine<Owner*, Mood>;

// Writes the enum value of its id into a log shared by all states of a test, so "enter 1" is Idle
// and "exit 2" is Walk. The base Enter and Exit run first, so their own work is kept.
class Recording : public State {
public:
    Recording(Mood id, std::vector<std::string>* log) : m_id(id), m_log(log) {}
    Mood StateID() const override { return m_id; }
    void Enter() override {
        State::Enter();
        m_log->push_back("enter " + std::to_string(static_cast<int>(m_id)));
    }
    void Exit() override {
        State::Exit();
        m_log->push_back("exit " + std::to_string(static_cast<int>(m_id)));
    }

private:
    Mood m_id;
    std::vector<std::string>* m_log;
};

// Leaves StateID as the base class has it, which makes registering it fail.
class Unnamed : public State {};

class FsmTest : public CoreFixture {
protected:
    Owner m_owner;
    Machine m_machine{&m_owner};
    std::vector<std::string> m_log;
    std::shared_ptr<Recording> m_idle = std::make_shared<Recording>(Mood::Idle, &m_log);
    std::shared_ptr<Recording> m_walk = std::make_shared<Recording>(Mood::Walk, &m_log);
};

TEST_F(FsmTest, TransitionsExitEnterAndSwapWithThePrevious) {
    m_machine.RegisterState(m_idle);
    m_machine.RegisterState(m_walk);
    EXPECT_EQ(m_idle->entity, &m_owner);
    m_machine.SetCurrentState(m_idle);
    EXPECT_EQ(m_machine.GetPreState(), Mood::Idle);  // no previous yet: the current one
    m_machine.ChangeState(Mood::Walk);
    // A repeated change must not log an exit and an enter, nor overwrite the previous state with
    // the current one.
    m_machine.ChangeState(m_walk);  // already current: nothing happens
    EXPECT_EQ(m_log, (std::vector<std::string>{"enter 1", "exit 1", "enter 2"}));
    EXPECT_EQ(m_machine.GetPreState(), Mood::Idle);
    // Each revert swaps the two states: Walk goes to Idle and then back to Walk, so two reverts
    // end where they began, with Idle as the previous state.
    m_machine.RevertToPreviousState();
    m_machine.RevertToPreviousState();
    EXPECT_EQ(m_machine.GetCurrentState(), Mood::Walk);
    EXPECT_EQ(m_machine.GetPreState(), Mood::Idle);

    // Null is a valid target here: Walk is exited and becomes the previous state, nothing is
    // entered, and the current id reads None.
    m_machine.ChangeState(nullptr);
    EXPECT_EQ(m_machine.GetCurrentState(), Mood::None);
    EXPECT_EQ(m_machine.PreviousState(), m_walk);
    EXPECT_EQ(m_log.back(), "exit 2");
}

TEST_F(FsmTest, TheGlobalStateRunsInsteadOfTheCurrentOne) {
    auto global = std::make_shared<Recording>(Mood::Global, &m_log);
    m_machine.SetCurrentState(m_idle);
    m_machine.SetGlobalState(global);
    Step();
    // Only the global state collects the frame time of 0.25 while it is set; the current state
    // stands still at 0.
    m_machine.FSMUpdate();
    EXPECT_FLOAT_EQ(global->CurTime(), 0.25f);
    EXPECT_FLOAT_EQ(m_idle->CurTime(), 0);
    m_machine.SetGlobalState(nullptr);
    // No further step is made, so this update hands the same 0.25 to the idle state, which runs
    // again now that the global one is gone.
    m_machine.FSMUpdate();
    EXPECT_FLOAT_EQ(m_idle->CurTime(), 0.25f);
}

TEST_F(FsmTest, UnknownIdsAndUnnamedStatesThrow) {
    // Catching by hand allows the message to be compared as well, letter for letter with its
    // spelling. ADD_FAILURE covers the case where nothing is thrown.
    try {
        m_machine.GetState(Mood::Walk);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "There is no State assiciated with that definition");
    }
    EXPECT_THROW(m_machine.ChangeState(Mood::Walk), std::out_of_range);
    try {
        m_machine.RegisterState(std::make_shared<Unnamed>());
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "State ID not spicified in child class");
    }
    m_machine.RegisterState(m_idle);
    m_machine.UnregisterState(m_idle);
    m_machine.UnregisterState(m_idle);  // a missing id is ignored
    EXPECT_THROW(m_machine.GetState(Mood::Idle), std::out_of_range);

    // A caller's errors raise instead of touching a missing state.
    EXPECT_THROW(m_machine.GlobalStateEnter(), std::logic_error);
    // Unlike ChangeState, which accepts null, setting the current state directly needs a real one.
    EXPECT_THROW(m_machine.SetCurrentState(nullptr), std::logic_error);
    EXPECT_THROW(m_machine.UnregisterState(nullptr), std::logic_error);
}

}  // namespace
