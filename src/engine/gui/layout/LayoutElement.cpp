/*
 * Answers what size a node wants, by polling every enabled layout element on it. GetSizes does the
 * work, with one Pick each for the minimum, preferred and flexible size, and the other size
 * functions return parts of its result. It only reads what the elements report and does not ask
 * them to recalculate, so their input passes must have run first.
 */
#include "engine/gui/layout/LayoutElement.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace LayoutUtility {

namespace {

/// One property among a node's elements: the highest priority that says
/// something wins, the largest value among equals.
struct Pick {
    float value;
    // Starting at the lowest priority lets any first offer that is not negative replace the
    // default, even an offer of 0.
    int priority = std::numeric_limits<int>::min();
    void Offer(float offered, int offeredPriority) {
        // A negative value abstains, whatever its priority. If priority 0 offers 80 and priority 1
        // offers 50, the result is 50; if priority 1 offers -1, the 80 stands.
        if (offered < 0) {
            return;
        }
        if (offeredPriority > priority) {
            value = offered;
            priority = offeredPriority;
        } else if (offeredPriority == priority && offered > value) {
            value = offered;
        }
    }
};

}  // namespace

Sizes GetSizes(const RectTransform& rect, int axis) {
    Pick min{0};
    Pick preferred{0};
    Pick flexible{0};
    for (const auto& owned : rect.GetNode().Components()) {
        Component* component = owned.get();
        auto* element = dynamic_cast<ILayoutElement*>(component);
        if (!element || !component->Enabled() || component->IsDestroying()) {
            continue;
        }
        int priority = element->layoutPriority();
        min.Offer(axis == 0 ? element->minWidth() : element->minHeight(), priority);
        preferred.Offer(axis == 0 ? element->preferredWidth() : element->preferredHeight(), priority);
        flexible.Offer(axis == 0 ? element->flexibleWidth() : element->flexibleHeight(), priority);
    }
    // The properties are picked separately, so the minimum may come from another element than the
    // preferred size. Minimum 100 with preferred 60 reports a preferred size of 100.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float GetMinSize(const RectTransform& rect, int axis) {
    return GetSizes(rect, axis).min;
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    return GetSizes(rect, axis).preferred;
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetSizes(rect, axis).flexible;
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

// A disabled LayoutElement does not take its node out of the layout.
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
