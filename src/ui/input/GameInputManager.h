#pragma once

#include "engine/math/Math.h"

namespace Oru {

/// The one place where game code asks about the pointer. Mouse button 0 stands
/// for the finger on a desktop, touch 0 on a phone; the press, move and release
/// queries test the mouse first and the touches only when the mouse says no.
/// Nothing is kept: every answer is read afresh from the current frame's input.
/// Main thread only.
class GameInputManager {
public:
    static bool IsTouchBegin();
    /// The mouse held (moving or not), or touch 0 in phase Moved.
    static bool IsTouchMoveing();
    /// The mouse released, or touch 0 in phase Ended (not Canceled).
    static bool IsTouchEnd();
    /// The mouse released, or a single touch in phase Ended.
    static bool IsClickTouch();
    /// The mouse held, or a single touch in phase Moved.
    static bool IsSingleDrag();
    /// Two or more touches with touch 0 or touch 1 moving; no mouse form.
    static bool IsDoubleDrag();
    /// Whether the pointer (on a phone, the finger of touch 0) is over the UI;
    /// false without a current event system.
    static bool IsTouchedUI();
    /// Screen pixels; on a phone touch 0, or zero without a touch.
    static Engine::Vector3 TouchPostion();
    /// Where the pointer points, through the main camera, on the level plane
    /// at world height `height`; the origin at that height without a main
    /// camera or when the view runs along the plane.
    static Engine::Vector3 TouchOnHeight(float height);
    static float GetAxisX();
    static float GetAxisY();
    static float GetMouseScrollWheel();
    /// The mouse axes moved this frame.
    static bool IsTouchMoved();
};

}  // namespace Oru
