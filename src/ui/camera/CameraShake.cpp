/*
 * Runs a timed viewport jitter: Shake arms the timer, Update counts it down and moves the corner,
 * and the last step restores the full viewport.
 */
#include "ui/camera/CameraShake.h"

#include "core/util/RandomSource.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

void CameraShake::Shake(Engine::Camera* cam, float level, float duration) {
    m_shakeLevel = level;
    m_duration = duration;
    m_cam = cam;
    m_shakeTime = duration;
    m_frameTime = 0;
    isShake = true;
}

void CameraShake::Start() {
    m_curRect = Engine::Vector4(0, 0, 1, 1);
    // Shake stores its duration in m_duration too, so a call made before Start keeps its full
    // time.
    m_shakeTime = m_duration;
}

void CameraShake::Update() {
    if (!isShake || m_shakeTime <= 0) {
        return;
    }
    float delta = Engine::Time::DeltaTime();
    m_shakeTime -= delta;
    if (m_shakeTime > 0) {
        m_frameTime += delta;
        if (m_frameTime > kJitterInterval) {
            m_frameTime = 0;
            // With level 3, a random value of 0.5 gives (1.5 - 1) * 0.005 = 0.0025; a value below
            // 1/3 makes the corner negative.
            SetCorner((m_shakeLevel * Oru::RandomSource::Value() - 1) * SHAKE_DELTA);
        }
        return;
    }
    SetCorner(0);
    isShake = false;
    // Refilled so that setting isShake alone can start another shake of the same length.
    m_shakeTime = m_duration;
    m_frameTime = 0;
}

// The rect's right and top edges stay at 1 while the corner moves.
void CameraShake::SetCorner(float corner) {
    m_curRect = Engine::Vector4(corner, corner, 1 - corner, 1 - corner);
    if (Engine::Camera* camera = m_cam.Get()) {
        camera->rect = m_curRect;
    }
}

void CameraShake::Describe(Engine::TypeBuilder<CameraShake>& type) {
    type.Base<Engine::Component>()
        .Field("isShake", &CameraShake::isShake)
        .Field("m_shakeLevel", &CameraShake::m_shakeLevel)
        .Field("m_duration", &CameraShake::m_duration)
        .Field("m_cam", &CameraShake::m_cam)
        .Method("Shake", &CameraShake::Shake);
}
