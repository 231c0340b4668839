#pragma once

#include "engine/scene/Node.h"

namespace Engine {

class GraphicRaycaster;

/// One thing a pointer ray hit.
struct RaycastResult {
    Ref<Node> gameObject;
    Ref<GraphicRaycaster> module;
    float distance = 0;
    int sortingOrder = 0;
    int depth = 0;  ///< drawing order within its canvas; higher is on top
    Vector2 screenPosition{0.0f};
    Vector3 worldPosition{0.0f};

    bool isValid() const { return static_cast<bool>(gameObject); }
};

/// The state of one pointer (the mouse, or a finger) handed to UI event handlers.
struct PointerEventData {
    enum class InputButton { Left, Right, Middle };

    int pointerId = -1;  ///< -1 for the mouse, else the finger id
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    Vector2 scrollDelta{0.0f};
    InputButton button = InputButton::Left;
    /// The camera of the canvas the press hit (null for overlays).
    Ref<Node> pressEventCamera;
    Ref<Node> enterEventCamera;
    /// The node under the pointer that handles enter and exit.
    Ref<Node> pointerEnter;
    /// The node that received the press, or that handles clicks.
    Ref<Node> pointerPress;
    /// The node the press hit, whether or not it handles it.
    Ref<Node> rawPointerPress;
    Ref<Node> lastPress;
    /// The node being dragged (or that would be, once the pointer moves far enough).
    Ref<Node> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// Nodes the pointer is over, from the hit node up, that handle enter.
    std::vector<Ref<Node>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta != Vector2(0.0f); }
    bool IsScrolling() const { return scrollDelta != Vector2(0.0f); }
};

}  // namespace Engine
