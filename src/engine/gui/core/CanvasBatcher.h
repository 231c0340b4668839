#pragma once

namespace Engine {

class Canvas;

/// Gathers the graphics of a root canvas in drawing order and, when anything
/// they depend on changed, rebuilds the batched draw items of the canvas and of
/// its nested canvases that sort on their own.
class CanvasBatcher {
public:
    static void Update(Canvas& root);
};

}  // namespace Engine
