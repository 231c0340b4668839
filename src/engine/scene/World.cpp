/*
 * Carries components through each frame: it wakes and enables them, calls their tick hooks,
 * resumes their routines, fires delayed calls and destroys what is due. Enable puts a component in
 * the tick lists and the start queue, and RunTicks passes over it until RunStarts has marked it
 * started. Hooks may disable or destroy components during a pass, so tick, routine and invocation
 * entries are blanked in place and swept out when the pass ends. Starts, ticks, routines and
 * invocations are walked by index, since a hook may also make those lists grow.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/base/Fault.h"
#include "engine/reflect/Type.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace Engine {
namespace {

// Turns a tick bit into its index in m_ticks and m_tickSlot: 1 gives 0, 2 gives 1 and anything
// else gives 2.
int SlotOf(Component::Tick tick) {
    return tick == 1 ? 0 : tick == 2 ? 1 : 2;
}

/// The frame being resumed, so that a routine that stops itself is destroyed
/// only once it has suspended.
struct Current {
    // 0 matches no routine, because StartRoutine numbers them from 1.
    std::uint64_t id = 0;
    bool stop = false;
};
Current g_current;

// Gathers the frames from the root down before destroying any, since a child link cannot be read
// once its frame is gone. The innermost goes first, so a child never outlives the parent that
// started it.
void DestroyChain(Routine::Handle root) {
    std::vector<Routine::Handle> chain;
    for (Routine::Handle h = root; h; h = h.promise().child) {
        chain.push_back(h);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        it->destroy();
    }
}

// Finds the frame to resume. If A waits on B and B waits for the next frame, it gives B; a root
// that waits on no child is given back itself.
Routine::Handle Innermost(Routine::Handle root) {
    Routine::Handle h = root;
    while (h.promise().wait == Routine::WaitKind::Child && h.promise().child) {
        h = h.promise().child;
    }
    return h;
}

}  // namespace

World& World::Get() {
    // Never destroyed: components may still die during static destruction at exit.
    static World* world = new World;
    return *world;
}

void World::ReportFault(Component& component, const std::string& what) {
    Fault::Report(component.DebugName(), what);
}

void World::Wake(Component& component) {
    // Set before the hook, so a component whose Awake throws still gets OnDestroy later.
    component.m_awake = true;
    Fault::Guard(component.DebugName() + " Awake", [&] { component.Awake(); });
}

void World::Enable(Component& component) {
    if (component.m_live) {
        return;
    }
    component.m_live = true;
    for (Component::Tick tick : {Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate}) {
        int slot = SlotOf(tick);
        // A slot of -1 means unlisted; the test keeps a component from being listed twice for one
        // tick.
        if ((component.m_ticks & tick) && component.m_tickSlot[slot] < 0) {
            component.m_tickSlot[slot] = static_cast<int>(m_ticks[slot].size());
            m_ticks[slot].push_back(&component);
        }
    }
    // A component disabled before its Start is queued again here when it is enabled. Duplicate
    // entries do no harm, as RunStarts checks m_started.
    if (!component.m_started) {
        m_starts.emplace_back(&component);
    }
    Fault::Guard(component.DebugName() + " OnEnable", [&] { component.OnEnable(); });
}

void World::Disable(Component& component) {
    for (int slot = 0; slot < 3; ++slot) {
        if (component.m_tickSlot[slot] >= 0) {
            // Blanked, not erased: RunTicks may be walking this list, and erasing would shift
            // later components away from their stored slots.
            m_ticks[slot][component.m_tickSlot[slot]] = nullptr;
            component.m_tickSlot[slot] = -1;
        }
    }
    if (!component.m_live) {
        return;
    }
    component.m_live = false;
    // Disabling just the component leaves its routines running; they stop when its node is
    // inactive or the component is being destroyed.
    if (!component.m_node->ActiveInHierarchy() || component.m_destroying) {
        StopRoutines(component);
    }
    Fault::Guard(component.DebugName() + " OnDisable", [&] { component.OnDisable(); });
}

void World::QueueDestroy(Object& object, double atGameTime) {
    m_destroys.push_back({object.GetHandle(), atGameTime});
}

void World::DestroyNow(Component& component) {
    if (component.m_destroying) {
        return;
    }
    Ref<Component> alive(&component);
    // Set before the hooks run, so a DestroyNow for this component from inside them returns at
    // once. It also makes Disable stop the routines.
    component.m_destroying = true;
    if (component.m_live) {
        Disable(component);
    }
    StopRoutines(component);
    CancelInvoke(component, {});
    if (component.m_awake) {
        Fault::Guard(component.DebugName() + " OnDestroy", [&] { component.OnDestroy(); });
    }
    // OnDestroy may have led to the component being freed, for instance with its node, so nothing
    // of it may be touched before this check.
    if (!alive) {
        return;
    }
    auto& list = component.m_node->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        // Ownership is taken out first so that the list is already whole when the destructor runs,
        // at the end of this block.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

void World::DestroyNow(Node& node) {
    if (node.m_destroying) {
        return;
    }
    Ref<Node> alive(&node);
    // Every node of the subtree stops first, then every component that woke
    // hears OnDestroy, then the subtree goes.
    std::vector<Node*> nodes{&node};
    // Goes by index because the vector grows as it is walked; parents land before their children.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (auto& child : nodes[i]->m_children) {
            nodes.push_back(child.get());
        }
    }
    // The whole subtree is marked before any hook runs, so destroying one of its nodes from a hook
    // returns early.
    for (Node* n : nodes) {
        n->m_destroying = true;
    }
    node.UpdateActiveInHierarchy(false);
    std::vector<Ref<Component>> dying;
    for (Node* n : nodes) {
        for (auto& component : n->m_components) {
            component->m_destroying = true;
            dying.emplace_back(component.get());
        }
    }
    // Held as Refs, because one component's OnDestroy may free another; those already gone are
    // skipped.
    for (const Ref<Component>& ref : dying) {
        if (Component* component = ref.Get()) {
            if (component->m_live) {
                Disable(*component);
            }
            StopRoutines(*component);
            CancelInvoke(*component, {});
            if (component->m_awake) {
                Fault::Guard(component->DebugName() + " OnDestroy", [&] { component->OnDestroy(); });
            }
        }
    }
    if (!alive) {
        return;
    }
    auto& siblings = node.Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == &node; });
    if (it != siblings.end()) {
        std::unique_ptr<Node> owned = std::move(*it);
        siblings.erase(it);
    }
}

void World::RunStarts() {
    // The size is read again each time round, so components enabled by a Start are started in this
    // same pass.
    for (std::size_t i = 0; i < m_starts.size(); ++i) {
        Component* component = m_starts[i].Get();
        // An inactive component is dropped with the queue below, and Enable queues it again since
        // m_started is still false.
        if (!component || component->m_started || !component->IsActiveAndEnabled()) {
            continue;
        }
        component->m_started = true;
        Fault::Guard(component->DebugName() + " Start", [&] { component->Start(); });
    }
    m_starts.clear();
}

void World::RunTicks(Component::Tick tick) {
    int slot = SlotOf(tick);
    auto& list = m_ticks[slot];
    const char* hook = tick == Component::kUpdate        ? " Update"
                       : tick == Component::kFixedUpdate ? " FixedUpdate"
                                                         : " LateUpdate";
    // Components enabled during the pass are appended past this count and get their first tick in
    // a later pass.
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        if (!component || !component->m_started) {
            continue;
        }
        try {
            switch (tick) {
                case Component::kUpdate:
                    component->Update();
                    break;
                case Component::kFixedUpdate:
                    component->FixedUpdate();
                    break;
                default:
                    component->LateUpdate();
                    break;
            }
        } catch (...) {
            Fault::Report(component->DebugName() + hook, Fault::Describe(std::current_exception()));
        }
        // The list is compared first because the hook may have disabled or freed the component,
        // which blanks the slot. A component that no longer has this tick's bit then leaves the
        // list.
        if (list[i] == component && !(component->m_ticks & tick)) {
            list[i] = nullptr;
            component->m_tickSlot[slot] = -1;
        }
    }
    // Close the gaps, keeping the order.
    std::size_t kept = 0;
    // Slots are rewritten along with the moves, since Disable finds entries by them: [A, null, C]
    // becomes [A, C], and C's slot goes from 2 to 1.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (Component* component = list[i]) {
            component->m_tickSlot[slot] = static_cast<int>(kept);
            list[kept++] = component;
        }
    }
    list.resize(kept);
}

// Tells whether a wait is over in this pass. The end-of-frame pass resumes EndOfFrame waits alone,
// and the ordinary pass handles the others, so a routine is not resumed by both for one wait.
bool World::Ready(const Routine::promise_type& wait, bool endOfFrame) {
    switch (wait.wait) {
        case Routine::WaitKind::EndOfFrame:
            return endOfFrame;
        case Routine::WaitKind::None:
        case Routine::WaitKind::NextFrame:
            return !endOfFrame;
        case Routine::WaitKind::GameSeconds:
            return !endOfFrame && Time::GameTime() >= wait.until;
        case Routine::WaitKind::RealSeconds:
            return !endOfFrame && Time::UnscaledTime() >= wait.until;
        case Routine::WaitKind::Until:
            return !endOfFrame && wait.condition && (*wait.condition)();
        case Routine::WaitKind::Child:
            // Reached when a frame waits on a child but has none linked, as Innermost otherwise
            // goes down to the child.
            return false;
    }
    return false;
}

RoutineId World::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    // The handle has been released from its Routine, so a refused start must destroy the frame
    // here.
    if (!owner.m_node || !owner.m_node->ActiveInHierarchy() || owner.m_destroying) {
        handle.destroy();
        return {};
    }
    RunningRoutine running{Ref<Component>(&owner), handle, ++m_nextRoutine};
    m_routines.push_back(running);
    // Runs the routine to its first wait before returning. It may even finish here, in which case
    // the id returned names a routine that is already over.
    Drive(m_routines.back());
    return RoutineId{running.id};
}

void World::Drive(RunningRoutine& entry) {
    // Copy what is needed: resuming may start routines and grow the list.
    Routine::Handle root = entry.handle;
    std::uint64_t id = entry.id;
    Ref<Component> owner = entry.owner;
    // A routine may start another, which nests Drive; the outer routine's id and stop flag are put
    // back afterwards.
    Current saved = g_current;
    g_current = {id, false};
    bool finished = false;
    for (;;) {
        Routine::Handle h = Innermost(root);
        // The old wait is cleared so that what is read after the resume was set by this run of the
        // frame.
        h.promise().wait = Routine::WaitKind::None;
        h.promise().condition = nullptr;
        h.resume();
        if (g_current.stop) {
            DestroyChain(root);
            finished = true;
            break;
        }
        // An error in a child ends the whole chain; it is reported and not passed on to the
        // parent.
        if (h.promise().error) {
            std::exception_ptr error = h.promise().error;
            if (Component* component = owner.Get()) {
                ReportFault(*component, "routine: " + Fault::Describe(error));
            } else {
                Fault::Report("routine", Fault::Describe(error));
            }
            DestroyChain(root);
            finished = true;
            break;
        }
        if (!h.done()) {
            if (h.promise().wait == Routine::WaitKind::Child) {
                continue;  // run the new child to its first wait now
            }
            break;
        }
        if (h == root) {
            root.destroy();
            finished = true;
            break;
        }
        // A finished child hands control back at once: its frame is freed, the parent is unlinked
        // from it, and the loop resumes the parent in the same call.
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        parent.promise().child = {};
        parent.promise().wait = Routine::WaitKind::None;
    }
    g_current = saved;
    if (finished) {
        // The entry is looked up by id because the list may have moved. It is emptied here and
        // erased by RunRoutines.
        for (RunningRoutine& r : m_routines) {
            if (r.id == id) {
                r.handle = {};
            }
        }
    }
}

void World::RunRoutines(bool endOfFrame) {
    std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because resuming may reallocate the list. Routines started during the pass lie
        // beyond count and have already run to their first wait.
        RunningRoutine entry = m_routines[i];
        if (!entry.handle) {
            continue;
        }
        Component* owner = entry.owner.Get();
        if (!owner || owner->m_destroying || !owner->m_node->ActiveInHierarchy()) {
            DestroyChain(entry.handle);
            m_routines[i].handle = {};
            continue;
        }
        try {
            if (!Ready(Innermost(entry.handle).promise(), endOfFrame)) {
                continue;
            }
        } catch (...) {
            ReportFault(*owner, "routine condition: " + Fault::Describe(std::current_exception()));
            DestroyChain(entry.handle);
            m_routines[i].handle = {};
            continue;
        }
        Drive(m_routines[i]);
    }
    std::erase_if(m_routines, [](const RunningRoutine& r) { return !r.handle; });
}

void World::StopRoutine(Component& owner, RoutineId id) {
    for (RunningRoutine& r : m_routines) {
        if (r.id == id.value && r.handle && r.owner.Get() == &owner) {
            // A running frame cannot be destroyed under itself, so the flag asks Drive to do it
            // once the frame suspends.
            if (g_current.id == r.id) {
                g_current.stop = true;
            } else {
                DestroyChain(r.handle);
                r.handle = {};
            }
        }
    }
}

void World::StopRoutines(Component& owner) {
    for (RunningRoutine& r : m_routines) {
        if (r.handle && r.owner.Get() == &owner) {
            if (g_current.id == r.id) {
                g_current.stop = true;
            } else {
                DestroyChain(r.handle);
                r.handle = {};
            }
        }
    }
}

void World::Invoke(Component& owner, std::string method, double delay, double repeat) {
    // A negative delay counts as none: at game time 5, a delay of -1 is due at 5.
    m_invocations.push_back(
        {Ref<Component>(&owner), std::move(method), Time::GameTime() + std::max(0.0, delay), repeat});
}

void World::CancelInvoke(Component& owner, std::string_view method) {
    for (Invocation& invocation : m_invocations) {
        if (invocation.owner.Get() == &owner && (method.empty() || invocation.method == method)) {
            // A null owner marks the entry as cancelled. It stays in place until RunInvocations
            // erases it, so indices hold during a pass.
            invocation.owner = nullptr;
        }
    }
}

bool World::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(m_invocations.begin(), m_invocations.end(), [&](const Invocation& invocation) {
        return invocation.owner.Get() == &owner && (method.empty() || invocation.method == method);
    });
}

void World::RunInvocations() {
    double now = Time::GameTime();
    std::size_t count = m_invocations.size();
    for (std::size_t i = 0; i < count; ++i) {
        Invocation& invocation = m_invocations[i];
        Component* owner = invocation.owner.Get();
        if (!owner || invocation.due > now) {
            continue;
        }
        // Copied, and the entry settled before the call, because the method may add invocations
        // and move the list, or cancel this one.
        std::string method = invocation.method;
        if (invocation.repeat > 0) {
            // Counts from the due time, not from now, so the rhythm does not drift. Due at 1.0
            // with a repeat of 0.5, a pass at 2.1 calls once and leaves 1.5, which the next pass
            // catches up.
            invocation.due += invocation.repeat;
        } else {
            invocation.owner = nullptr;
        }
        const TypeInfo* type = Types::Of(*owner);
        const MethodInfo* info = type ? type->FindMethod(method, 0) : nullptr;
        if (!info) {
            ReportFault(*owner, "no operation " + method + " to invoke");
            m_invocations[i].owner = nullptr;
            continue;
        }
        Fault::Guard(owner->DebugName() + " " + method, [&] { info->invoke(type->fromObject(owner), {}); });
    }
    std::erase_if(m_invocations, [](const Invocation& invocation) { return !invocation.owner; });
}

void World::RunDestruction() {
    double now = Time::GameTime();
    // Due entries are moved out first, since OnDestroy may queue more; those wait for the next
    // call.
    std::vector<PendingDestroy> due;
    std::erase_if(m_destroys, [&](const PendingDestroy& pending) {
        if (pending.due <= now + 1e-9) {
            due.push_back(pending);
            return true;
        }
        return false;
    });
    for (const PendingDestroy& pending : due) {
        // Resolved just before use, as an earlier destruction in this loop may have taken the
        // object. A null result fails both casts and is skipped.
        Object* object = Object::Resolve(pending.object);
        if (auto* node = dynamic_cast<Node*>(object)) {
            DestroyNow(*node);
        } else if (auto* component = dynamic_cast<Component*>(object)) {
            DestroyNow(*component);
        }
    }
}

}  // namespace Engine
