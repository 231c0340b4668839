#pragma once

#include <vector>

#include "engine/gui/events/PointerEventData.h"

namespace Engine {

class Canvas;

/// Finds the graphics of its node's canvas under a pointer: those with
/// `raycastTarget` whose rectangle holds the point, inside every mask above
/// them and not under a canvas group that lets rays through. Nested canvases
/// with a raycaster of their own answer for themselves.
class GraphicRaycaster : public Component {
public:
    /// Skips graphics that face away from the camera.
    bool ignoreReversedGraphics = true;

    /// Appends the hits at the pointer's position, topmost first.
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    Canvas* canvas() const;
    /// The camera node of its canvas; null for overlays.
    Node* eventCamera() const;
    /// Raycasters of overlay canvases come before those of camera canvases.
    bool IsOverlay() const;

    static void Describe(TypeBuilder<GraphicRaycaster>& type);
};

}  // namespace Engine
