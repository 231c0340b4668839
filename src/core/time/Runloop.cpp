#include "core/time/Runloop.h"

#include "engine/base/Fault.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

namespace Oru {

Runloop::Queues& Runloop::Shared() {
    static Queues queues;
    return queues;
}

Runloop* Runloop::Instance() {
    if (Runloop* alive = s_instance.Get(); alive && !alive->IsDestroying()) {
        return alive;
    }
    // Worker results must reach the main thread whatever scene is loaded, so
    // the run loop made here is kept across scene loads: one that went with
    // its scene would close the queue for the rest of the process.
    Engine::Node* node = Engine::Node::Create("Runloop");
    Engine::DontDestroyOnLoad(node);
    node->AddComponent<Runloop>();
    return s_instance.Get();
}

void Runloop::Add(std::unique_ptr<RunloopObserver> observer) {
    if (s_isDestroy || !observer) {
        return;
    }
    Queues& shared = Shared();
    std::lock_guard guard(shared.lock);
    if (!s_isDestroy) {  // tested again under the lock: nothing gets in after the destruction
        shared.queue.push_back(std::move(observer));
    }
}

void Runloop::AddObserver(std::unique_ptr<RunloopObserver> observer) {
    if (!observer) {
        return;
    }
    Queues& shared = Shared();
    std::lock_guard guard(shared.lock);
    shared.queue.push_back(std::move(observer));
}

RunloopObserver* Runloop::Front() {
    Queues& shared = Shared();
    std::lock_guard guard(shared.lock);
    return shared.queue.empty() ? nullptr : shared.queue.front().get();
}

std::unique_ptr<RunloopObserver> Runloop::Pop() {
    Queues& shared = Shared();
    std::lock_guard guard(shared.lock);
    if (shared.queue.empty()) {
        return nullptr;
    }
    std::unique_ptr<RunloopObserver> head = std::move(shared.queue.front());
    shared.queue.pop_front();
    return head;
}

void Runloop::RecycleObserver(std::unique_ptr<RunloopObserver> observer) {
    if (!observer) {
        return;
    }
    Queues& shared = Shared();
    std::type_index type = typeid(*observer);
    std::lock_guard guard(shared.lock);
    auto& kept = shared.recycle[type];
    if (kept.size() < MaxRecycle) {
        observer->Reset();
        kept.push_back(std::move(observer));
    }
}

std::unique_ptr<RunloopObserver> Runloop::CreateObserverFromRecycle(std::type_index type) {
    Queues& shared = Shared();
    std::lock_guard guard(shared.lock);
    auto it = shared.recycle.find(type);
    if (it == shared.recycle.end() || it->second.empty()) {
        return nullptr;
    }
    std::unique_ptr<RunloopObserver> item = std::move(it->second.front());
    it->second.pop_front();
    return item;
}

std::size_t Runloop::RecycledCount(std::type_index type) {
    Queues& shared = Shared();
    std::lock_guard guard(shared.lock);
    auto it = shared.recycle.find(type);
    return it == shared.recycle.end() ? 0 : it->second.size();
}

void Runloop::Awake() {
    s_instance = this;
}

void Runloop::Update() {
    // Only the main thread removes, so the head stays the item that ran. An
    // item that throws is reported and leaves the queue like any other.
    while (RunloopObserver* item = Front()) {
        Engine::Fault::Guard(DebugName(), [item] { item->Operate(); });
        RecycleObserver(Pop());
    }
}

void Runloop::OnDestroy() {
    // Items still queued never run, also not by a later run loop.
    Queues& shared = Shared();
    std::lock_guard guard(shared.lock);
    s_isDestroy = true;
    shared.queue.clear();
}

void Runloop::Describe(Engine::TypeBuilder<Runloop>& type) {
    type.Base<Engine::Component>();
}

}  // namespace Oru
