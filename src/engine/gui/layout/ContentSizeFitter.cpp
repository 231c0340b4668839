/*
 * Resizes a node's own rectangle, on each axis with a fit mode set, to the size the elements on
 * that same node ask for, so those elements need up-to-date layout inputs before the fitter runs.
 */
#include "engine/gui/layout/ContentSizeFitter.h"

#include "engine/gui/layout/LayoutRebuilder.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

void ContentSizeFitter::OnEnable() {
    LayoutRebuilder::AddController();
}

void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::RemoveController();
}

// With no element offering a value the size is 0 and the rectangle collapses on that axis.
void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rect = GetComponent<RectTransform>();
    if (mode == FitMode::Unconstrained || !rect) {
        return;
    }
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                          : LayoutUtility::GetPreferredSize(*rect, axis);
    auto which = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    // Skipping an equal size avoids writing the rectangle again when nothing changed.
    if (rect->rect().size()[axis] != size) {
        rect->SetSizeWithCurrentAnchors(which, size);
    }
}

void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& type) {
    type.Base<Component>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace Engine
