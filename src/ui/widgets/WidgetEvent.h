#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Delegate.h"

/// An event that code subscribes to: subscribers run in the order they were
/// added, each once per raise; removing compares delegates. A subscriber may
/// add or remove subscribers while it runs; the change applies to the next raise.
template <class... Args>
class WidgetEvent {
public:
    using Listener = Engine::Delegate<void(Args...)>;

    void Add(Listener listener) { m_listeners.push_back(std::move(listener)); }
    void Remove(const Listener& listener) {
        auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
        if (it != m_listeners.end()) {
            m_listeners.erase(it);
        }
    }
    void Raise(Args... args) const {
        std::vector<Listener> listeners = m_listeners;
        for (const Listener& listener : listeners) {
            listener(args...);
        }
    }
    int Count() const { return static_cast<int>(m_listeners.size()); }

private:
    std::vector<Listener> m_listeners;
};
