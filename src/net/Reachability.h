#pragma once

#include <cstdint>
#include <functional>

#include "core/lifetime/SingletonComponents.h"

namespace Oru {

/// Watches whether the internet is reachable and tells changes: a platform
/// console warning (not a log line) and `networkChangeCallback` (old, new). Values: 0 not reachable,
/// 1 through the carrier's data network, 2 through a local area network.
/// Polls once its gap of game time has passed (so not at all at time scale
/// 0); a pause counts as not reachable, so the first poll after resuming
/// tells the change back. Main thread.
class Reachability : public SingletonCompBehaviorAutoCreateNoDestroy<Reachability> {
public:
    enum Status : std::int32_t {
        NotReachable = 0,
        ReachableViaCarrierDataNetwork = 1,
        ReachableViaLocalAreaNetwork = 2
    };
    enum class ReconnectStep { kWaiting = 0, kReconnecting = 1, kConnected = 2 };
    using Source = std::function<std::int32_t()>;

    static inline ReconnectStep reconnectStep = ReconnectStep::kConnected;
    std::function<void(std::int32_t from, std::int32_t to)> networkChangeCallback;

    /// Where the current value comes from; null restores the platform's
    /// reading. For tests.
    static void SetSource(Source source);

    using SingletonCompBehaviorAutoCreateNoDestroy<Reachability>::Init;
    /// Sets the poll gap (seconds) and takes the current value as the last seen.
    void Init(float gap);
    /// The value now, read at the call.
    std::int32_t CurNetStatus() const;
    float TimeGap() const { return m_timeGap; }

    static void Describe(Engine::TypeBuilder<Reachability>& type);

private:
    void Update() override;
    void OnApplicationPause(bool paused) override;

    float m_timeGap = 2;
    float m_curTime = 0;
    std::int32_t m_curNetStatus = NotReachable;
};

}  // namespace Oru
