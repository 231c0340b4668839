#include "engine/gui/layout/LayoutElement.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace LayoutUtility {

namespace {
float Property(const RectTransform& rect, float (ILayoutElement::*get)() const, float fallback) {
    float result = fallback;
    int bestPriority = std::numeric_limits<int>::min();
    for (Component* component : rect.GetNode().GetComponents<Component>()) {
        auto* element = dynamic_cast<ILayoutElement*>(component);
        if (!element || !component->Enabled()) {
            continue;
        }
        float value = (element->*get)();
        if (value < 0) {
            continue;
        }
        int priority = element->layoutPriority();
        if (priority > bestPriority) {
            result = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > result) {
            result = value;
        }
    }
    return result;
}
}  // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return Property(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred =
        Property(rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return Property(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

float GetMinWidth(const RectTransform& rect) {
    return GetMinSize(rect, 0);
}
float GetPreferredWidth(const RectTransform& rect) {
    return GetPreferredSize(rect, 0);
}
float GetMinHeight(const RectTransform& rect) {
    return GetMinSize(rect, 1);
}
float GetPreferredHeight(const RectTransform& rect) {
    return GetPreferredSize(rect, 1);
}

bool IgnoresLayout(const Node& node) {
    auto* element = node.GetComponent<LayoutElement>();
    return element && element->Enabled() && element->ignoreLayout();
}

}  // namespace LayoutUtility

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
    type.Base<Component>()
        .Field("ignoreLayout", &LayoutElement::m_ignoreLayout)
        .Field("minWidth", &LayoutElement::m_minWidth)
        .Field("minHeight", &LayoutElement::m_minHeight)
        .Field("preferredWidth", &LayoutElement::m_preferredWidth)
        .Field("preferredHeight", &LayoutElement::m_preferredHeight)
        .Field("flexibleWidth", &LayoutElement::m_flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::m_flexibleHeight)
        .Field("layoutPriority", &LayoutElement::m_layoutPriority);
}

}  // namespace Engine
