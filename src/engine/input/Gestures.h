#pragma once

#include <functional>

#include "engine/base/Delegate.h"
#include "engine/math/Math.h"

namespace Engine {

/// The gesture events; the numbers are the kinds that listeners tell apart.
enum class GestureKind {
    TouchStart = 1,  ///< the first finger landed
    TouchUp = 3,     ///< the last finger lifted
    DragStart = 9,
    Drag = 10,
    TwoFingerTouchStart = 15,
    Twist = 23,
    TwistEnd = 24,
    Pinch = 25,  ///< every pinch step, before its PinchIn or PinchOut
    PinchIn = 26,
    PinchOut = 27,
    PinchEnd = 28,
};

/// Turns a screen point into the world point under it at the camera depth of
/// `reference`; whoever owns the main camera provides it.
using ScreenToWorld = std::function<Vector3(Vector2 screen, Vector3 reference)>;

/// One recognised gesture.
struct GestureRecord {
    GestureKind kind = GestureKind::TouchStart;
    /// The finger, or the midpoint of the two fingers of a two-finger gesture
    /// and of a drag with two fingers down; screen pixels.
    Vector2 position{0.0f};
    /// How far the fingers moved apart or together this step, in units of
    /// Gestures::kPinchUnitPixels; never negative (the kind tells the direction).
    float pinchDelta = 0;
    /// Degrees the fingers turned this step; clockwise on screen is positive.
    float twistAngle = 0;

    /// The world point under `position` at the main camera's depth of
    /// `reference`; throws std::logic_error while no conversion is set.
    Vector3 TouchToWorldPoint(Vector3 reference) const;
    /// The same through a given camera's conversion.
    Vector3 TouchToWorldPoint(Vector3 reference, const ScreenToWorld& camera) const;
};

/// The gesture-recognition service: follows the fingers each frame, after the
/// input, and raises drag, pinch and twist events. Main thread only.
///
/// The mouse counts as one finger while button 0 is held. With Ctrl held it
/// counts as two: the second finger is the mouse mirrored about the point where
/// Ctrl was pressed, so a desktop player can pinch (move towards or away from
/// that point) and twist (circle around it).
class Gestures {
public:
    using Listener = Delegate<void(const GestureRecord&)>;

    /// Movement of one finger (or of the fingers' midpoint) before a drag starts.
    static constexpr float kDragStartPixels = 10.0f;
    /// Change of the fingers' distance before a pinch starts.
    static constexpr float kPinchStartPixels = 10.0f;
    static constexpr float kPinchUnitPixels = 10.0f;
    /// Turn of the fingers before a twist starts.
    static constexpr float kTwistStartDegrees = 5.0f;

    /// Starts following the fingers; called once by the engine's registration.
    static void Install();

    /// Listeners run in the order added; a dead delegate is dropped.
    static void AddListener(GestureKind kind, Listener listener);
    static void RemoveListener(GestureKind kind, const Listener& listener);

    /// Fingers followed now: touches on the screen, or the mouse (one, two with Ctrl).
    static int TouchCount();

    /// The main camera's conversion, used by GestureRecord::TouchToWorldPoint.
    static void SetScreenToWorld(ScreenToWorld convert);
};

}  // namespace Engine
