#pragma once

#include <functional>
#include <optional>

#include "engine/math/Math.h"

namespace Engine {

class Camera;
class Node;

/// What the UI needs of a camera: where it looks from and how it projects.
///
/// `projection * view` maps world points to clip space with x right and y up
/// in normalised device coordinates of [-1, 1]; the depth range does not
/// matter. `pixelRect` is the camera's viewport on the screen in pixels (x, y,
/// width, height, origin lower left).
struct CameraView {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector4 pixelRect{0.0f};

    bool IsOrthographic() const { return projection[3][3] == 1.0f && projection[2][3] == 0.0f; }
    Vector3 Position() const;
    Vector3 Forward() const;
    /// The screen point (pixels) of a world point; z is its depth along the view.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The ray through a screen point, origin at the camera (or on the near side for orthographic views).
    void ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const;
};

/// The seam between the UI and the renderer's cameras. The renderer registers
/// how to read a camera node and which node a camera belongs to; canvases keep
/// their camera as a node (`Canvas::worldCamera`). Until it registers, no node
/// is a camera and camera-space canvases draw as overlays.
namespace CameraViews {

using Reader = std::function<std::optional<CameraView>(const Node& cameraNode)>;
using NodeOf = std::function<const Node*(const Camera& camera)>;

void Register(Reader reader, NodeOf nodeOf);
/// The view of the camera on `cameraNode`; none for null or a node without a camera.
std::optional<CameraView> Of(const Node* cameraNode);
/// The node of a camera the renderer draws with; null when not registered.
const Node* NodeOfCamera(const Camera& camera);

}  // namespace CameraViews
}  // namespace Engine
