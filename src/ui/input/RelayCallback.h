#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Delegate.h"

namespace Oru {

/// A multicast callback: assigning replaces what was there, `+=` combines,
/// `-=` removes the last equal delegate. Targets run in the order added; dead
/// ones are skipped. Empty until assigned.
template <class... Args>
class RelayCallback {
public:
    using Target = Engine::Delegate<void(Args...)>;

    RelayCallback() = default;
    RelayCallback(Target target) { *this = std::move(target); }
    RelayCallback& operator=(Target target) {
        m_targets.clear();
        return *this += std::move(target);
    }
    RelayCallback& operator+=(Target target) {
        if (target) {
            m_targets.push_back(std::move(target));
        }
        return *this;
    }
    RelayCallback& operator-=(const Target& target) {
        auto last = std::find(m_targets.rbegin(), m_targets.rend(), target);
        if (last != m_targets.rend()) {
            m_targets.erase(std::next(last).base());
        }
        return *this;
    }

    explicit operator bool() const {
        return std::any_of(m_targets.begin(), m_targets.end(), [](const Target& t) { return bool(t); });
    }

    void operator()(Args... args) const {
        std::vector<Target> current = m_targets;
        for (const Target& target : current) {
            target(args...);
        }
    }

private:
    std::vector<Target> m_targets;
};

}  // namespace Oru
