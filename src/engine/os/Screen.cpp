/*
 * Holds the screen's size, safe area and density in shared variables written by the setters.
 */
#include "engine/os/Screen.h"

namespace Engine {

namespace {
Vector2 g_size = Screen::kDesignSize;
Rect g_safeArea;
constexpr float kHandsetDpi = 326.0f;
float g_dpi = kHandsetDpi;
}  // namespace

float Screen::dpi() {
    return g_dpi;
}

void Screen::SetDpi(float dotsPerInch) {
    g_dpi = dotsPerInch;
}

Vector2 Screen::Size() {
    return g_size;
}

Rect Screen::safeArea() {
    // Worked out on each call, so an unset area follows the size: after SetSize(800, 600) it is 0,
    // 0, 800, 600.
    if (g_safeArea.width <= 0 || g_safeArea.height <= 0) {
        return {0.0f, 0.0f, g_size.x, g_size.y};
    }
    return g_safeArea;
}

void Screen::SetSize(Vector2 pixels) {
    g_size = pixels;
}

void Screen::SetSafeArea(Rect area) {
    g_safeArea = area;
}

}  // namespace Engine
