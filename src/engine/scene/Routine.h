#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

/// A routine: a coroutine that a component runs across frames.
///
/// It runs to its first wait at once when started, resumes on the main thread
/// when its wait is over, and stops when its component is disabled, its node is
/// deactivated or either is destroyed. `co_await` another Routine to run it to
/// its end first.
class Routine {
public:
    enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, EndOfFrame, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;  ///< deadline of a timed wait, on its clock
        std::unique_ptr<std::function<bool()>> condition;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Runs a nested routine to its end before the caller goes on.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    /// Gives up ownership of the coroutine frame, to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits until the next frame.
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle handle) const noexcept;
};

/// Waits for seconds of game time (scaled).
struct Seconds : detail::WaitBase {
    explicit Seconds(double seconds) : seconds(seconds) {}
    void await_suspend(Routine::Handle handle) const noexcept;
    double seconds;
};

/// Waits for seconds of real time (unscaled).
struct RealSeconds : detail::WaitBase {
    explicit RealSeconds(double seconds) : seconds(seconds) {}
    void await_suspend(Routine::Handle handle) const noexcept;
    double seconds;
};

/// Waits until the condition holds; tested once a frame.
///
/// GCC 12 destroys a closure made inside a co_await expression once too often,
/// so a condition that owns something (a lambda capturing a shared_ptr or a
/// string by value) must be made before the co_await and passed by name:
/// `auto ready = [job] { return job->done; }; co_await Until(ready);`.
/// Closures that own nothing (capturing `this` or references) may be written
/// in place. The awaiter itself stays trivially destructible for the same reason.
class Until : public detail::WaitBase {
public:
    // The requires clause keeps copies and moves of an Until on the implicit constructors.
    // NOLINTBEGIN(bugprone-forwarding-reference-overload)
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Until>) explicit Until(F&& condition)
        : m_condition(new std::function<bool()>(std::forward<F>(condition))) {
        static_assert(
            std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
            "make a condition that owns captures before the co_await and pass it by name");
    }
    // NOLINTEND(bugprone-forwarding-reference-overload)
    void await_suspend(Routine::Handle handle) const noexcept;

private:
    std::function<bool()>* m_condition;
};

/// Waits until the frame has been drawn.
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle handle) const noexcept;
};

}  // namespace Engine
