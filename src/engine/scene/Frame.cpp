/*
 * Drives the frame: a fixed sequence of world passes with the hooks of each phase run between
 * them. Hooks live in one sorted list, and a phase picks its own out of it by id. Application
 * events take a separate route, a walk over the components of the loaded scenes. Hooks and event
 * callbacks run under the fault guard.
 */
#include "engine/scene/Frame.h"

#include <algorithm>
#include <vector>

#include "engine/base/Fault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace Engine::Frame {
namespace {

struct Hook {
    HookId id;
    Phase phase;
    int order;
    std::function<void()> run;
};

struct Hooks {
    std::vector<Hook> list;  // sorted by phase, then order, then id
    HookId next = 0;
};

Hooks& GetHooks() {
    static Hooks hooks;
    return hooks;
}

void RunPhase(Phase phase) {
    // Copy the ids of this phase: hooks may add or remove hooks.
    std::vector<HookId> ids;
    for (const Hook& hook : GetHooks().list) {
        if (hook.phase == phase) {
            ids.push_back(hook.id);
        }
    }
    // Looking the id up again skips a hook that an earlier one removed. A hook added meanwhile
    // waits for the next run of its phase.
    for (HookId id : ids) {
        auto& list = GetHooks().list;
        auto it = std::find_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; });
        if (it != list.end()) {
            // Runs a copy, because the hook may remove itself or make the list reallocate while it
            // is running.
            std::function<void()> run = it->run;
            Fault::Guard("frame hook", run);
        }
    }
}

template <class F>
void ForEachComponent(F call) {
    // Collects references before calling anything: a callback may destroy components or change the
    // hierarchy being walked. Each reference is checked again just before its call.
    std::vector<Ref<Component>> all;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (Node* root : scene->Roots()) {
            for (Component* component : root->GetComponentsInChildren<Component>()) {
                all.emplace_back(component);
            }
        }
    }
    for (const Ref<Component>& ref : all) {
        if (Component* component = ref.Get(); component && component->IsActiveAndEnabled()) {
            Fault::Guard(component->DebugName(), [&] { call(*component); });
        }
    }
}

}  // namespace

HookId AddHook(Phase phase, std::function<void()> hook, int order) {
    Hooks& hooks = GetHooks();
    // Ids start at 1 and are not reused, so removing an old id cannot hit a newer hook.
    HookId id = ++hooks.next;
    Hook entry{id, phase, order, std::move(hook)};
    // Keeps the list sorted on insertion. With orders 0 and 5 present, a new hook of order 0 in
    // that phase lands between them, since its id is higher.
    auto at = std::upper_bound(hooks.list.begin(), hooks.list.end(), entry, [](const Hook& a, const Hook& b) {
        return std::tie(a.phase, a.order, a.id) < std::tie(b.phase, b.order, b.id);
    });
    hooks.list.insert(at, std::move(entry));
    return id;
}

void RemoveHook(HookId id) {
    std::erase_if(GetHooks().list, [id](const Hook& h) { return h.id == id; });
}

void Step() {
    World& world = World::Get();
    Time::BeginFrame();
    RunPhase(Phase::Input);
    world.RunStarts();
    while (Time::FixedStepDue()) {
        Time::AdvanceFixed();
        // The flag covers both the ticks and the hooks of the step, and is cleared before the loop
        // asks whether another step is due.
        Time::SetInFixedStep(true);
        world.RunTicks(Component::kFixedUpdate);
        RunPhase(Phase::FixedStep);
        Time::SetInFixedStep(false);
    }
    world.RunTicks(Component::kUpdate);
    RunPhase(Phase::Update);
    // Routines get two passes per frame: this one, and one with true after rendering for those
    // waiting for the end of the frame.
    world.RunRoutines(false);
    world.RunInvocations();
    SceneManager::UpdateOperations();
    RunPhase(Phase::Animation);
    world.RunTicks(Component::kLateUpdate);
    RunPhase(Phase::LateUpdate);
    RunPhase(Phase::Render);
    world.RunRoutines(true);
    RunPhase(Phase::EndOfFrame);
    // Comes last, so objects queued for destruction during the frame outlast its ticks and hooks.
    world.RunDestruction();
}

void Run(int count) {
    for (int i = 0; i < count; ++i) {
        Step();
    }
}

void SendApplicationPause(bool paused) {
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void SendApplicationFocus(bool focused) {
    ForEachComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void SendApplicationQuit() {
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace Engine::Frame
