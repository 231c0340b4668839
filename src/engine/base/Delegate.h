#pragma once

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/base/Object.h"

namespace Engine {

/// A comparable callback: a target, a function and a name.
///
/// Buses remove listeners by equality and timers cancel by name, so two
/// delegates are equal when they have the same target and the same name. A
/// delegate made from a member function takes the member as its name. A
/// delegate whose target has been destroyed is dead: calling it does nothing
/// and returns a default result, so holders may drop it at any time.
template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    Delegate() = default;
    /// A free callback; equal only to its own copies.
    Delegate(Function function) : m_name(NextAnonymousName()), m_function(std::move(function)) {}
    template <class F>
    requires(std::is_invocable_r_v<R, F, Args...> && !std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_same_v<std::decay_t<F>, Function>) Delegate(F function)
        : Delegate(Function(std::move(function))) {}
    /// A named callback, bound to the life of `target` when one is given.
    Delegate(Object* target, std::string name, Function function)
        : m_target(target),
          m_bound(target != nullptr),
          m_name(std::move(name)),
          m_function(std::move(function)) {}
    /// A member function of `target`.
    template <class T>
    Delegate(T* target, R (T::*method)(Args...))
        : Delegate(target, MemberName(method), [target, method](Args... args) -> R {
              return (target->*method)(std::forward<Args>(args)...);
          }) {}

    explicit operator bool() const { return static_cast<bool>(m_function) && IsAlive(); }
    bool IsAlive() const { return !m_bound || m_target; }
    Object* Target() const { return m_target.Get(); }
    const std::string& GetName() const { return m_name; }

    R operator()(Args... args) const {
        if (!m_function || !IsAlive()) {
            if constexpr (!std::is_void_v<R>) {
                return R{};
            } else {
                return;
            }
        }
        return m_function(std::forward<Args>(args)...);
    }

    bool operator==(const Delegate& other) const {
        return m_target == other.m_target && m_bound == other.m_bound && m_name == other.m_name;
    }

private:
    template <class M>
    static std::string MemberName(M method) {
        std::string name(typeid(M).name());
        name.push_back('#');
        char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        name.append(bytes, sizeof(M));
        return name;
    }
    static std::string NextAnonymousName() {
        static std::atomic<unsigned long long> next{0};
        return "#anonymous" + std::to_string(++next);
    }

    Ref<Object> m_target;
    bool m_bound = false;
    std::string m_name;
    Function m_function;
};

using Action = Delegate<void()>;

}  // namespace Engine
