/*
 * Lays out a subtree one axis at a time, width fully before height, so vertical inputs can use
 * widths that are already set. Each axis takes two recursive walks, inputs first and then
 * controllers. The canvas entry point does this only while the shared controller count is above
 * zero; the others run it regardless.
 */
#include "engine/gui/layout/LayoutRebuilder.h"

#include "engine/gui/layout/LayoutElement.h"

namespace Engine {

namespace {

template <class T>
std::vector<T*> Enabled(const Node& node) {
    std::vector<T*> found;
    for (Component* component : node.GetComponents<Component>()) {
        if (auto* typed = dynamic_cast<T*>(component); typed && component->Enabled()) {
            found.push_back(typed);
        }
    }
    return found;
}

void CalculateInputs(Node& node, bool horizontal) {
    if (!node.ActiveInHierarchy()) {
        return;
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        CalculateInputs(*node.Child(i), horizontal);
    }
    for (ILayoutElement* element : Enabled<ILayoutElement>(node)) {
        horizontal ? element->CalculateLayoutInputHorizontal() : element->CalculateLayoutInputVertical();
    }
}

void SetLayout(Node& node, bool horizontal) {
    // A node without a RectTransform ends this walk, so nothing below it is laid out, although
    // CalculateInputs still passes through it.
    if (!node.ActiveInHierarchy() || !node.GetComponent<RectTransform>()) {
        return;
    }
    std::vector<ILayoutController*> controllers = Enabled<ILayoutController>(node);
    // Controllers that report ControlsSelf run first, so the others on the node start from the
    // rectangle they leave. Within each group the component order is kept.
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](ILayoutController* c) { return c->ControlsSelf(); });
    for (ILayoutController* controller : controllers) {
        horizontal ? controller->SetLayoutHorizontal() : controller->SetLayoutVertical();
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        SetLayout(*node.Child(i), horizontal);
    }
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& rect) {
    for (bool horizontal : {true, false}) {
        CalculateInputs(rect.GetNode(), horizontal);
        SetLayout(rect.GetNode(), horizontal);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) {
        Rebuild(*rect);
    }
}

void LayoutRebuilder::RebuildCanvas(RectTransform& canvasRect) {
    if (s_controllers > 0) {
        Rebuild(canvasRect);
    }
}

}  // namespace Engine
