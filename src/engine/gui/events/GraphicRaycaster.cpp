/*
 * Finds what lies under one screen point by walking the node tree below a raycaster in drawing
 * order. Raycast puts the point, the canvas camera and the sort order into a RayWalk, and Visit
 * carries it down the tree, adding a hit for a graphic that passes the tests. The running depth
 * counter in the walk records drawing order, so a final sort by depth puts the topmost hit first.
 */
#include "engine/gui/events/GraphicRaycaster.h"

#include <algorithm>

#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/CanvasGroup.h"
#include "engine/gui/core/RectTransformUtility.h"
#include "engine/gui/graphics/Graphic.h"
#include "engine/gui/graphics/Mask.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {

struct RayWalk {
    const GraphicRaycaster* raycaster;
    Vector2 point;
    Node* camera;
    std::optional<CameraView> view;
    int order;
    std::vector<RaycastResult> hits;
    int depth = 0;
};

bool Clips(const Node& node) {
    auto* mask = node.GetComponent<Mask>();
    auto* rectMask = node.GetComponent<RectMask2D>();
    return (mask && mask->Enabled()) || (rectMask && rectMask->Enabled());
}

// `blocked` is passed by value, so a canvas group that lets rays through affects its own node and
// descendants but not its siblings. Nothing below clears it again.
void Visit(RayWalk& walk, Node& node, bool blocked, bool root) {
    if (!node.ActiveInHierarchy()) {
        return;
    }
    if (!root) {
        // The root is exempt, since the walk starts on the raycaster's own node and would
        // otherwise end there at once.
        if (auto* nested = node.GetComponent<GraphicRaycaster>(); nested && nested->Enabled()) {
            return;
        }
    }
    for (CanvasGroup* group : node.GetComponents<CanvasGroup>()) {
        if (group->Enabled() && !group->blocksRaycasts) {
            blocked = true;
        }
    }
    auto* rect = node.GetComponent<RectTransform>();
    bool inside = rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, walk.point, walk.camera);
    for (Graphic* graphic : node.GetComponents<Graphic>()) {
        // The number is taken before the tests, so it depends on tree order alone: of three
        // graphics numbered 0, 1 and 2, the last has depth 2 even if the others are missed.
        int depth = walk.depth++;
        if (blocked || !graphic->Enabled() || !graphic->raycastTarget || !inside ||
            !graphic->Raycast(walk.point, walk.view)) {
            continue;
        }
        if (walk.view && walk.raycaster->ignoreReversedGraphics &&
            glm::dot(walk.view->Forward(), node.Rotation() * Math::kForward) < 0) {
            continue;
        }
        RaycastResult hit;
        hit.gameObject = Ref<Node>(&node);
        hit.module = Ref<GraphicRaycaster>(const_cast<GraphicRaycaster*>(walk.raycaster));
        hit.depth = depth;
        hit.sortingOrder = walk.order;
        hit.screenPosition = walk.point;
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, walk.point, walk.camera,
                                                                 hit.worldPosition);
        hit.distance = walk.view ? glm::length(hit.worldPosition - walk.view->Position()) : 0.0f;
        walk.hits.push_back(hit);
    }
    // A node without a RectTransform counts as outside, so an enabled mask on it cuts off its
    // whole subtree.
    if (Clips(node) && !inside) {
        return;  // nothing under a mask is hit outside it
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        Visit(walk, *node.Child(i), blocked, false);
    }
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

Node* GraphicRaycaster::eventCamera() const {
    Canvas* own = canvas();
    return own && own->eventCamera() ? own->eventCameraNode() : nullptr;
}

bool GraphicRaycaster::IsOverlay() const {
    return eventCamera() == nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    Canvas* own = canvas();
    if (!own || !own->IsActiveAndEnabled()) {
        return;
    }
    RayWalk walk{this, data.position, eventCamera(), own->eventCamera(), own->renderOrder(), {}};
    if (!CanvasGroup::Of(GetNode()).blocksRaycasts) {
        return;
    }
    Visit(walk, GetNode(), false, true);
    // Sorting the walk's own list leaves hits already in `results` where they are.
    std::stable_sort(walk.hits.begin(), walk.hits.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    results.insert(results.end(), walk.hits.begin(), walk.hits.end());
}

void GraphicRaycaster::Describe(TypeBuilder<GraphicRaycaster>& type) {
    type.Base<Component>().Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

}  // namespace Engine
