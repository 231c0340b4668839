/*
 * Buffers platform events and plays them into a per-frame snapshot that the static queries read.
 * Receive queues input events and passes focus, pause and quit on at once. BeginFrame clears the
 * last frame's edges and deltas, then applies queued events in order until one has to wait. An
 * event waits when applying it would hide an earlier change of the same frame, so a press and
 * release arriving together show as down in one frame and up in the next.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include <SDL.h>

#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"

namespace Engine {
namespace {

// Taps this close in time and place count as one multi-tap.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 50.0f;
constexpr long kNoFinger = std::numeric_limits<long>::min();
// Input runs before every other hook of its phase (gestures, UI events).
constexpr int kInputHookOrder = -100;

// "held" lasts, while "down" and "up" mark a change for one frame. At most one of the two is set,
// because a second change in the same frame is put off.
struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
    bool Changed() const { return down || up; }
};

struct State {
    // Oldest first. Events may stay here over several frames when the front one keeps having to
    // wait.
    std::deque<InputEvent> queue;
    std::array<Button, Input::kMouseButtons> mouse;
    Vector2 mousePosition{0.0f};
    Vector2 mouseDelta{0.0f};
    float scroll = 0;
    std::map<Key, Button> keys;
    std::string text;
    std::vector<Touch> touches;
    std::set<long> ignoredFingers;  // landed while multi-touch was off
    long mouseFinger = kNoFinger;   // the finger acting as mouse button 0
    // Negative until a first tap has ended; TapCount tests for that.
    double lastTapTime = -1;
    Vector2 lastTapPosition{0.0f};
    int lastTapCount = 0;
    bool multiTouch = true;
    bool simulateMouse = true;
    bool keyboard = false;
    bool quit = false;
    std::function<bool(long)> overUi;
};

State& GetState() {
    static State state;
    return state;
}

bool IsLive(const Touch& touch) {
    return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
}

// The result points into the touches vector, so adding or erasing touches invalidates it.
Touch* FindTouch(State& s, long finger) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(),
                           [finger](const Touch& t) { return t.fingerId == finger; });
    return it == s.touches.end() ? nullptr : &*it;
}

bool AnyLiveTouch(const State& s) {
    return std::any_of(s.touches.begin(), s.touches.end(), IsLive);
}

void MoveMouse(State& s, Vector2 position) {
    // Moves within a frame add up: going from x 10 to 14 to 20 leaves a delta of 10.
    s.mouseDelta += position - s.mousePosition;
    s.mousePosition = position;
}

// False when the button already changed this frame: the event waits.
bool SetMouseButton(State& s, int button, bool held, Vector2 position) {
    if (button < 0 || button >= Input::kMouseButtons) {
        // Reported as handled, since an event for an unknown button would otherwise block the
        // queue for good.
        return true;
    }
    Button& b = s.mouse[button];
    // Tested before the mouse moves, so a waiting event leaves no trace and is applied whole next
    // frame.
    if (b.Changed()) {
        return false;
    }
    MoveMouse(s, position);
    if (b.held != held) {
        b.held = held;
        (held ? b.down : b.up) = true;
    }
    return true;
}

bool SetKey(State& s, Key key, bool held) {
    // Creates the entry on first use; BeginFrame removes it again once the key is no longer held.
    Button& b = s.keys[key];
    if (b.Changed()) {
        return false;
    }
    if (b.held != held) {
        b.held = held;
        (held ? b.down : b.up) = true;
    }
    return true;
}

// Measures from the last lift to this landing. After a single tap lifted at 2.0 s, landing 20
// pixels away at 2.3 s counts as 2, while landing at 2.6 s starts again at 1.
int TapCount(const State& s, Vector2 position) {
    bool quick = s.lastTapTime >= 0 && Time::UnscaledTime() - s.lastTapTime <= kMultiTapSeconds;
    bool near = glm::distance(position, s.lastTapPosition) <= kMultiTapPixels;
    return quick && near ? s.lastTapCount + 1 : 1;
}

bool LandFinger(State& s, const InputEvent& e) {
    if (Touch* existing = FindTouch(s, e.finger)) {
        return IsLive(*existing);  // a finger that lifted this frame lands again next frame
    }
    // The extra finger is remembered, so that Apply can also swallow its later moves and its lift.
    if (!s.multiTouch && AnyLiveTouch(s)) {
        s.ignoredFingers.insert(e.finger);
        return true;
    }
    bool actsAsMouse = s.simulateMouse && s.mouseFinger == kNoFinger;
    // The mouse press goes first because it may have to wait. Nothing else has changed by then, so
    // the whole landing can be retried next frame.
    if (actsAsMouse && !SetMouseButton(s, 0, true, e.position)) {
        return false;
    }
    if (actsAsMouse) {
        s.mouseFinger = e.finger;
    }
    Touch touch;
    touch.fingerId = e.finger;
    touch.position = e.position;
    touch.phase = TouchPhase::Began;
    touch.tapCount = TapCount(s, e.position);
    s.touches.push_back(touch);
    return true;
}

bool MoveFinger(State& s, const InputEvent& e) {
    Touch* touch = FindTouch(s, e.finger);
    if (!touch || !IsLive(*touch)) {
        // Moves of a finger that is unknown or already lifted are used up without effect.
        return true;
    }
    if (touch->phase == TouchPhase::Began) {
        return false;  // the landing point shows for a frame first
    }
    touch->deltaPosition += e.position - touch->position;
    touch->position = e.position;
    if (touch->deltaPosition != Vector2(0.0f)) {
        touch->phase = TouchPhase::Moved;
    }
    if (e.finger == s.mouseFinger) {
        MoveMouse(s, e.position);
    }
    return true;
}

bool LiftFinger(State& s, const InputEvent& e, TouchPhase phase) {
    Touch* touch = FindTouch(s, e.finger);
    if (!touch || !IsLive(*touch)) {
        return true;
    }
    // A quick tap thus shows Began in one frame and its end in a later one, never only the end.
    if (touch->phase == TouchPhase::Began) {
        return false;
    }
    if (e.finger == s.mouseFinger) {
        // As with landing, the button is tried before the touch is altered, so the two stay in
        // step if the lift has to wait.
        if (!SetMouseButton(s, 0, false, e.position)) {
            return false;
        }
        s.mouseFinger = kNoFinger;
    }
    touch->deltaPosition += e.position - touch->position;
    touch->position = e.position;
    touch->phase = phase;
    // A cancelled touch does not count as a tap and leaves the multi-tap series as it was.
    if (phase == TouchPhase::Ended) {
        s.lastTapTime = Time::UnscaledTime();
        s.lastTapPosition = e.position;
        s.lastTapCount = touch->tapCount;
    }
    return true;
}

// Applies one queued event; false when it must wait for the next frame.
bool Apply(State& s, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    if (s.ignoredFingers.contains(e.finger) &&
        (e.kind == Kind::TouchMove || e.kind == Kind::TouchUp || e.kind == Kind::TouchCancel)) {
        // The lift or cancel ends the ignoring, so the same id is treated normally when it lands
        // again.
        if (e.kind != Kind::TouchMove) {
            s.ignoredFingers.erase(e.finger);
        }
        return true;
    }
    switch (e.kind) {
        case Kind::MouseMove:
            MoveMouse(s, e.position);
            return true;
        case Kind::MouseDown:
            return SetMouseButton(s, e.button, true, e.position);
        case Kind::MouseUp:
            return SetMouseButton(s, e.button, false, e.position);
        case Kind::MouseWheel:
            s.scroll += e.delta.y;
            return true;
        case Kind::TouchDown:
            return LandFinger(s, e);
        case Kind::TouchMove:
            return MoveFinger(s, e);
        case Kind::TouchUp:
            return LiftFinger(s, e, TouchPhase::Ended);
        case Kind::TouchCancel:
            return LiftFinger(s, e, TouchPhase::Canceled);
        case Kind::KeyDown:
            // Auto-repeats are used up here and raise no new down edge.
            return e.repeat || SetKey(s, e.key, true);
        case Kind::KeyUp:
            return SetKey(s, e.key, false);
        case Kind::Text:
            s.text += e.text;
            return true;
        default:
            return true;  // application events never wait in the queue
    }
}

void BeginFrame() {
    State& s = GetState();
    for (Button& b : s.mouse) {
        b.down = b.up = false;
    }
    // Drops keys released in an earlier frame, whose up edge has now been visible for a frame.
    // KeyState then reports them as untouched.
    std::erase_if(s.keys, [](const auto& entry) { return !entry.second.held; });
    for (auto& [key, b] : s.keys) {
        b.down = b.up = false;
    }
    s.mouseDelta = Vector2(0.0f);
    s.scroll = 0;
    s.text.clear();
    // Finished touches were kept for the frame that reported their end. Those remaining count as
    // stationary until an event below moves them.
    std::erase_if(s.touches, [](const Touch& t) { return !IsLive(t); });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }
    // An event that must wait stays at the front and holds back all those behind it, which keeps
    // the order. The edges or phases that blocked it are cleared above on the next call.
    while (!s.queue.empty() && Apply(s, s.queue.front())) {
        s.queue.pop_front();
    }
}

const Button& MouseButton(int button) {
    static const Button none;
    if (button < 0 || button >= Input::kMouseButtons) {
        return none;
    }
    return GetState().mouse[button];
}

// Looks up with find rather than operator[], so that asking about a key adds no entry.
const Button& KeyState(Key key) {
    static const Button none;
    const auto& keys = GetState().keys;
    auto it = keys.find(key);
    return it == keys.end() ? none : it->second;
}

}  // namespace

void Input::Install() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    InputEvents::SetHandler(&Input::Receive);
    Frame::AddHook(Phase::Input, BeginFrame, kInputHookOrder);
}

void Input::Reset() {
    State& s = GetState();
    // The UI test is moved out and put back because the assignment resets everything else,
    // including queued events, the touch settings and the quit flag.
    std::function<bool(long)> overUi = std::move(s.overUi);
    s = State{};
    s.overUi = std::move(overUi);
}

void Input::Receive(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::FocusGained:
        case Kind::FocusLost:
            Frame::SendApplicationFocus(event.kind == Kind::FocusGained);
            break;
        case Kind::Paused:
        case Kind::Resumed:
            Frame::SendApplicationPause(event.kind == Kind::Paused);
            break;
        case Kind::QuitRequested:
            RequestQuit();
            break;
        default:
            // Waits for BeginFrame, so the queries do not change in the middle of a frame.
            GetState().queue.push_back(event);
    }
}

bool Input::GetMouseButton(int button) {
    return MouseButton(button).held;
}
bool Input::GetMouseButtonDown(int button) {
    return MouseButton(button).down;
}
bool Input::GetMouseButtonUp(int button) {
    return MouseButton(button).up;
}

Vector3 Input::MousePosition() {
    return Vector3(GetState().mousePosition, 0.0f);
}

// Mouse axes give the sum of this frame's movement or scrolling. Names must match exactly; any
// other name throws.
float Input::GetAxis(std::string_view name) {
    const State& s = GetState();
    if (name == "Mouse X") {
        return s.mouseDelta.x;
    }
    if (name == "Mouse Y") {
        return s.mouseDelta.y;
    }
    if (name == "Mouse ScrollWheel") {
        return s.scroll;
    }
    throw std::invalid_argument("unknown input axis \"" + std::string(name) + "\"");
}

bool Input::GetKey(Key key) {
    return KeyState(key).held;
}
bool Input::GetKeyDown(Key key) {
    return KeyState(key).down;
}
bool Input::GetKeyUp(Key key) {
    return KeyState(key).up;
}

// Mouse buttons count as keys here, and so does a finger acting as button 0.
bool Input::AnyKeyDown() {
    const State& s = GetState();
    return std::any_of(s.keys.begin(), s.keys.end(), [](const auto& entry) { return entry.second.down; }) ||
           std::any_of(s.mouse.begin(), s.mouse.end(), [](const Button& b) { return b.down; });
}

const std::string& Input::InputString() {
    return GetState().text;
}

int Input::TouchCount() {
    // Includes touches that ended or were cancelled this frame, so callers counting fingers must
    // check the phase.
    return static_cast<int>(GetState().touches.size());
}

const Touch& Input::GetTouch(int index) {
    const auto& touches = GetState().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        throw std::out_of_range("no touch " + std::to_string(index) + " of " +
                                std::to_string(touches.size()));
    }
    return touches[index];
}

bool Input::MultiTouchEnabled() {
    return GetState().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    // Affects later landings only; fingers already down are still followed.
    GetState().multiTouch = enabled;
}
bool Input::SimulateMouseWithTouches() {
    return GetState().simulateMouse;
}
void Input::SetSimulateMouseWithTouches(bool simulate) {
    // A finger already acting as the mouse keeps that role until it lifts, so its button is still
    // released.
    GetState().simulateMouse = simulate;
}

void Input::ShowKeyboard() {
    GetState().keyboard = true;
    SDL_StartTextInput();
}
void Input::HideKeyboard() {
    GetState().keyboard = false;
    SDL_StopTextInput();
}
bool Input::KeyboardVisible() {
    // Reports what was last requested through ShowKeyboard or HideKeyboard; SDL is not asked.
    return GetState().keyboard;
}

void Input::SetPointerOverUiTest(std::function<bool(long finger)> test) {
    GetState().overUi = std::move(test);
}
bool Input::IsPointerOverUi(long finger) {
    const auto& test = GetState().overUi;
    // Without a test set, no finger counts as being over the UI.
    return test && test(finger);
}

bool Input::QuitRequested() {
    return GetState().quit;
}

void Input::RequestQuit() {
    State& s = GetState();
    if (s.quit) {
        return;
    }
    // Set before the notice goes out, so a request made while it is being handled returns early
    // and the notice is not sent twice.
    s.quit = true;
    Frame::SendApplicationQuit();
}

}  // namespace Engine
