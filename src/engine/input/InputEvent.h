#pragma once

#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace Engine {

/// Keys the game can tell apart.
enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape,
    Return,
    Backspace,
    Tab,
    Space,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

enum Modifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

/// One event from the window or the device, in the game's screen pixels
/// (origin lower left, the size the game sees).
struct InputEvent {
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyDown,
        KeyUp,
        Text,
        FocusGained,
        FocusLost,
        Paused,
        Resumed,
        QuitRequested,
    };
    Kind kind = Kind::MouseMove;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};  ///< movement, or the wheel's scroll
    int button = 0;       ///< mouse button: 0 left, 1 right, 2 middle
    long finger = 0;      ///< touch id
    Key key = Key::Unknown;
    bool repeat = false;
    unsigned modifiers = 0;
    std::string text;  ///< typed UTF-8 text
};

/// The one road of events from the window to whoever handles them (the input
/// system, which also turns focus, pause and quit into application events).
/// Tests dispatch events of their own the same way.
namespace InputEvents {
void SetHandler(std::function<void(const InputEvent&)> handler);
void Dispatch(const InputEvent& event);
}  // namespace InputEvents

}  // namespace Engine
