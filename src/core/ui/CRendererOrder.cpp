/*
 * Writes one sort order into the engine. Init picks the target from isUI: a canvas on this node
 * alone, or a recursive walk over renderers.
 */
#include "core/ui/CRendererOrder.h"

#include "engine/gui/core/Canvas.h"
#include "engine/gui/events/GraphicRaycaster.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/Node.h"

void CRendererOrder::Init() {
    if (isUI) {
        ApplyToCanvas();
    } else {
        ApplyToRenderers(GetNode());
    }
}

void CRendererOrder::ApplyToCanvas() {
    // Repeated Init calls reuse the canvas found here, so changing order and calling Init again
    // updates it in place.
    auto* canvas = GetNode().GetOrAddComponent<Engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = order;
    GetNode().GetOrAddComponent<Engine::GraphicRaycaster>();
}

void CRendererOrder::ApplyToRenderers(Engine::Node& node) {
    for (Engine::Renderer* renderer : node.GetComponents<Engine::Renderer>()) {
        renderer->sortingOrder = order;
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        // An inactive child is skipped with its whole subtree, which keeps its previous orders
        // until Init runs while it is active.
        if (Engine::Node* child = node.Child(i); child->ActiveSelf()) {
            ApplyToRenderers(*child);
        }
    }
}

void CRendererOrder::Describe(Engine::TypeBuilder<CRendererOrder>& type) {
    type.Base<Engine::Component>()
        .Field("order", &CRendererOrder::order)
        .Field("isUI", &CRendererOrder::isUI)
        .Field("isRaycast", &CRendererOrder::isRaycast)
        .Method("Init", &CRendererOrder::Init);
}
