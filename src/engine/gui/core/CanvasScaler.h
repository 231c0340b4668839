#pragma once

#include "engine/os/Screen.h"
#include "engine/scene/Node.h"

namespace Engine {

class Canvas;

/// Sets the scale factor of the canvas on its node.
///
/// ScaleWithScreenSize lays the canvas out on `referenceResolution` (the
/// game's design canvas by default) and scales it to the screen: matching
/// width (0) or height (1) or a logarithmic mix between them, or expanding
/// (the canvas is never smaller than the reference) or shrinking. World-space
/// canvases take `dynamicPixelsPerUnit` as their factor, the resolution texts
/// are drawn at.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;  ///< for ConstantPixelSize
    Vector2 referenceResolution = Screen::kDesignSize;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;
    float dynamicPixelsPerUnit = 1;

    /// The factor for a screen of `screen` pixels.
    float FactorFor(Vector2 screen) const;
    /// Applies the factor to `canvas`; the canvas calls it before each update.
    void Apply(Canvas& canvas) const;

    static void Describe(TypeBuilder<CanvasScaler>& type);
};

}  // namespace Engine
