#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

#include "engine/scene/Component.h"

namespace Oru {

/// A work item: a result from a worker thread, acted on by the main thread.
class RunloopObserver {
public:
    virtual ~RunloopObserver() = default;
    /// The main-thread action.
    virtual void Operate() {}
    /// Clears the item before it is kept for reuse.
    virtual void Reset() {}
};

/// The one road from worker threads to the main thread. `Add` may be called
/// from any thread; each frame the run loop runs every queued item's `Operate`
/// on the main thread, in the order of `Add`, including items added while it
/// drains. An item belongs to the run loop from `Add` on.
///
/// The run loop must be made on the main thread before workers post (start-up
/// does it); workers touch only the queue, never the component.
class Runloop : public Engine::Component {
public:
    static constexpr std::size_t MaxRecycle = 64;  ///< items kept for reuse per item type

    /// The run loop; makes one on a new node "Runloop", kept across scene
    /// loads, when none is alive.
    /// Main thread only.
    static Runloop* Instance();
    /// Queues an item; ignored once a run loop has been destroyed.
    static void Add(std::unique_ptr<RunloopObserver> observer);
    /// Whether a run loop has been destroyed in this process: the queue is
    /// then closed for good and worker results no longer arrive.
    static bool Closed() { return s_isDestroy; }
    /// A kept item of type T, or a new one.
    template <class T>
    static std::unique_ptr<T> Create() {
        if (auto kept = CreateObserverFromRecycle(typeid(T))) {
            return std::unique_ptr<T>(static_cast<T*>(kept.release()));
        }
        return std::make_unique<T>();
    }

    void AddObserver(std::unique_ptr<RunloopObserver> observer);
    /// The head of the queue without removing it, or null.
    RunloopObserver* Front();
    std::unique_ptr<RunloopObserver> Pop();
    /// Keeps the item for reuse (reset) while its type has fewer than
    /// MaxRecycle kept; drops it otherwise.
    static void RecycleObserver(std::unique_ptr<RunloopObserver> observer);
    static std::unique_ptr<RunloopObserver> CreateObserverFromRecycle(std::type_index type);
    /// Items of that type kept for reuse.
    static std::size_t RecycledCount(std::type_index type);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(Engine::TypeBuilder<Runloop>& type);

private:
    struct Queues {
        std::mutex lock;
        std::deque<std::unique_ptr<RunloopObserver>> queue;
        std::map<std::type_index, std::deque<std::unique_ptr<RunloopObserver>>> recycle;
    };
    static Queues& Shared();

    static inline Engine::Ref<Runloop> s_instance;
    static inline std::atomic<bool> s_isDestroy{false};
};

}  // namespace Oru
