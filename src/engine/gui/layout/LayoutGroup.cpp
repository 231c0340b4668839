/*
 * Measures and arranges children in a row or column, on top of a base that other layout groups
 * share. The horizontal input pass gathers the participating children, and the later passes reuse
 * that list, so it must come first. CalcAlongAxis then stores the group's totals per axis, padding
 * included, and SetChildrenAlongAxis reads them back to divide the real size among the children.
 * Both use GetChildSizes, so measuring and placing start from the same numbers. Axis 0 is
 * horizontal and 1 vertical throughout; whether an axis is the stacking one depends on
 * `isVertical`.
 */
#include "engine/gui/layout/LayoutGroup.h"

#include "engine/gui/layout/LayoutRebuilder.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

// The rebuilder is told only that a controller was added, not which one, so this call has to stay
// paired with the removal in OnDisable.
void LayoutGroup::OnEnable() {
    LayoutRebuilder::AddController();
}

void LayoutGroup::OnDisable() {
    LayoutRebuilder::RemoveController();
}

// Adds a RectTransform if the node has none, so even this const getter can change the node.
RectTransform& LayoutGroup::OwnRect() const {
    return *GetNode().GetOrAddComponent<RectTransform>();
}

// Rebuilds the list from scratch, in child order. The pointers are not owned, and children added,
// removed or deactivated afterwards are not reflected until the next horizontal input pass.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_children.clear();
    Node& self = GetNode();
    for (int i = 0; i < self.ChildCount(); ++i) {
        Node* child = self.Child(i);
        auto* rect = child->GetComponent<RectTransform>();
        if (rect && child->ActiveInHierarchy() && !LayoutUtility::IgnoresLayout(*child)) {
            m_children.push_back(rect);
        }
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_totalMin[axis] = totalMin;
    m_totalPreferred[axis] = totalPreferred;
    m_totalFlexible[axis] = totalFlexible;
}

// Reads the anchor as a cell of a 3 by 3 table, numbered row by row: value 5 is column 2, row 1,
// giving 1 horizontally and 0.5 vertically. The order of the TextAnchor values therefore matters.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int index = static_cast<int>(childAlignment);
    int column = index % 3;
    int row = index / 3;
    return axis == 0 ? column * 0.5f : row * 0.5f;
}

// Takes the content length without padding and adds the padding itself. With a size of 200, 10 of
// padding on each side and content of 100, the surplus is 80, so centred content starts at 10 + 40
// = 50. Content that is too long makes the surplus negative, and centred or far-aligned content
// then moves back past the near padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = OwnRect().rect().size()[axis];
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Vertical positions are insets from the parent's top edge, so they grow downwards.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top,
                                        position, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
    SetChildAlongAxis(child, axis, position, child.sizeDelta()[axis]);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Base<Component>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child the group does not size counts with its present size as both minimum and preferred,
    // ignoring its layout elements.
    if (!controlSize) {
        min = child.sizeDelta()[axis];
        preferred = min;
        flexible = 0;
    } else {
        LayoutUtility::Sizes sizes = LayoutUtility::GetSizes(child, axis);
        min = sizes.min;
        preferred = sizes.preferred;
        flexible = sizes.flexible;
    }
    // Raises the flexibility to at least 1, so larger values keep their bigger share.
    if (forceExpand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;
    // True when `axis` runs across the stacking direction: a column's width or a row's height.
    // There the largest child decides; along the stack the children add up.
    bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : rectChildren()) {
        float min;
        float preferred;
        float flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            float scale = child->GetNode().LocalScale()[axis];
            min *= scale;
            preferred *= scale;
            flexible *= scale;
        }
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added a gap, so one is taken back. Padding 20, spacing 10 and children of 50 and
    // 70 give 20 + 60 + 80 - 10 = 150. An empty group added none and keeps just its padding.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred at or above minimum, which the interpolation in SetChildrenAlongAxis needs
    // for a positive divisor.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = OwnRect().rect().size()[axis];
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    // A copy, so that reversing it below leaves the collected order intact for later passes.
    std::vector<RectTransform*> children = rectChildren();
    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            float min;
            float preferred;
            float flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = useScale ? child->GetNode().LocalScale()[axis] : 1.0f;
            // A child gets the inner size, but not less than its minimum, nor more than its
            // preferred size unless it is flexible. With an inner size of 180, minimum 50 and
            // preferred 120, it gets 120, or 180 if flexible. The inner max keeps the upper bound
            // from falling below the lower, which std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell * scale);
            }
        }
        return;
    }
    float position = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    float totalMin = axis == 0 ? minWidth() : minHeight();
    float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    // Extra space goes either to alignment or to the children. If none is flexible, the whole
    // stack is shifted by the anchor; otherwise the children absorb the surplus, and the stack
    // starts at the padding.
    float surplus = size - totalPreferred;
    if (surplus > 0) {
        if (totalFlexible == 0) {
            // The stored total contains the padding and GetStartOffset adds it again, so it is
            // taken off here.
            position = GetStartOffset(
                axis, totalPreferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        } else if (totalFlexible > 0) {
            // With 100 to spare and a total flexibility of 4, each unit is worth 25, so a child of
            // flexibility 3 grows by 75.
            flexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0;
    if (totalMin != totalPreferred) {
        // Between the two totals, children all move the same fraction from minimum to preferred: a
        // size of 150 between 100 and 200 gives 0.5. Below the minimum it stays 0, so children
        // keep their minimum and run over the edge.
        minMaxLerp = Math::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    }
    if (reverseArrangement) {
        std::reverse(children.begin(), children.end());
    }
    for (RectTransform* child : children) {
        float min;
        float preferred;
        float flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = useScale ? child->GetNode().LocalScale()[axis] : 1.0f;
        float childSize = Math::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            // Here `childSize` is only the cell reserved for the child, which keeps its own size
            // and is aligned inside. A cell of 150 around a child of 100 shifts it by 25 when
            // centred.
            float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, position + offsetInCell * scale);
        }
        // Advances by the scaled size, matching the scaled totals of CalcAlongAxis; the spacing
        // itself is not scaled.
        position += childSize * scale + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childScaleWidth", &HorizontalOrVerticalLayoutGroup::childScaleWidth)
        .Field("childScaleHeight", &HorizontalOrVerticalLayoutGroup::childScaleHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Must run before CalcAlongAxis, which would otherwise measure the previous list of children.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& type) {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Passing true makes the width the cross axis, so the column is as wide as its widest child
    // needs.
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& type) {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}

}  // namespace Engine
