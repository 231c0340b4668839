/*
 * Checks how a stream of input events becomes the state that game code polls once a frame. Events
 * are dispatched at any time, and each Step moves a fake clock and runs one frame, after which the
 * Input queries show that frame's state. Events that would hide one another wait for a later
 * frame, so several tests count Steps exactly. Application events are the exception and reach
 * components without a frame.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

using Kind = InputEvent::Kind;

class InputTest : public testing::Test {
protected:
    void SetUp() override {
        // The clock captures this, so TearDown must replace it before the fixture goes away.
        Time::SetClock([this] { return m_now; });
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    // The default is one frame at 30 a second. Tests of tap timing pass a longer time to let a
    // pause go by within a single frame.
    void Step(double seconds = 1.0 / 30) {
        m_now += seconds;
        Frame::Step();
    }
    static void Send(Kind kind, Vector2 position = Vector2(0.0f), long finger = 0) {
        InputEvent event;
        event.kind = kind;
        event.position = position;
        event.finger = finger;
        InputEvents::Dispatch(event);
    }
    static void SendKey(Kind kind, Key key, bool repeat = false) {
        InputEvent event;
        event.kind = kind;
        event.key = key;
        event.repeat = repeat;
        InputEvents::Dispatch(event);
    }
    double m_now = 50;
};

TEST_F(InputTest, FirstTouchActsAsMouseButtonZero) {
    Send(Kind::TouchDown, {100, 200}, 7);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    // GetTouch takes a position in the list of current touches, not a finger id. Finger 7 is at
    // index 0 because it is the first one down.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(100, 200, 0));

    Send(Kind::TouchMove, {110, 190}, 7);
    Send(Kind::TouchDown, {400, 400}, 8);  // a second finger neither presses nor moves the mouse
    Send(Kind::TouchMove, {400, 420}, 8);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from (100, 200) to (110, 190). As it drives the mouse, the two mouse axes
    // below report the same movement.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(110, 190, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 10);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), -10);

    Step();  // the second finger's move waited for its landing to show
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // Axes hold the movement of one frame. Finger 8 moved by 20 in this frame, but it does not
    // drive the mouse, so the axis reads 0.
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0);

    Send(Kind::TouchUp, {110, 190}, 7);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Send(Kind::TouchMove, {300, 300}, 8);  // the finger left behind does not take the mouse over
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(110, 190, 0));
    // The ended touch stays in the list for the one frame that reports it and is then removed, so
    // finger 8 moves from index 1 to index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);
}

TEST_F(InputTest, TouchesNeedNotMoveTheMouse) {
    // With the simulation off, touches are still listed, but the button and the pointer position
    // stay untouched.
    Input::SetSimulateMouseWithTouches(false);
    Send(Kind::TouchDown, {100, 200}, 1);
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(0, 0, 0));
}

// Follows one button and one key through press, hold and release. The Down and Up queries are true
// for a single frame each, while GetMouseButton and GetKey stay true from the press until the
// release.
TEST_F(InputTest, DownAndUpHoldForTheirFrameOnly) {
    Send(Kind::MouseDown, {5, 5});
    SendKey(Kind::KeyDown, Key::A);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::AnyKeyDown());
    SendKey(Kind::KeyDown, Key::A, true);  // a repeat is no new press
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::A));
    EXPECT_TRUE(Input::GetKey(Key::A));
    EXPECT_FALSE(Input::AnyKeyDown());
    Send(Kind::MouseUp, {5, 5});
    SendKey(Kind::KeyUp, Key::A);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(Key::A));
    EXPECT_FALSE(Input::GetMouseButton(0));
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyUp(Key::A));
}

// Events are taken in order until one would change something that already changed in this frame,
// and everything behind it waits too. Frame 1 takes the mouse press, frame 2 the mouse release and
// the key press, frame 3 the key release and the touch, frame 4 the touch's end. Frame 5 has
// nothing left, and the touch is gone.
TEST_F(InputTest, QuickPressAndReleaseSpreadOverTwoFrames) {
    // Both arrive between two frames; the press must still be seen.
    Send(Kind::MouseDown, {5, 5});
    Send(Kind::MouseUp, {5, 5});
    SendKey(Kind::KeyDown, Key::Space);
    SendKey(Kind::KeyUp, Key::Space);
    Send(Kind::TouchDown, {9, 9}, 3);
    Send(Kind::TouchUp, {9, 9}, 3);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Space has no conflict of its own here. Letting it overtake the mouse release would change
    // the order in which the user acted.
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));  // waits behind the mouse release, in order
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, AxesSumTheFramesMovementAndWheel) {
    // Sets the starting position in a frame of its own, so that the movement measured next is
    // counted from (100, 100).
    Send(Kind::MouseMove, {100, 100});
    Step();
    InputEvent wheel;
    wheel.kind = Kind::MouseWheel;
    wheel.delta = {0, 1};
    InputEvents::Dispatch(wheel);
    InputEvents::Dispatch(wheel);
    Send(Kind::MouseMove, {103, 96});
    // Moves within a frame are merged, unlike presses. Only the total counts: 108 - 100 = 8 and 90
    // - 100 = -10. The two wheel notches add up to 2 in the same way.
    Send(Kind::MouseMove, {108, 90});
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 8);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), -10);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 2);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    // An unknown axis name or a touch index past the end throws, so a typing error does not pass
    // for an axis at rest.
    EXPECT_THROW(Input::GetAxis("Horizontal"), std::invalid_argument);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, TouchPhasesTapsAndSingleTouchMode) {
    Send(Kind::TouchDown, {10, 10}, 1);
    Step();
    Step();
    // The first Step showed the landing. A frame without events for the finger then turns Began
    // into Stationary.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Send(Kind::TouchUp, {10, 10}, 1);
    Step();
    // Together with the next Step, about 0.23 seconds pass between the release and the new press,
    // which lands about 10 pixels away. Both are near enough for the tap count to go on to 2, even
    // with another finger id.
    Step(0.2);
    Send(Kind::TouchDown, {20, 12}, 2);  // soon after and close by: a double tap
    Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    Send(Kind::TouchCancel, {20, 12}, 2);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // Cancelling the touch also releases the mouse button it was holding, or the button would stay
    // down for good.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step(1.0);
    Send(Kind::TouchDown, {20, 12}, 3);  // a cancelled touch is no tap, and a second later it is too late
    Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);

    // Switched off while finger 3 is down: that finger goes on being tracked, and the one landing
    // now is ignored.
    Input::SetMultiTouchEnabled(false);
    Send(Kind::TouchDown, {200, 200}, 4);
    Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    Send(Kind::TouchUp, {20, 12}, 3);
    Send(Kind::TouchMove, {210, 200}, 4);  // the ignored finger stays ignored until it lifts
    Step();
    // The first Step still lists finger 3 as ended, and this one removes it. A count of 0 then
    // shows that finger 4 was not taken in, although it is still on the screen.
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    Send(Kind::TouchUp, {210, 200}, 4);
    // Finger 4 lifts before finger 5 lands, so the new finger is the only one down and is
    // accepted.
    Send(Kind::TouchDown, {50, 50}, 5);
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
}

TEST_F(InputTest, TextKeyboardAndPointerOverUi) {
    InputEvent text;
    text.kind = Kind::Text;
    // The last two bytes form one character in UTF-8. Text events of one frame are joined in
    // order, and the bytes must come through whole.
    text.text = "h\xC3\xA9";
    InputEvents::Dispatch(text);
    text.text = "!";
    InputEvents::Dispatch(text);
    Step();
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9!");
    Step();
    EXPECT_EQ(Input::InputString(), "");

    EXPECT_FALSE(Input::KeyboardVisible());
    // The keyboard's state changes with the call itself. No frame has to run before it can be
    // read.
    Input::ShowKeyboard();
    EXPECT_TRUE(Input::KeyboardVisible());
    Input::HideKeyboard();
    EXPECT_FALSE(Input::KeyboardVisible());

    EXPECT_FALSE(Input::IsPointerOverUi());  // no UI: nothing is over it
    // The test function gets the finger id that was asked about. The call without an argument asks
    // for a different pointer, so it does not match 4.
    Input::SetPointerOverUiTest([](long finger) { return finger == 4; });
    EXPECT_TRUE(Input::IsPointerOverUi(4));
    EXPECT_FALSE(Input::IsPointerOverUi());
}

// Writes down each application callback as a word, so that one comparison checks which callbacks
// came, in what order and with which flag.
class AppProbe : public Component {
public:
    std::vector<std::string> heard;
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};

TEST_F(InputTest, ApplicationEventsReachComponentsAtOnce) {
    auto* probe = Node::Create("app")->AddComponent<AppProbe>();
    // There is no Step in this test. The callbacks must run inside the dispatch, since an
    // application being paused may get no further frame.
    for (Kind kind : {Kind::FocusLost, Kind::Paused, Kind::Resumed, Kind::FocusGained}) {
        Send(kind);
    }
    EXPECT_FALSE(Input::QuitRequested());
    Send(Kind::QuitRequested);
    Send(Kind::QuitRequested);
    // Two events and a direct request ask to quit, but the component must hear it once, so that
    // saving or cleaning up does not run again.
    Input::RequestQuit();
    EXPECT_TRUE(Input::QuitRequested());
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
}

}  // namespace
