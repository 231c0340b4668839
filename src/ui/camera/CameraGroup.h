#pragma once

#include "core/lifetime/SingletonComponents.h"
#include "engine/render/camera/Camera.h"

/// Names the game camera of a scene, so that scene loading can switch it off
/// while the next scene loads.
class CameraGroup : public Oru::SingletonCompBehavior<CameraGroup> {
public:
    Engine::Ref<Engine::Camera> gameCamera;

    static void Describe(Engine::TypeBuilder<CameraGroup>& type);
};
