#pragma once

#include <map>
#include <memory>
#include <stdexcept>

#include "engine/scene/Time.h"

/// A state of an FSMMachine. Concrete states override StateID.
template <class EntityType, class TransitionId>
class FSMState {
public:
    virtual ~FSMState() = default;

    /// The id this state is registered under.
    virtual TransitionId StateID() const {
        throw std::invalid_argument("State ID not spicified in child class");
    }
    virtual void Enter() { _curTime = 0; }
    /// Called once a frame while this state runs; counts game time in the state.
    virtual void Execute() { _curTime += Engine::Time::DeltaTime(); }
    virtual void Exit() { _curTime = 0; }

    void RegisterState(EntityType owner) { entity = owner; }
    float CurTime() const { return _curTime; }

    EntityType entity{};

protected:
    float _curTime = 0;
};

/// A small state machine with a current, a previous and an optional global
/// state; the owner calls FSMUpdate once a frame. Main thread only.
template <class EntityType, class TransitionId>
class FSMMachine {
public:
    using State = FSMState<EntityType, TransitionId>;
    using StatePtr = std::shared_ptr<State>;

    explicit FSMMachine(EntityType owner) : m_owner(owner) {}

    /// Runs the global state when there is one, else the current state.
    void FSMUpdate() {
        if (m_globalState) {
            m_globalState->Execute();
        } else if (m_currentState) {
            m_currentState->Execute();
        }
    }
    /// Throws std::logic_error without a global state (a caller's error).
    void GlobalStateEnter() {
        if (!m_globalState) {
            throw std::logic_error("GlobalStateEnter: the machine has no global state");
        }
        m_globalState->Enter();
    }
    void SetGlobalState(StatePtr state) {
        m_globalState = std::move(state);
        if (m_globalState) {
            m_globalState->Enter();
        }
    }
    /// Enters `state` without exiting the old current state or touching the
    /// previous one. Throws std::logic_error for no state (a caller's error).
    void SetCurrentState(StatePtr state) {
        if (!state) {
            throw std::logic_error("SetCurrentState: no state given");
        }
        m_currentState = std::move(state);
        m_currentState->Enter();
    }
    TransitionId GetCurrentState() const {
        return m_currentState ? m_currentState->StateID() : TransitionId{};
    }
    TransitionId GetPreState() const {
        return m_previousState ? m_previousState->StateID() : GetCurrentState();
    }

    /// Exits the current state and enters `newState` (which may be null); the
    /// old current state becomes the previous one.
    void ChangeState(StatePtr newState) {
        if (newState == m_currentState) {
            return;
        }
        m_previousState = m_currentState;
        if (m_currentState) {
            m_currentState->Exit();
        }
        m_currentState = std::move(newState);
        if (m_currentState) {
            m_currentState->Enter();
        }
    }
    StatePtr ChangeState(TransitionId stateID) {
        StatePtr state = GetState(stateID);
        if (state) {
            ChangeState(state);
        }
        return state;
    }
    void RevertToPreviousState() {
        if (m_previousState) {
            ChangeState(m_previousState);
        }
    }
    /// Throws std::out_of_range for an id without a state.
    StatePtr GetState(TransitionId stateID) const {
        auto it = m_stateDic.find(stateID);
        if (it == m_stateDic.end()) {
            throw std::out_of_range("There is no State assiciated with that definition");
        }
        return it->second;
    }
    /// Registering a second state under one id throws std::invalid_argument.
    StatePtr RegisterState(StatePtr state) {
        if (!state) {
            return state;
        }
        state->RegisterState(m_owner);
        if (!m_stateDic.emplace(state->StateID(), state).second) {
            throw std::invalid_argument("a state is already registered under this id");
        }
        return state;
    }
    /// Throws std::logic_error for no state (a caller's error).
    void UnregisterState(const StatePtr& state) {
        if (!state) {
            throw std::logic_error("UnregisterState: no state given");
        }
        m_stateDic.erase(state->StateID());
    }

    const StatePtr& CurrentState() const { return m_currentState; }
    const StatePtr& PreviousState() const { return m_previousState; }
    const StatePtr& GlobalState() const { return m_globalState; }

private:
    EntityType m_owner;
    StatePtr m_currentState;
    StatePtr m_previousState;
    StatePtr m_globalState;
    std::map<TransitionId, StatePtr> m_stateDic;
};
