/*
 * Limits how often the game vibrates. Update adds up game time and opens the gate once the gap has
 * passed; SetShake closes it and restarts the count. Taptic takes a separate path that ignores
 * both the gate and the switch.
 */
#include "platform/haptics/ShakeMgr.h"

#include "engine/scene/Time.h"

namespace Oru {

void ShakeMgr::Update() {
    m_curTime += Engine::Time::DeltaTime();
    // Recomputed on each update, so a value written to canShake from outside lasts only until the
    // next one.
    canShake = gap <= m_curTime;
}

void ShakeMgr::SetShake(float time, int /*repeat*/) {
    if (!canShake || !isShake) {
        return;
    }
    // The gate closes before the vibrator is checked, so a call on a device without one also uses
    // up the gap.
    canShake = false;
    m_curTime = 0;
    if (m_vibrate->HasVibrator()) {
        // A time of 0.5 gives 5000 milliseconds.
        float length = time * kMillisecondsPerUnit;
        m_vibrate->DoVibrate(static_cast<std::int64_t>(length));
    }
}

void ShakeMgr::Taptic(Feedback type) {
    switch (type) {
        case Feedback::NotificationSuccess:
            return TapticMgr::Notification(NotificationFeedback::Success);
        case Feedback::NotificationWarning:
            return TapticMgr::Notification(NotificationFeedback::Warning);
        case Feedback::NorificationError:
            return TapticMgr::Notification(NotificationFeedback::Error);
        case Feedback::ImpactLight:
            return TapticMgr::Impact(ImpactFeedback::Light);
        case Feedback::ImpactMedium:
            return TapticMgr::Impact(ImpactFeedback::Medium);
        case Feedback::ImpactHeavy:
            return TapticMgr::Impact(ImpactFeedback::Heavy);
        case Feedback::Selection:
            return TapticMgr::Selection();
    }
}

void ShakeMgr::Describe(Engine::TypeBuilder<ShakeMgr>& type) {
    type.Field("gap", &ShakeMgr::gap)
        .Field("isShake", &ShakeMgr::isShake)
        .Method("SetShake", &ShakeMgr::SetShake)
        .Method("Taptic", &ShakeMgr::Taptic)
        .Static("Instance", &ShakeMgr::Instance);
}

}  // namespace Oru
