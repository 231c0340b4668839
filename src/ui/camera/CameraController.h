#pragma once

#include <sstream>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Component.h"
#include "ui/input/RelayCallback.h"

namespace CameraCtrl {

/// An optional two-finger camera control: once switched on with `isEnable`,
/// fingers moving apart or together zoom the main camera, and fingers moving
/// the same way orbit it around the object straight in front of it. The one
/// instance lives for the whole process.
class CameraController : public Engine::Component {
public:
    using CameraChangedHandler = Oru::RelayCallback<Engine::Camera*>;

    static constexpr float scaleRate = 10;
    static constexpr float moveRate = 0.2f;
    /// Used for the zoom when the platform reports no dpi.
    static constexpr float kFallbackDpi = 160;

    static inline bool DebugLog = false;
    static inline bool multiTouchEnableBak = false;
    static inline float fieldOfView_cam = -1;  ///< the last field of view a zoom set
    static inline std::string message;         ///< the last debug trace

    /// Raised after an orbit, and after a zoom of a perspective camera.
    CameraChangedHandler OnCameraChanged;
    std::ostringstream sb;
    Engine::Ref<Engine::Collider> currTargetCollider;
    Engine::Ref<Engine::Node> posTarget;
    Engine::Ref<Engine::Node> posCamera;

    static CameraController* inst() { return s_inst.Get(); }
    static bool isEnable() { return s_isEnable; }
    /// On: saves and switches on multi-touch, making the instance when there
    /// is none. Off: restores the saved multi-touch switch.
    static void SetEnable(bool enable);
    /// True during a frame in which two fingers act on a target.
    static bool IsOperating() { return s_isOperating; }

    /// The cached camera, or the scene's main camera (then cached).
    Engine::Camera* mainCamera();
    void SetMainCamera(Engine::Camera* camera);
    Engine::Node* mainCameraTrans();

    static void Describe(Engine::TypeBuilder<CameraController>& type);

private:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    bool FindTarget();
    void Analyse();
    void DoScale(float deltaScale);
    void DoMove(Engine::Vector2 deltaDir);
    template <class... Parts>
    void Trace(const Parts&... parts);

    static inline Engine::Ref<CameraController> s_inst;
    static inline bool s_isEnable = false;
    static inline bool s_isOperating = false;

    Engine::Ref<Engine::Camera> m_mainCamera;
    Engine::Ref<Engine::Node> m_mainCameraTrans;
    bool m_traced = false;  ///< two fingers were down this frame
};

}  // namespace CameraCtrl
