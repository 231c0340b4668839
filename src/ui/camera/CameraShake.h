#pragma once

#include "core/lifetime/SingletonComponents.h"
#include "engine/render/camera/Camera.h"

/// Shakes a camera by jittering the lower-left corner of its viewport, at most
/// sixty times a second, then puts the viewport back.
class CameraShake : public Oru::SingletonCompBehaviorAutoCreateNoDestroy<CameraShake> {
public:
    static constexpr float SHAKE_DELTA = 0.005f;
    static constexpr float kJitterInterval = 1.0f / 60;

    bool isShake = false;
    float m_shakeLevel = 3;
    float m_duration = 0.2f;  ///< seconds
    Engine::Ref<Engine::Camera> m_cam;
    float m_shakeTime = 0;  ///< seconds left
    float m_frameTime = 0;  ///< seconds since the last jitter
    Engine::Vector4 m_curRect{0, 0, 1, 1};

    /// Starts a shake, or restarts a running one with these values.
    void Shake(Engine::Camera* cam, float level, float duration);

    static void Describe(Engine::TypeBuilder<CameraShake>& type);

private:
    void Start() override;
    void Update() override;
    void SetCorner(float corner);
};
