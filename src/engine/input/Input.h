#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/input/InputEvent.h"
#include "engine/math/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, as it stands in the current frame.
struct Touch {
    long fingerId = 0;
    Vector2 position{0.0f};       ///< screen pixels, origin lower left
    Vector2 deltaPosition{0.0f};  ///< movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  ///< 2 and more for quick taps on one spot
};

/// The pointer, keys and touches of the current frame. Main thread only.
///
/// Events are queued as they arrive and applied at the start of each frame
/// (the Input phase), so every query answers the same within one frame. A
/// button, key or finger changes state at most once per frame: a press and a
/// release that arrive between two frames show as down in one frame and up in
/// the next, so no press is lost.
///
/// With `SimulateMouseWithTouches` (on by default) the first finger also acts
/// as mouse button 0: it moves the mouse position and the mouse axes.
class Input {
public:
    static constexpr int kMouseButtons = 3;

    /// Takes the window's events and runs the frame's input first; called once
    /// by the engine's registration.
    static void Install();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);  ///< went down this frame
    static bool GetMouseButtonUp(int button);    ///< was released this frame
    /// Screen pixels, origin lower left, z 0.
    static Vector3 MousePosition();
    /// "Mouse X" and "Mouse Y": the pointer's movement this frame in pixels
    /// (right and up positive); "Mouse ScrollWheel": the wheel's notches this
    /// frame (away from the player positive). Throws std::invalid_argument for
    /// any other name.
    static float GetAxis(std::string_view name);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    /// Whether any key or mouse button went down this frame.
    static bool AnyKeyDown();
    /// The text typed this frame (UTF-8).
    static const std::string& InputString();

    static int TouchCount();
    /// Touches in the order their fingers landed; throws std::out_of_range.
    static const Touch& GetTouch(int index);
    /// Off: only the first finger is seen; others are ignored until they lift.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);

    /// The on-screen keyboard; on a desktop, whether text entry is on.
    static void ShowKeyboard();
    static void HideKeyboard();
    static bool KeyboardVisible();

    /// Registers the UI's test whether the mouse (finger -1) or the given
    /// finger is over a UI element. Without one nothing is over the UI.
    static void SetPointerOverUiTest(std::function<bool(long finger)> test);
    static bool IsPointerOverUi(long finger = -1);

    /// The player or the system asked to quit; the application loop stops
    /// after the frame in which this turns true.
    static bool QuitRequested();
    /// Asks to quit as the window's close does: components hear
    /// OnApplicationQuit once, and QuitRequested turns true.
    static void RequestQuit();

    /// Back to the state of a fresh start: nothing held, queued or typed, the
    /// switches at their defaults, no quit asked for. The UI's pointer test stays.
    static void Reset();

    /// Takes one event: focus, pause and quit reach the components at once,
    /// everything else waits for the next frame. The window calls this through
    /// InputEvents::Dispatch.
    static void Receive(const InputEvent& event);
};

}  // namespace Engine
