#pragma once

#include <deque>
#include <memory>

#include "engine/base/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

enum class ScreenState : int { None = 0, Popup = 1, OtherPage = 2 };

/// A pending screen: its kind and what opens it.
struct QueueOPenScreen {
    ScreenState _state = ScreenState::None;
    Engine::Action action;

    static void Describe(Engine::TypeBuilder<QueueOPenScreen>& type);
};

/// Marks a node as a screen of the given kind, for QueueManager::ChekScreen.
class ScreensType : public Engine::Component {
public:
    ScreenState openScreenState = ScreenState::None;

    static void Describe(Engine::TypeBuilder<ScreensType>& type);
};

/// The pop-up queue of a scene: screens waiting to open, first in first out.
/// Main thread only.
class QueueManager : public Engine::Component {
public:
    /// The manager that woke last; null once it is gone.
    static QueueManager* I();

    /// Takes the first entry out and runs its action when the entry and its
    /// action are set; one per call.
    void ShowQueueActionScreens();
    /// Whether a screen marker under this node (inactive nodes searched too)
    /// sits on a node whose own active flag is set.
    bool ChekScreen() const;
    /// Queues the screen (a null one too: it is dequeued doing nothing);
    /// `returnCallBack` runs right after the screen's action, once it is
    /// opened from the queue.
    void AddQueueOPenScreen(std::shared_ptr<QueueOPenScreen> awakeCallBack, Engine::Action returnCallBack);
    void AddQueueOPenScreen(std::shared_ptr<QueueOPenScreen> awakeCallBack);
    std::size_t QueuedCount() const { return openScreenQueue.size(); }

    static void Describe(Engine::TypeBuilder<QueueManager>& type);

private:
    void Awake() override;

    std::deque<std::shared_ptr<QueueOPenScreen>> openScreenQueue;
};
