#pragma once

#include "engine/gui/core/Rect.h"

namespace Engine {

/// The screen the game sees, in pixels (origin lower left), and its safe area.
///
/// The window sets these when it opens and whenever it is resized; until then
/// the screen is the design size 750 x 1334 with the whole screen safe.
class Screen {
public:
    static constexpr Vector2 kDesignSize{750.0f, 1334.0f};

    static Vector2 Size();
    static float width() { return Size().x; }
    static float height() { return Size().y; }
    /// The safe area; the whole screen unless set.
    static Rect safeArea();

    static void SetSize(Vector2 pixels);
    /// An empty rectangle means the whole screen.
    static void SetSafeArea(Rect area);
};

}  // namespace Engine
