#pragma once

#include <cstdint>
#include <memory>

#include "core/lifetime/SingletonComponents.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/haptics/Vibrate.h"

namespace Oru {

enum class Feedback : int {
    NotificationSuccess = 0,
    NotificationWarning = 1,
    NorificationError = 2,
    ImpactLight = 3,
    ImpactMedium = 4,
    ImpactHeavy = 5,
    Selection = 6
};
enum class NotificationFeedback : int { Success = 0, Warning = 1, Error = 2 };
enum class ImpactFeedback : int { Light = 0, Medium = 1, Heavy = 2 };

/// Typed haptic feedback; this platform has no haptic engine.
class TapticMgr {
public:
    static void Notification(NotificationFeedback /*feedback*/) {}
    static void Impact(ImpactFeedback /*feedback*/) {}
    static void Selection() {}
    static bool IsSupport() { return false; }
};

/// Plain vibrations behind the player's switch, at most one per `gap` of
/// game time (so none while the game stands at time scale 0).
class ShakeMgr : public SingletonCompBehaviorAutoCreateNoDestroy<ShakeMgr> {
public:
    float gap = 0.01f;  ///< seconds of game time between two vibrations
    bool canShake = true;
    bool isShake = true;

    /// One vibration of `time` × 10000 milliseconds (cut toward zero); `repeat` is not used.
    void SetShake(float time, int repeat);
    void Taptic(Feedback type);

    static void Describe(Engine::TypeBuilder<ShakeMgr>& type);

protected:
    void Init() override { m_vibrate = std::make_unique<Vibrate>(); }
    void Update() override;

private:
    static constexpr float kMillisecondsPerUnit = 10000;

    float m_curTime = 0;
    std::unique_ptr<Vibrate> m_vibrate;
};

}  // namespace Oru
