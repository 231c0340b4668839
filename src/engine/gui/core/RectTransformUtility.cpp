/*
 * Converts between screen pixels and UI rectangles by way of a ray: ScreenPointToRay builds it,
 * the world-point function meets it with the rectangle's plane, and the local-point and
 * containment functions each build on the one before.
 */
#include "engine/gui/core/RectTransformUtility.h"

#include "engine/gui/core/CameraView.h"

namespace Engine::RectTransformUtility {

namespace {
constexpr float kOverlayRayStart = -10000.0f;
}  // namespace

void ScreenPointToRay(const Node* camera, Vector2 screenPoint, Vector3& origin, Vector3& direction) {
    if (std::optional<CameraView> view = CameraViews::Of(camera)) {
        view->ScreenPointToRay(screenPoint, origin, direction);
        return;
    }
    // With no camera view, screen x and y serve directly as world x and y; the distant start keeps
    // rectangles at ordinary depths ahead of the ray.
    origin = {screenPoint.x, screenPoint.y, kOverlayRayStart};
    direction = Math::kForward;
}

Vector2 WorldToScreenPoint(const Node* camera, Vector3 worldPoint) {
    if (std::optional<CameraView> view = CameraViews::Of(camera)) {
        return Vector2(view->WorldToScreenPoint(worldPoint));
    }
    return Vector2(worldPoint);
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Node* camera,
                                        Vector3& worldPoint) {
    Vector3 origin;
    Vector3 direction;
    ScreenPointToRay(camera, screenPoint, origin, direction);
    const Node& node = rect.GetNode();
    Vector3 normal = node.Rotation() * Math::kForward;
    float facing = glm::dot(direction, normal);
    // A ray nearly parallel to the plane would make the division below blow up. Only the size is
    // tested, so a rectangle seen from behind can still be hit.
    if (std::abs(facing) < 1e-6f) {
        return false;
    }
    float t = glm::dot(node.Position() - origin, normal) / facing;
    if (t < 0) {
        return false;
    }
    worldPoint = origin + direction * t;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Node* camera,
                                        Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) {
        return false;
    }
    localPoint = Vector2(rect.GetNode().InverseTransformPoint(world));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Node* camera) {
    Vector2 local;
    // The && keeps `local`, left unset on a miss, from being read. Both sides are relative to the
    // pivot, so they compare directly.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

}  // namespace Engine::RectTransformUtility
