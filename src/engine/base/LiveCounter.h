#pragma once

#include <atomic>
#include <cstddef>

namespace Engine {

/// Counts the live objects of `T` when held as a member of `T`: every
/// construction, copies and moves included, counts one up, every destruction
/// one down. For leak checks; safe from any thread.
template <class T>
class LiveCounter {
public:
    LiveCounter() { ++s_live; }
    LiveCounter(const LiveCounter&) { ++s_live; }
    LiveCounter& operator=(const LiveCounter&) = default;
    ~LiveCounter() { --s_live; }

    static std::size_t Count() { return s_live.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<std::size_t> s_live{0};
};

}  // namespace Engine
