/*
 * Recognises drags, pinches and twists from finger positions and hands each one to the listeners
 * of its kind. Step reads the fingers from Input and takes one of two paths: a changed finger
 * count goes to ChangeCount, which ends gestures and sets new baselines, while an unchanged one
 * goes to Follow, which raises the movement events. The step in which a finger lands or lifts
 * therefore raises no movement. State lives in a single static Tracker, and Install has to run
 * before anything is followed.
 */
#include "engine/input/Gestures.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Fault.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/Frame.h"

namespace Engine {
namespace {

// After the input (-100), before the UI and the game's own input hooks.
constexpr int kGestureHookOrder = -50;
// Fingers closer than this give no direction to measure a twist by.
constexpr float kTwistMinimumSpan = 1.0f;

struct Tracker {
    std::map<GestureKind, std::vector<Gestures::Listener>> listeners;
    ScreenToWorld toWorld;
    int count = 0;
    // Remembered because no finger is left to give a position when TouchUp is raised.
    Vector2 lastPosition{0.0f};
    // One-finger or midpoint drag.
    Vector2 dragAnchor{0.0f};
    Vector2 lastCentre{0.0f};
    bool dragging = false;
    // Two-finger pinch and twist.
    float pinchFrom = 0;
    bool pinching = false;
    Vector2 lastSpan{0.0f};
    // Signed sum of the small turns before a twist starts, so wobbling back and forth cancels out.
    float turnedBeforeStart = 0;
    bool twisting = false;
    // The mouse as two fingers.
    bool ctrlHeld = false;
    Vector2 pivot{0.0f};
};

Tracker& GetTracker() {
    static Tracker tracker;
    return tracker;
}

// Where a listener's fault is reported: its component, when it has one.
std::string PlaceOfListener(const Gestures::Listener& listener) {
    auto* component = dynamic_cast<Component*>(listener.Target());
    return component ? component->DebugName() : "gesture listener";
}

void Raise(GestureKind kind, Vector2 position, float pinchDelta = 0, float twistAngle = 0) {
    GestureRecord record{kind, position, pinchDelta, twistAngle};
    // A copy: listeners may add or remove listeners.
    std::vector<Gestures::Listener> calling = GetTracker().listeners[kind];
    for (const Gestures::Listener& listener : calling) {
        if (listener) {
            Fault::Guard(PlaceOfListener(listener), [&] { listener(record); });
        }
    }
    // Cleans the stored list rather than the copy, after the calls, so delegates that died during
    // them go too.
    std::erase_if(GetTracker().listeners[kind], [](const Gestures::Listener& l) { return !l.IsAlive(); });
}

std::vector<Vector2> ReadFingers(Tracker& t) {
    bool ctrl = Input::GetKey(Key::LeftCtrl) || Input::GetKey(Key::RightCtrl);
    Vector2 mouse(Input::MousePosition());
    // The pivot is taken only when Ctrl goes down, whether or not the button is held, and stays
    // put until the next press.
    if (ctrl && !t.ctrlHeld) {
        t.pivot = mouse;
    }
    t.ctrlHeld = ctrl;
    std::vector<Vector2> fingers;
    // Touches take precedence because Input can also present a finger as mouse button 0, which
    // would otherwise pass for a mouse.
    if (Input::TouchCount() > 0) {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch& touch = Input::GetTouch(i);
            // Input keeps a lifted touch in its list for one more frame; counting it would delay
            // TouchUp by that frame.
            if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) {
                fingers.push_back(touch.position);
            }
        }
    } else if (Input::GetMouseButton(0)) {
        fingers.push_back(mouse);
        if (ctrl) {
            // With the pivot at (100, 100) and the mouse at (130, 100), the second finger is at
            // (70, 100). The midpoint stays on the pivot.
            fingers.push_back(2.0f * t.pivot - mouse);
        }
    }
    return fingers;
}

// Where a gesture of these fingers is: the first finger, or the first two's midpoint.
Vector2 PlaceOf(const std::vector<Vector2>& fingers) {
    // Needs at least one finger; callers deal with an empty list first.
    return fingers.size() >= 2 ? (fingers[0] + fingers[1]) * 0.5f : fingers[0];
}

// Clockwise on screen (y up) is positive.
float ClockwiseDegrees(Vector2 from, Vector2 to) {
    // From (1, 0) to (0, -1) the cross product is -1 and the dot product 0, so atan2 gives -90
    // degrees and the result is +90.
    float cross = from.x * to.y - from.y * to.x;
    return -glm::degrees(std::atan2(cross, glm::dot(from, to)));
}

// Called whenever a count change leaves two or more fingers, so a swapped finger is not taken for
// a sudden pinch or turn. The pinching and twisting flags are left alone, so a running gesture
// carries on from the new baseline.
void BeginTwoFingers(Tracker& t, const std::vector<Vector2>& fingers) {
    t.pinchFrom = glm::distance(fingers[0], fingers[1]);
    t.lastSpan = fingers[1] - fingers[0];
    t.turnedBeforeStart = 0;
}

void EndTwoFingers(Tracker& t) {
    if (t.pinching) {
        Raise(GestureKind::PinchEnd, t.lastPosition);
    }
    if (t.twisting) {
        Raise(GestureKind::TwistEnd, t.lastPosition);
    }
    t.pinching = t.twisting = false;
}

// Until the pinch starts, pinchFrom stays fixed, so slow changes add up. From 100 pixels, 106
// raises nothing; 112 passes the threshold and raises a delta of 1.2. After that each step is
// measured from the one before: 112 to 107 raises 0.5 with PinchIn.
void FollowPinch(Tracker& t, const std::vector<Vector2>& fingers, Vector2 centre) {
    float distance = glm::distance(fingers[0], fingers[1]);
    float change = distance - t.pinchFrom;
    if (!t.pinching && std::abs(change) <= Gestures::kPinchStartPixels) {
        return;
    }
    t.pinching = true;
    if (change == 0) {
        return;
    }
    t.pinchFrom = distance;
    float delta = std::abs(change) / Gestures::kPinchUnitPixels;
    Raise(GestureKind::Pinch, centre, delta);
    Raise(change < 0 ? GestureKind::PinchIn : GestureKind::PinchOut, centre, delta);
}

void FollowTwist(Tracker& t, const std::vector<Vector2>& fingers, Vector2 centre) {
    Vector2 span = fingers[1] - fingers[0];
    // The last span is kept, so the turn is measured across the gap once the fingers part again.
    if (glm::length(span) < kTwistMinimumSpan) {
        return;
    }
    // Fingers that landed almost on top of each other left no usable direction, so the first
    // usable span only sets the baseline.
    float turn = glm::length(t.lastSpan) < kTwistMinimumSpan ? 0.0f : ClockwiseDegrees(t.lastSpan, span);
    t.lastSpan = span;
    if (!t.twisting) {
        t.turnedBeforeStart += turn;
        if (std::abs(t.turnedBeforeStart) <= Gestures::kTwistStartDegrees) {
            return;
        }
        t.twisting = true;
        // The first event carries the whole turn so far: steps of 3 and 4 degrees give one Twist
        // of 7.
        turn = t.turnedBeforeStart;
    }
    if (turn != 0) {
        Raise(GestureKind::Twist, centre, 0, turn);
    }
}

// Ends of two-finger gestures come before TouchUp. Two fingers landing in the same step raise
// TouchStart and then TwoFingerTouchStart. A running drag survives a change between one and two
// fingers and stops only when none is left.
void ChangeCount(Tracker& t, const std::vector<Vector2>& fingers) {
    int now = static_cast<int>(fingers.size());
    if (t.count >= 2 && now < 2) {
        EndTwoFingers(t);
    }
    if (now == 0) {
        t.dragging = false;
        Raise(GestureKind::TouchUp, t.lastPosition);
        return;
    }
    if (t.count == 0) {
        Raise(GestureKind::TouchStart, fingers[0]);
    }
    if (now >= 2) {
        if (t.count < 2) {
            Raise(GestureKind::TwoFingerTouchStart, PlaceOf(fingers));
        }
        BeginTwoFingers(t, fingers);
    }
    // The midpoint jumps when a finger lands or lifts; a drag measures from here.
    t.dragAnchor = t.lastCentre = PlaceOf(fingers);
}

void Follow(Tracker& t, const std::vector<Vector2>& fingers) {
    Vector2 centre = PlaceOf(fingers);
    // The step that passes the threshold raises DragStart and then Drag. From there on any
    // movement of the centre counts, however small.
    if (!t.dragging && glm::distance(centre, t.dragAnchor) > Gestures::kDragStartPixels) {
        t.dragging = true;
        Raise(GestureKind::DragStart, centre);
    }
    if (t.dragging && centre != t.lastCentre) {
        Raise(GestureKind::Drag, centre);
    }
    t.lastCentre = centre;
    if (fingers.size() >= 2) {
        FollowPinch(t, fingers, centre);
        FollowTwist(t, fingers, centre);
    }
}

void Step() {
    Tracker& t = GetTracker();
    std::vector<Vector2> fingers = ReadFingers(t);
    int now = static_cast<int>(fingers.size());
    if (now != t.count) {
        ChangeCount(t, fingers);
    } else if (now > 0) {
        Follow(t, fingers);
    }
    // Stored last because ChangeCount compares against the previous count, and the end events use
    // the previous position.
    t.count = now;
    if (now > 0) {
        t.lastPosition = PlaceOf(fingers);
    }
}

}  // namespace

Vector3 GestureRecord::TouchToWorldPoint(Vector3 reference) const {
    return TouchToWorldPoint(reference, GetTracker().toWorld);
}

Vector3 GestureRecord::TouchToWorldPoint(Vector3 reference, const ScreenToWorld& camera) const {
    if (!camera) {
        throw std::logic_error("no camera converts touches to world points");
    }
    return camera(position, reference);
}

void Gestures::Install() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        Frame::AddHook(Phase::Input, Step, kGestureHookOrder);
    }
}

void Gestures::AddListener(GestureKind kind, Listener listener) {
    GetTracker().listeners[kind].push_back(std::move(listener));
}

void Gestures::RemoveListener(GestureKind kind, const Listener& listener) {
    // Erases every equal entry, so a listener added twice is gone after one call.
    std::erase(GetTracker().listeners[kind], listener);
}

int Gestures::TouchCount() {
    return GetTracker().count;
}

void Gestures::SetScreenToWorld(ScreenToWorld convert) {
    GetTracker().toWorld = std::move(convert);
}

}  // namespace Engine
