#pragma once

#include "engine/math/Rect.h"

namespace Engine {

/// The screen the game sees, in pixels (origin lower left), and its safe area.
///
/// The window sets these when it opens; until then the screen is the design
/// size 750 x 1334 with the whole screen safe.
class Screen {
public:
    static constexpr Vector2 kDesignSize{750.0f, 1334.0f};

    static Vector2 Size();
    static float width() { return Size().x; }
    static float height() { return Size().y; }
    /// The safe area; the whole screen unless set.
    static Rect safeArea();

    /// Dots per inch of the display; a handset's typical density until the window says.
    static float dpi();

    static void SetSize(Vector2 pixels);
    static void SetDpi(float dotsPerInch);
    /// An empty rectangle means the whole screen.
    static void SetSafeArea(Rect area);
};

}  // namespace Engine
