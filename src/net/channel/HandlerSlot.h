#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Net {

/// A list of handlers run in the order they were added; an empty slot does
/// nothing. Fill it before the channel connects: running and adding must not
/// overlap.
template <class... Args>
class HandlerSlot {
public:
    using Handler = std::function<void(Args...)>;

    HandlerSlot& operator+=(Handler handler) {
        m_handlers.push_back(std::move(handler));
        return *this;
    }
    bool Empty() const { return m_handlers.empty(); }
    void operator()(Args... args) const {
        for (const Handler& handler : m_handlers) {
            handler(args...);
        }
    }

private:
    std::vector<Handler> m_handlers;
};

}  // namespace Net
