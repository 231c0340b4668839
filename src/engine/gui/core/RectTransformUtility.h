#pragma once

#include "engine/gui/core/RectTransform.h"

namespace Engine {

/// Conversions between screen points (pixels, origin lower left) and UI
/// rectangles. `camera` is the camera node of the rectangle's canvas: null for
/// overlay canvases, whose world space is the screen.
namespace RectTransformUtility {

/// The ray through a screen point.
void ScreenPointToRay(const Node* camera, Vector2 screenPoint, Vector3& origin, Vector3& direction);
Vector2 WorldToScreenPoint(const Node* camera, Vector3 worldPoint);
/// Where the ray through the screen point meets the rectangle's plane, in world space.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Node* camera,
                                        Vector3& worldPoint);
/// The same point in the rectangle's local space.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Node* camera,
                                        Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Node* camera);

}  // namespace RectTransformUtility
}  // namespace Engine
