#pragma once

#include <memory>

#include "engine/math/Ray.h"
#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"

namespace Engine {

class RenderTexture;

/// There is no sky: Skybox clears to the background colour as SolidColor does.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// Draws the layers of its culling mask as seen from its node (looking along
/// the node's forward, +z) into its target texture, or the screen.
///
/// Screen points are in the target's pixels, origin lower left, with z the
/// distance in front of the camera; viewport points are in fractions of the
/// camera's rect.
class Camera : public Component {
public:
    float depth = 0;  ///< cameras draw by rising depth
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 5;  ///< half the view's height in world units
    float fieldOfView = 60;      ///< vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Vector4 rect{0, 0, 1, 1};  ///< x, y, width, height in fractions of the target
    unsigned cullingMask = ~0u;
    std::shared_ptr<RenderTexture> targetTexture;

    /// The enabled camera tagged "MainCamera", else the first enabled one.
    static Camera* main();
    /// Every enabled camera, by rising depth.
    static std::vector<Camera*> AllCameras();

    /// The camera's rect in target pixels: x, y, width, height.
    glm::ivec4 PixelRect() const;
    int PixelWidth() const { return PixelRect().z; }
    int PixelHeight() const { return PixelRect().w; }
    float Aspect() const;

    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }
    /// Whether a world box is at least partly inside the view.
    bool SeesBounds(const Bounds& bounds) const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// From the near plane through a screen point.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

    /// Draws this camera at once into its target (or the screen).
    void Render();

    static void Describe(TypeBuilder<Camera>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    glm::ivec2 TargetSize() const;
};

}  // namespace Engine
