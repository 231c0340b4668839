#pragma once

#include <vector>

#include "core/lifetime/SingletonComponents.h"
#include "engine/math/Rect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Component.h"

namespace Oru {

/// Anchors its UI rectangle to the screen's safe area when it wakes; offsets stay.
class SafeArea : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SafeArea>& type);

private:
    void Awake() override;
};

}  // namespace Oru

/// Keeps the viewports of registered cameras clear of the notch (top) and the
/// home bar (bottom) as the scene asks, and clears the whole screen first with
/// a background camera. A persistent singleton placed in a scene.
class SafeAreaMgr : public Oru::SingletonCompBehaviorNoDestroy<SafeAreaMgr> {
public:
    static constexpr const char* kBackgroundCameraName = "BackgroundCamera";
    static constexpr float kBackgroundDepth = -1000;

    bool isTopEnable = false;
    bool isBottomEnable = false;

    /// Fits the camera's viewport now; a null or registered camera is ignored.
    void Register(Engine::Camera* camera);
    void Unregister(Engine::Camera* camera);
    /// Fits every registered camera again and forgets the destroyed ones.
    void AdjustViewports();
    /// The viewport (x, y, width, height in fractions) inside the enabled safe edges.
    Engine::Rect GetAdjustRect() const;
    std::size_t CameraCount() const { return m_cameras.size(); }

    static void Describe(Engine::TypeBuilder<SafeAreaMgr>& type);

private:
    void Init() override;
    void Start() override;

    std::vector<Engine::Ref<Engine::Camera>> m_cameras;
    float m_width = 750;  // the design size until the manager starts, then the screen's
    float m_height = 1334;
};

/// Registers its node's camera with the safe-area manager at start, and
/// unregisters it when destroyed.
class SafeAreaCamera : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SafeAreaCamera>& type);

private:
    void Start() override;
    void OnDestroy() override;

    Engine::Ref<Engine::Camera> m_camera;
};
