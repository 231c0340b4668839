/*
 * Works out how many pixels a canvas unit takes and stores that on a root canvas, before the
 * canvas is placed.
 */
#include "engine/gui/core/CanvasScaler.h"

#include <cmath>

#include "engine/gui/core/Canvas.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

float CanvasScaler::FactorFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    // Sizes of zero or less would break the division and the logarithm below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
        return 1;
    }
    Vector2 ratio = screen / referenceResolution;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // For ratios 2 and 1, Expand takes 1 and Shrink takes 2.
            return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink:
            return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Mixing logarithms treats doubling and halving alike: ratios 2 and 0.5 at match 0.5 give 1,
    // where a plain average gives 1.25.
    return std::exp2(Math::Lerp(std::log2(ratio.x), std::log2(ratio.y), match));
}

void CanvasScaler::Apply(Canvas& canvas) const {
    // A scaler on a nested canvas does nothing, since the root's factor governs the tree.
    if (!Enabled() || !canvas.isRootCanvas()) {
        return;
    }
    canvas.referencePixelsPerUnit = referencePixelsPerUnit;
    if (canvas.renderMode == RenderMode::WorldSpace) {
        canvas.SetScaleFactor(dynamicPixelsPerUnit);
    } else {
        canvas.SetScaleFactor(FactorFor(Screen::Size()));
    }
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    type.Base<Component>()
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .Field("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit);
}

}  // namespace Engine
