/*
 * Converts between world and screen points with a camera's matrices, and holds the two functions
 * through which the renderer's cameras are reached. Until they are registered, lookups give an
 * empty result.
 */
#include "engine/gui/core/CameraView.h"

namespace Engine {

namespace {
CameraViews::Reader g_reader;
CameraViews::NodeOf g_nodeOf;

Vector3 Unproject(const Matrix4& inverse, Vector3 ndc) {
    Vector4 p = inverse * Vector4(ndc, 1.0f);
    return Vector3(p) / p.w;
}
}  // namespace

Vector3 CameraView::Position() const {
    // The view matrix takes the camera to the origin, so its inverse's translation column is the
    // camera's world position.
    return Vector3(glm::inverse(view)[3]);
}

Vector3 CameraView::Forward() const {
    // Cameras look along their local +z: the view's third row is the world forward.
    return glm::normalize(Vector3(view[0][2], view[1][2], view[2][2]));
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
    Vector4 clip = projection * view * Vector4(world, 1.0f);
    Vector2 ndc = Vector2(clip) / clip.w;
    // Maps [-1, 1] onto the viewport: with a pixelRect of (0, 0, 800, 600), the centre (0, 0)
    // lands on (400, 300).
    Vector2 screen =
        Vector2(pixelRect.x, pixelRect.y) + (ndc * 0.5f + 0.5f) * Vector2(pixelRect.z, pixelRect.w);
    Vector3 eye = Vector3(view * Vector4(world, 1.0f));
    return {screen.x, screen.y, eye.z};
}

void CameraView::ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const {
    Vector2 ndc =
        (screen - Vector2(pixelRect.x, pixelRect.y)) / Vector2(pixelRect.z, pixelRect.w) * 2.0f - 1.0f;
    Matrix4 inverse = glm::inverse(projection * view);
    // Depth 0.5 lies inside the view volume for either depth convention.
    Vector3 inside = Unproject(inverse, {ndc.x, ndc.y, 0.5f});
    direction = Forward();
    if (IsOrthographic()) {
        // Slides the point back along the view onto the plane through the camera, so distances
        // along the ray start there.
        origin = inside - direction * glm::dot(inside - Position(), direction);
    } else {
        origin = Position();
        direction = glm::normalize(inside - origin);
    }
}

namespace CameraViews {

void Register(Reader reader, NodeOf nodeOf) {
    g_reader = std::move(reader);
    g_nodeOf = std::move(nodeOf);
}

std::optional<CameraView> Of(const Node* cameraNode) {
    // Calling an empty std::function would throw, hence the reader check.
    if (!cameraNode || !g_reader) {
        return std::nullopt;
    }
    return g_reader(*cameraNode);
}

const Node* NodeOfCamera(const Camera& camera) {
    return g_nodeOf ? g_nodeOf(camera) : nullptr;
}

}  // namespace CameraViews
}  // namespace Engine
