/*
 * Converts mouse and world positions into points where a widget can be placed, using only the
 * arguments and keeping no state.
 */
#include "ui/widgets/ScreenPoints.h"

#include "engine/gui/core/RectTransformUtility.h"

using namespace Engine;

namespace UiPoints {

Vector3 WorldFollowMousePos(const Node& follower, const Camera& camera, Vector3 mousePosition) {
    Ray ray = camera.ScreenPointToRay(Vector2(mousePosition));
    Vector3 normal = -camera.GetNode().Forward();
    // Solves for the distance along the ray at which it meets the plane. The normal appears above
    // and below the line, so its sign cancels out. A follower 10 units straight ahead gives t = 10
    // for a unit direction.
    float t = glm::dot(follower.Position() - ray.origin, normal) / glm::dot(ray.direction, normal);
    return ray.origin + t * ray.direction;
}

Vector2 WorldToPanelPos(const Camera& worldCam, Vector3 targetWorldPos, const Canvas& canvas,
                        const Camera* uiCam) {
    Vector2 screen(worldCam.WorldToScreenPoint(targetWorldPos));
    if (canvas.effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) {
        return screen;
    }
    auto* rect = canvas.GetComponent<RectTransform>();
    Vector2 local(0.0f);
    if (!rect ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screen, CameraNode(uiCam), local)) {
        return Vector2(0.0f);
    }
    return local;
}

}  // namespace UiPoints
