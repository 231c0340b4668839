#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "engine/scene/Component.h"

namespace Oru {

/// The main-thread timer scheduler: runs callbacks after a delay, once or
/// repeatedly, and lets a Handle cancel, pause and inspect a scheduled call.
///
/// All state is process-wide. A scheduler component on a persistent node
/// "Timers" (made by the first schedule) visits the scheduled calls once per
/// frame in the order they were scheduled, at most 500 visits a frame,
/// continuing where the previous frame stopped. Time is game time, or unscaled
/// time while RqTimeUtility::ignoreTimeScale is set. A callback bound to a
/// component is dropped when the component dies. Main thread only.
class RqTimer {
public:
    using Callback = Engine::Action;
    using ArgCallback = Engine::Delegate<void(const Engine::Value&)>;

    static constexpr int MaxEventsPerFrame = 500;
    /// How long `Start` keeps a handle active: ten years of 365 days.
    static constexpr double kStartDuration = 315360000.0;

    /// A scheduled call. Owned by the scheduler; reused after it ends.
    class Event {
    public:
        int Id = 0;  ///< 0: cancelled or free
        Callback Function;
        ArgCallback ArgFunction;
        Engine::Value Arguments;
        int Iterations = 1;  ///< runs still to come; 0 is endless
        double Interval = -1;
        double DueTime = 0;
        double StartTime = 0;
        double LifeTime = 0;  ///< time waited while not paused
        bool Paused = false;
        bool CancelOnLoad = true;  ///< kept and reported; events survive scene loads

        void Execute();
        void Recycle();
        /// Removes the event from the active list and the pool.
        void Destroy();
        void Error(std::string_view message) const;
        /// The callback's name: as given to a named delegate, the function's
        /// own name for a member function ("delegate" where the binary keeps
        /// no name for it), "delegate" for an anonymous one, empty without a
        /// callback.
        std::string MethodName() const;
        /// The name with the arguments in brackets, or "(function = null)".
        std::string MethodInfo() const;
        /// The callback was bound to an object that has been destroyed.
        bool TargetGone() const;

    private:
        bool HasCallback() const;
    };

    /// The caller's grip on one scheduled call. Active while bound to an event
    /// that still carries the id it was bound with, so a stale handle never
    /// touches the event's next user. Every query answers 0, false or "" on an
    /// inactive handle unless stated.
    class Handle {
    public:
        int Id() const { return m_Id; }
        /// 0 cancels; another value binds to the active event of that id.
        void SetId(int id);
        bool Active() const;
        bool Paused() const;
        void SetPaused(bool paused);
        double TimeOfInitiation() const;
        double TimeOfFirstIteration() const;
        double TimeOfNextIteration() const;
        double TimeOfLastIteration() const;
        double TimeUntilNextIteration() const;
        double Interval() const;
        int IterationsLeft() const;
        /// Time waited while not paused.
        double Duration() const;
        double DurationLeft() const;
        /// First due time minus the start, to the millisecond (also when inactive,
        /// then of the first due time alone).
        double Delay() const;
        double DurationTotal() const;
        /// The iterations when bound; 1 for a handle never bound.
        int IterationsTotal() const { return m_StartIterations; }
        std::string MethodName() const;
        std::string MethodInfo() const;
        /// True when inactive.
        bool CancelOnLoad() const;
        void SetCancelOnLoad(bool cancel);
        void Cancel();
        /// Makes the event due now.
        void Execute();

        std::string ToString() const;

        static void Describe(Engine::TypeBuilder<Handle>& type);

    private:
        std::shared_ptr<Event> m_Event;
        int m_Id = 0;
        int m_StartIterations = 1;
        double m_FirstDueTime = 0;
    };

    struct Stats {
        int Created = 0;
        int Inactive = 0;
        int Active = 0;
    };

    /// Delay in seconds (negative counts as 0); iterations 0 run endlessly;
    /// interval -1 means the delay. A handle given is bound to the new call,
    /// after cancelling the call it was bound to.
    static void In(float delay, const Callback& callback, Handle* handle = nullptr);
    static void In(float delay, const Callback& callback, int iterations, Handle* handle = nullptr);
    static void In(float delay, const Callback& callback, int iterations, float interval,
                   Handle* handle = nullptr);
    static void In(float delay, const ArgCallback& callback, const Engine::Value& arguments,
                   Handle* handle = nullptr);
    static void In(float delay, const ArgCallback& callback, const Engine::Value& arguments, int iterations,
                   Handle* handle = nullptr);
    static void In(float delay, const ArgCallback& callback, const Engine::Value& arguments, int iterations,
                   float interval, Handle* handle = nullptr);

    /// Binds the handle to a call that does nothing for ten years, to measure
    /// time from now.
    static void Start(Handle& handle);
    static void Cancel(Handle* handle);
    static void CancelAll();
    /// Cancels the calls whose callback carries that name (see Event::MethodName).
    static void CancelAll(std::string_view methodName);
    /// Drops every call, scheduled or pooled, without running it.
    static void DestroyAll();

    static Stats EditorGetStats();
    static std::string EditorGetMethodInfo(int eventIndex);
    static int EditorGetMethodId(int eventIndex);

    /// The scheduler's clock: game time, or unscaled time (see RqTimeUtility).
    static double Now();
    static double FrameDelta();

    /// One frame's visits; the scheduler component calls it.
    static void Advance();
    /// Whether `node` is the remembered "Timers" node.
    static bool IsTimersNode(const Engine::Node* node);

    /// Scripts schedule with `In` (delay, callback, handle) and (delay,
    /// callback, iterations, interval, handle); the handle may be nil.
    static void Describe(Engine::TypeBuilder<RqTimer>& type);

private:
    static void Schedule(float delay, const Callback& callback, const ArgCallback& argCallback,
                         const Engine::Value& arguments, Handle* handle, int iterations, float interval);
    static void EnsureScheduler();
};

/// Advances the timer scheduler once per frame; lives on the "Timers" node.
/// Any other copy, there or elsewhere, removes itself when it wakes.
class RqTimerScheduler : public Engine::Component {
public:
    void Awake() override;
    void Update() override;

    static void Describe(Engine::TypeBuilder<RqTimerScheduler>& type);
};

}  // namespace Oru
