#pragma once

#include "engine/gui/core/RectTransform.h"

namespace Engine {

/// Runs the layout of a subtree: every element's horizontal inputs (children
/// first), every controller's horizontal layout (parents first), then the same
/// for the vertical axis. Canvases run it once a frame when any layout
/// controller is enabled; call ForceRebuildLayoutImmediate to read sizes at once.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    static void Rebuild(RectTransform& rect);
    /// The canvas's per-frame layout: nothing unless a controller is enabled.
    static void RebuildCanvas(RectTransform& canvasRect);

    /// Layout controllers count themselves while enabled.
    static void AddController() { ++s_controllers; }
    static void RemoveController() { --s_controllers; }

private:
    static inline int s_controllers = 0;
};

}  // namespace Engine
