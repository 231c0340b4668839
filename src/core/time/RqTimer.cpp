/*
 * Scheduled calls live as shared events in one process-wide state: Schedule takes an event from
 * the pool or makes one, gives it a fresh id and appends it to the active list. Advance walks that
 * list by index and executes events that are due, cancelled or orphaned; finished ones go back to
 * the pool through Recycle. Cancelling only sets the id to 0, and the event leaves the list when
 * the walk next reaches it. Handles share ownership of their event but compare ids before touching
 * it, which is what makes reuse of events possible.
 */
#include "core/time/RqTimer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/log/Console.h"
#include "core/time/RqTimeUtility.h"
#include "engine/base/Fault.h"
#include "engine/base/FunctionName.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace Oru {
namespace {

using EventPtr = std::shared_ptr<RqTimer::Event>;

// The active list keeps scheduling order because new events go to its end. eventIterator survives
// between frames so that a pass cut short by the visit limit can resume, while eventBatch starts
// again at 0 each frame.
struct TimerState {
    Engine::Ref<Engine::Node> mainObject;
    Engine::Ref<RqTimerScheduler> scheduler;  ///< the one component that advances the state
    std::vector<EventPtr> active;
    std::vector<EventPtr> pool;
    int eventCount = 0;
    int eventBatch = 0;
    std::size_t eventIterator = 0;
};

TimerState& State() {
    static TimerState state;
    return state;
}

constexpr double kMillisPerSecond = 1000.0;

// Removes the noise left by subtracting clock readings: 0.30000001 becomes 0.3.
double RoundToMillis(double seconds) {
    return std::nearbyint(seconds * kMillisPerSecond) / kMillisPerSecond;
}

// A '#' anywhere in the name marks it as not given by the caller, so MethodName looks for the
// function's own name instead.
bool IsAnonymous(const std::string& name) {
    return name.empty() || name.find('#') != std::string::npos;
}

std::string ArgumentsText(const Engine::Value& arguments) {
    if (arguments.GetKind() != Engine::Value::Kind::List) {
        return arguments.ToString();
    }
    std::string text;
    for (const Engine::Value& item : arguments.AsList()) {
        if (!text.empty()) {
            text += ", ";
        }
        text += item.ToString();
    }
    return text;
}

// Turns a raw pointer into a shared owner; null when the event is no longer in the active list.
EventPtr FindActive(const RqTimer::Event* event) {
    for (const EventPtr& e : State().active) {
        if (e.get() == event) {
            return e;
        }
    }
    return nullptr;
}

}  // namespace

// --- Event ---------------------------------------------------------------

bool RqTimer::Event::HasCallback() const {
    return static_cast<bool>(Function) || static_cast<bool>(ArgFunction);
}

// An event has just one of the two delegates set, so this test relies on an empty delegate
// reporting itself as alive.
bool RqTimer::Event::TargetGone() const {
    return !Function.IsAlive() || !ArgFunction.IsAlive();
}

void RqTimer::Event::Execute() {
    EventPtr self = FindActive(this);  // keeps the event while its callback runs
    // Cancelled events arrive here too, since Advance executes them regardless of due time; this
    // is where they are returned to the pool without a run.
    if (Id == 0 || TargetGone()) {
        Recycle();
        return;
    }
    if (!HasCallback()) {
        Error("Aborted event because function is null.");
        Recycle();
        return;
    }
    // A callback that throws is reported and its run counts as done.
    Engine::Fault::Guard("timer " + MethodInfo(), [this] {
        if (Function) {
            Function();
        } else {
            ArgFunction(Arguments);
        }
    });
    // Iterations 0 skips the decrement and so repeats without end. A count of 3 goes to 2, then 1,
    // and the third run brings it to 0 and recycles the event.
    if (Iterations > 0 && --Iterations == 0) {
        Recycle();
        return;
    }
    // Counts from the present, not from the old due time: a call due at 2.0 that runs at 2.03 with
    // interval 1 is next due at 3.03. If the callback cancelled its own event, the id is already 0
    // and the next visit recycles it.
    DueTime = Now() + Interval;
}

// Clears the event and moves it from the active list to the pool. An event no longer in the active
// list, for instance after its callback called DestroyAll, is only cleared.
void RqTimer::Event::Recycle() {
    DueTime = 0;
    StartTime = 0;
    CancelOnLoad = true;
    Id = 0;
    // Emptying the delegates and arguments here keeps a pooled event from holding on to what they
    // captured, and lets Schedule fill in just one delegate.
    Function = Callback();
    ArgFunction = ArgCallback();
    Arguments = Engine::Value();
    TimerState& state = State();
    auto it = std::find_if(state.active.begin(), state.active.end(),
                           [this](const EventPtr& e) { return e.get() == this; });
    if (it != state.active.end()) {
        // This copy owns the event across the erase, which invalidates the iterator.
        EventPtr self = *it;
        state.active.erase(it);
        state.pool.push_back(std::move(self));
    }
}

void RqTimer::Event::Destroy() {
    TimerState& state = State();
    auto same = [this](const EventPtr& e) { return e.get() == this; };
    std::erase_if(state.active, same);
    std::erase_if(state.pool, same);
}

void RqTimer::Event::Error(std::string_view message) const {
    Console::Error(fmt::format("Error: ({}) {}", MethodInfo(), message));
}

std::string RqTimer::Event::MethodName() const {
    auto nameOf = [](const auto& callback) -> std::string {
        if (!IsAnonymous(callback.GetName())) {
            return callback.GetName();
        }
        // Falls back to the bound member function's own name, and to "delegate" when that lookup
        // yields nothing.
        std::string function = Engine::MemberFunctionName(callback.Target(), callback.GetName());
        return function.empty() ? "delegate" : function;
    };
    if (Function) {
        return nameOf(Function);
    }
    if (ArgFunction) {
        return nameOf(ArgFunction);
    }
    return "";
}

std::string RqTimer::Event::MethodInfo() const {
    std::string name = MethodName();
    if (name.empty()) {
        return "(function = null)";
    }
    return name + "(" + ArgumentsText(Arguments) + ")";
}

// --- Handle --------------------------------------------------------------

void RqTimer::Handle::SetId(int id) {
    if (id == 0) {
        if (Active()) {
            // Only marks the event. The list stays untouched, so a callback may cancel any call,
            // its own included, while Advance is walking.
            m_Event->DueTime = 0;
            m_Event->Id = 0;
        }
        m_Id = 0;
        return;
    }
    m_Id = id;
    m_Event = nullptr;
    // Searched from the back because new events are appended: when Schedule binds a handle, the
    // first entry tested is the match.
    const auto& active = State().active;
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        if ((*it)->Id == id) {
            m_Event = *it;
            // Both values change in the event as it runs, so the handle keeps the originals for
            // IterationsTotal, Delay and TimeOfFirstIteration.
            m_StartIterations = m_Event->Iterations;
            m_FirstDueTime = m_Event->DueTime;
            return;
        }
    }
    Console::Error(fmt::format("Error: ({}) Failed to assign event with Id '{}'.", ToString(), id));
}

bool RqTimer::Handle::Active() const {
    // The event may have been recycled and given to another call since binding; its id then
    // differs and this handle counts as inactive.
    return m_Event && m_Id != 0 && m_Event->Id == m_Id;
}

bool RqTimer::Handle::Paused() const {
    return Active() && m_Event->Paused;
}

void RqTimer::Handle::SetPaused(bool paused) {
    if (Active()) {
        m_Event->Paused = paused;
    }
}

double RqTimer::Handle::TimeOfInitiation() const {
    return Active() ? m_Event->StartTime : 0;
}

double RqTimer::Handle::TimeOfFirstIteration() const {
    return Active() ? m_FirstDueTime : 0;
}

double RqTimer::Handle::TimeOfNextIteration() const {
    return Active() ? m_Event->DueTime : 0;
}

double RqTimer::Handle::TimeOfLastIteration() const {
    return Active() ? Now() + DurationLeft() : 0;
}

double RqTimer::Handle::TimeUntilNextIteration() const {
    return Active() ? m_Event->DueTime - Now() : 0;
}

double RqTimer::Handle::Interval() const {
    return Active() ? m_Event->Interval : 0;
}

int RqTimer::Handle::IterationsLeft() const {
    return Active() ? m_Event->Iterations : 0;
}

double RqTimer::Handle::Duration() const {
    return Active() ? m_Event->LifeTime : 0;
}

double RqTimer::Handle::DurationLeft() const {
    // The wait for the next run plus one interval for each run after it: 0.5 s to go, interval 2
    // and 3 runs left give 0.5 + 2 * 2 = 4.5.
    return Active() ? TimeUntilNextIteration() + m_Event->Interval * (m_Event->Iterations - 1) : 0;
}

double RqTimer::Handle::Delay() const {
    return RoundToMillis(Active() ? m_FirstDueTime - TimeOfInitiation() : m_FirstDueTime);
}

double RqTimer::Handle::DurationTotal() const {
    if (!Active()) {
        return 0;
    }
    return Delay() + (m_StartIterations > 1 ? Interval() : 0) * m_StartIterations;
}

std::string RqTimer::Handle::MethodName() const {
    return Active() ? m_Event->MethodName() : "";
}

std::string RqTimer::Handle::MethodInfo() const {
    return Active() ? m_Event->MethodInfo() : "";
}

bool RqTimer::Handle::CancelOnLoad() const {
    return Active() ? m_Event->CancelOnLoad : true;
}

void RqTimer::Handle::SetCancelOnLoad(bool cancel) {
    if (Active()) {
        m_Event->CancelOnLoad = cancel;
        return;
    }
    Console::Warning(
        fmt::format("Warning: ({}) Tried to set CancelOnLoad on inactive timer handle.", ToString()));
}

void RqTimer::Handle::Cancel() {
    RqTimer::Cancel(this);
}

void RqTimer::Handle::Execute() {
    if (Active()) {
        // The callback does not run inside this call but when Advance next visits the event. That
        // holds for a paused event as well, since Advance tests the due time before the pause.
        m_Event->DueTime = Now();
    }
}

std::string RqTimer::Handle::ToString() const {
    return fmt::format("RqTimer.Handle {}", m_Id);
}

// --- Scheduling ----------------------------------------------------------

double RqTimer::Now() {
    // Stored start and due times are absolute readings of this clock, so they must be compared
    // with this value and not with an engine clock read directly.
    return RqTimeUtility::ignoreTimeScale ? Engine::Time::UnscaledTime() : Engine::Time::GameTime();
}

double RqTimer::FrameDelta() {
    return RqTimeUtility::ignoreTimeScale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
}

void RqTimer::In(float delay, const Callback& callback, Handle* handle) {
    Schedule(delay, callback, {}, {}, handle, 1, -1);
}

void RqTimer::In(float delay, const Callback& callback, int iterations, Handle* handle) {
    Schedule(delay, callback, {}, {}, handle, iterations, -1);
}

void RqTimer::In(float delay, const Callback& callback, int iterations, float interval, Handle* handle) {
    Schedule(delay, callback, {}, {}, handle, iterations, interval);
}

void RqTimer::In(float delay, const ArgCallback& callback, const Engine::Value& arguments, Handle* handle) {
    Schedule(delay, {}, callback, arguments, handle, 1, -1);
}

void RqTimer::In(float delay, const ArgCallback& callback, const Engine::Value& arguments, int iterations,
                 Handle* handle) {
    Schedule(delay, {}, callback, arguments, handle, iterations, -1);
}

void RqTimer::In(float delay, const ArgCallback& callback, const Engine::Value& arguments, int iterations,
                 float interval, Handle* handle) {
    Schedule(delay, {}, callback, arguments, handle, iterations, interval);
}

void RqTimer::Start(Handle& handle) {
    // The empty lambda is needed because Schedule refuses a call without a callback.
    Schedule(static_cast<float>(kStartDuration), Callback([] {}), {}, {}, &handle, 1, -1);
}

void RqTimer::EnsureScheduler() {
    TimerState& state = State();
    if (Engine::Node* node = state.mainObject.Get(); node && !node->IsDestroying()) {
        return;
    }
    Engine::Node* node = Engine::Node::Create("Timers");
    // The node is remembered and the old scheduler forgotten before the component is added,
    // because Awake checks both and destroys a component that does not pass.
    state.mainObject = node;
    state.scheduler = nullptr;  // the old one may still be on its way out
    node->AddComponent<RqTimerScheduler>();
    Engine::DontDestroyOnLoad(node);
}

void RqTimer::Schedule(float delay, const Callback& callback, const ArgCallback& argCallback,
                       const Engine::Value& arguments, Handle* handle, int iterations, float interval) {
    if (!callback && !argCallback) {
        Console::Error("Error: (Gorsk_Timer) Aborted event because function is null.");
        return;
    }
    EnsureScheduler();
    TimerState& state = State();
    double wait = std::max(0.0f, delay);
    // Negative counts become 0 and therefore mean endless repetition, not no run.
    iterations = std::max(0, iterations);
    // Exactly -1 selects the delay as interval: delay 2 with interval -1 repeats every 2 seconds.
    // Other negative intervals become 0, which makes the call due again at each visit.
    double every = interval == -1 ? wait : std::max(0.0f, interval);

    EventPtr event;
    if (state.pool.empty()) {
        event = std::make_shared<Event>();
    } else {
        event = state.pool.front();
        state.pool.erase(state.pool.begin());
    }
    // Incremented before use, so the first id is 1 and 0 stays free to mean cancelled.
    event->Id = ++state.eventCount;
    if (callback) {
        event->Function = callback;
    } else {
        event->ArgFunction = argCallback;
        event->Arguments = arguments;
    }
    double now = Now();
    event->StartTime = now;
    event->DueTime = now + wait;
    event->Iterations = iterations;
    event->Interval = every;
    // Recycle leaves the life time and the pause flag as they were, so a reused event must have
    // them reset here.
    event->LifeTime = 0;
    event->Paused = false;
    state.active.push_back(event);

    // Binding comes after the append because SetId looks the id up in the active list. A handle
    // still bound to a live call cancels that call first.
    if (handle) {
        if (handle->Active()) {
            handle->SetId(0);
        }
        handle->SetId(event->Id);
    }
}

void RqTimer::Cancel(Handle* handle) {
    if (handle && handle->Active()) {
        handle->SetId(0);
    }
}

// Marks events without removing them, so it can be called from a callback during a pass; calls
// scheduled afterwards are unaffected.
void RqTimer::CancelAll() {
    auto& active = State().active;
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        (*it)->Id = 0;
    }
}

void RqTimer::CancelAll(std::string_view methodName) {
    for (const EventPtr& event : State().active) {
        if (event->MethodName() == methodName) {
            event->Id = 0;
        }
    }
}

void RqTimer::DestroyAll() {
    TimerState& state = State();
    for (const EventPtr& event : state.active) {
        event->Id = 0;  // handles bound to it go inactive
    }
    state.active.clear();
    state.pool.clear();
    state.eventIterator = 0;  // a pass under way has nothing left to visit
}

RqTimer::Stats RqTimer::EditorGetStats() {
    Stats stats;
    stats.Active = static_cast<int>(State().active.size());
    stats.Inactive = static_cast<int>(State().pool.size());
    stats.Created = stats.Active + stats.Inactive;
    return stats;
}

std::string RqTimer::EditorGetMethodInfo(int eventIndex) {
    const auto& active = State().active;
    if (eventIndex < 0 || eventIndex >= static_cast<int>(active.size())) {
        return "Argument out of range.";
    }
    return active[eventIndex]->MethodInfo();
}

// Returns 0 for an index out of range, and also for a cancelled event that has not been recycled
// yet.
int RqTimer::EditorGetMethodId(int eventIndex) {
    const auto& active = State().active;
    if (eventIndex < 0 || eventIndex >= static_cast<int>(active.size())) {
        return 0;
    }
    return active[eventIndex]->Id;
}

// With 1200 waiting calls and none ending, three frames visit indexes 0 to 499, 500 to 999 and
// 1000 to 1199; the third then finds the index past the end, resets it and stops. Calls scheduled
// by a callback join the end of the list and can be reached in the same pass.
void RqTimer::Advance() {
    TimerState& state = State();
    state.eventBatch = 0;
    while (!state.active.empty() && state.eventBatch < MaxEventsPerFrame) {
        if (state.eventIterator >= state.active.size()) {
            state.eventIterator = 0;
            break;
        }
        // Held by copy, since a callback can append to or clear the list and invalidate a
        // reference into it.
        EventPtr event = state.active[state.eventIterator];
        if (Now() >= event->DueTime || event->Id == 0 || event->TargetGone()) {
            event->Execute();
        } else if (event->Paused) {
            // Moves the due time along with the clock, so the remaining wait stands still: at 10
            // with due time 12, a frame of 0.1 gives 10.1 and 12.1.
            event->DueTime += FrameDelta();
        } else {
            event->LifeTime += FrameDelta();
        }
        ++state.eventIterator;
        ++state.eventBatch;
    }
}

bool RqTimer::IsTimersNode(const Engine::Node* node) {
    // Null is ruled out first; otherwise it would match while no node has been made.
    return node && State().mainObject.Get() == node;
}

void RqTimerScheduler::Awake() {
    TimerState& state = State();
    // The first component to wake on the remembered node takes the role; later ones there, and
    // those on other nodes, are destroyed.
    if (!RqTimer::IsTimersNode(node()) || state.scheduler) {
        Engine::Destroy(this);
        return;
    }
    state.scheduler = this;
}

void RqTimerScheduler::Update() {
    // Keeps a component that did not get the role from advancing the timers a second time in the
    // frame.
    if (State().scheduler.Get() == this) {
        RqTimer::Advance();
    }
}

void RqTimer::Describe(Engine::TypeBuilder<RqTimer>& type) {
    // Two overloads share the name "In" and differ in their parameters. The unary plus turns each
    // lambda into a plain function pointer, and an empty shared handle yields null, which Schedule
    // accepts as no handle.
    type.Static(
            "In", +[](float delay, const Callback& callback,
                      const std::shared_ptr<Handle>& handle) { In(delay, callback, handle.get()); })
        .Static(
            "In", +[](float delay, const Callback& callback, int iterations, float interval,
                      const std::shared_ptr<Handle>& handle) {
                In(delay, callback, iterations, interval, handle.get());
            });
}

void RqTimer::Handle::Describe(Engine::TypeBuilder<Handle>& type) {
    type.Constructor()
        .Method("Cancel", &Handle::Cancel)
        .Property("Active", &Handle::Active)
        .Property("IterationsLeft", &Handle::IterationsLeft)
        .Method("ToString", &Handle::ToString);
}

void RqTimerScheduler::Describe(Engine::TypeBuilder<RqTimerScheduler>& type) {
    type.Base<Engine::Component>();
}

}  // namespace Oru
