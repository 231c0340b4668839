#pragma once

#include "engine/render/camera/Camera.h"

/// Fits an orthographic camera to a design width on any screen, and can keep
/// the bottom edge of the view where it is at the design height.
class CameraSizeHandler : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> cam;
    float height = 0;  ///< design height in world units
    float width = 0;   ///< design width in world units
    bool keepBottomPos = true;
    Engine::Ref<Engine::Node> thisTransform;
    float posDiff = 0;
    Engine::Vector3 targetPos{0.0f};

    void UpdateCameraSize();
    void UpdatePosition();

    static void Describe(Engine::TypeBuilder<CameraSizeHandler>& type);

private:
    void Start() override;
};
