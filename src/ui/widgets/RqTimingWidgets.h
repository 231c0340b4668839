#pragma once

#include "core/time/RqTimer.h"
#include "engine/gui/graphics/Image.h"
#include "engine/gui/graphics/Text.h"
#include "engine/tween/Tween.h"

/// A timing ring: the target zone `activer` jumps to a random angle, then the
/// marker turns toward it the shorter way, `speed` degrees a frame, and the
/// zone shows green while the marker is inside its window, red outside.
/// The host calls Init once; the marker turns from the first StartRun on.
class RqRingMarker : public Engine::Component {
public:
    using HandleAction = Engine::Delegate<void(Engine::Vector3)>;
    static constexpr Engine::Color kInsideColor{0.36f, 0.72f, 0.36f, 1.0f};
    static constexpr Engine::Color kOutsideColor{0.85f, 0.27f, 0.23f, 1.0f};
    static constexpr float kRingTurn = -30;     ///< degrees a second
    static constexpr float kTargetJump = 0.5f;  ///< seconds

    Engine::Ref<Engine::Node> marker;
    Engine::Ref<Engine::Node> activer;
    Engine::Ref<Engine::Node> ringer;
    bool m_canStartMarker = false;
    float m_destAngle = 0;
    float speed = 5;
    int nagtive = 0;  ///< turning direction, +1 or -1
    float m_markerAngle = 0;
    Engine::Ref<Engine::Node> handle3d;
    HandleAction m_handle3dUpdateAction;

    void Init();
    void StartRun(float maxAngle);
    /// ±(a whole number of degrees between half and all of maxAngle).
    int RandomDegree(float maxAngle);
    void BindHandle3d(HandleAction action) { m_handle3dUpdateAction = std::move(action); }
    /// Whether the marker's angle lies in the target window.
    bool MarkerInWindow() const;

    static void Describe(Engine::TypeBuilder<RqRingMarker>& type);

private:
    void Update() override;
    void AimAtTarget();
};

/// A countdown of whole seconds in its node's text, with an optional circle
/// that empties as it goes; the completion runs one interval after the last
/// number. Each CountDown counts from the start.
class RqImageCountDown : public Engine::Component {
public:
    Engine::Ref<Engine::Text> m_text;
    int seconds = 5;
    Engine::Ref<Engine::Image> circleImg;
    float m_amount = 1;
    float m_a = 0;  ///< fill lost per tick
    int m_curCnt = 0;
    float interval = 1;
    bool m_bl = true;
    Oru::RqTimer::Handle m_handle;

    void CountDown(Engine::Action completeCb, int s);
    void CountDownStop();

    static void Describe(Engine::TypeBuilder<RqImageCountDown>& type);

private:
    void Awake() override;
    void OnDestroy() override { m_handle.Cancel(); }
    void Tick();

    Engine::Action m_complete;
};
