#pragma once

#include "engine/gui/core/Canvas.h"
#include "engine/render/camera/Camera.h"

/// Conversions between world points, screen points and canvases that the
/// widgets and the HUD markers share. Main thread only.
namespace UiPoints {

/// The node a UI conversion takes for a camera; null (the screen) for none.
inline const Engine::Node* CameraNode(const Engine::Camera* camera) {
    return camera ? &camera->GetNode() : nullptr;
}

/// Where the ray of `camera` through the screen point meets the plane through
/// `follower` that faces the camera. A ray along the plane gives non-finite values.
Engine::Vector3 WorldFollowMousePos(const Engine::Node& follower, const Engine::Camera& camera,
                                    Engine::Vector3 mousePosition);

/// The screen point of a world point seen through `worldCam`, as a position
/// on `canvas`: the screen point itself on an overlay canvas, else the local
/// point in the canvas's rectangle seen through `uiCam` (zero when that fails).
Engine::Vector2 WorldToPanelPos(const Engine::Camera& worldCam, Engine::Vector3 targetWorldPos,
                                const Engine::Canvas& canvas, const Engine::Camera* uiCam);

}  // namespace UiPoints
