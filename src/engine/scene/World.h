#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {

/// The per-frame bookkeeping of components: tick lists, pending starts,
/// routines, delayed invocations and deferred destruction. Internal to the
/// scene module; behaviours reach it through Component and Node.
class World {
public:
    static World& Get();

    // Life cycle, called by Node and Component.
    void Wake(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void QueueDestroy(Object& object, double atGameTime);
    void DestroyNow(Node& node);
    void DestroyNow(Component& component);

    // Frame stages.
    void RunStarts();
    void RunTicks(Component::Tick tick);
    void RunRoutines(bool endOfFrame);
    void RunInvocations();
    void RunDestruction();

    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineId id);
    void StopRoutines(Component& owner);

    void Invoke(Component& owner, std::string method, double delay, double repeat);
    void CancelInvoke(Component& owner, std::string_view method);
    bool IsInvoking(const Component& owner, std::string_view method) const;

private:
    struct RunningRoutine {
        Ref<Component> owner;
        Routine::Handle handle;
        std::uint64_t id;
    };
    struct Invocation {
        Ref<Component> owner;
        std::string method;
        double due;
        double repeat;
    };
    struct PendingDestroy {
        Handle object;
        double due;
    };

    void Drive(RunningRoutine& entry);
    static void ReportFault(Component& component, const std::string& what);
    static bool Ready(const Routine::promise_type& wait, bool endOfFrame);

    std::vector<Component*> m_ticks[3];
    std::vector<Ref<Component>> m_starts;
    std::vector<RunningRoutine> m_routines;
    std::vector<Invocation> m_invocations;
    std::vector<PendingDestroy> m_destroys;
    std::uint64_t m_nextRoutine = 0;
};

}  // namespace Engine
