#pragma once

#include "engine/gui/layout/LayoutElement.h"

namespace Engine {

/// Sizes its own rectangle to the minimum or preferred layout size of its node
/// (a text's, or a layout group's), per axis.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsSelf() const override { return true; }

    static void Describe(TypeBuilder<ContentSizeFitter>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
};

}  // namespace Engine
