/*
 * Feeds made-up mouse, key and touch events to the engine and checks which gestures come out, in
 * what order and with what values. Send dispatches an event, Step moves a fake clock and runs a
 * frame, and the fixture's listener appends each gesture to records. Expectations therefore follow
 * a Step, and tests clear records to look at one stage at a time.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

using Kind = InputEvent::Kind;
using G = GestureKind;

// Used both to subscribe and to unsubscribe. A kind missing from this list would never reach
// records, and the tests that compare whole sequences would not notice it.
constexpr G kAllKinds[] = {G::TouchStart, G::TouchUp,  G::DragStart, G::Drag,    G::TwoFingerTouchStart,
                           G::Twist,      G::TwistEnd, G::Pinch,     G::PinchIn, G::PinchOut,
                           G::PinchEnd};

// Holds the fake clock and the recording listener. Both capture this, so TearDown must take them
// back before the fixture is destroyed.
class GesturesTest : public testing::Test {
protected:
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        for (G kind : kAllKinds) {
            Gestures::AddListener(kind, m_listener);
        }
    }
    void TearDown() override {
        for (G kind : kAllKinds) {
            // Removal is given the same listener object that SetUp added, which is why it is kept
            // as a member.
            Gestures::RemoveListener(kind, m_listener);
        }
        TestSupport::ResetWorld();
        Time::SetClock(nullptr);
    }
    void Step() {
        // The clock moves before the frame runs, so each frame sees a thirtieth of a second gone
        // by.
        m_now += 1.0 / 30;
        Frame::Step();
    }
    static void Send(Kind kind, Vector2 position = Vector2(0.0f), long finger = 0, Key key = Key::Unknown) {
        InputEvent event;
        event.kind = kind;
        event.position = position;
        event.finger = finger;
        event.key = key;
        InputEvents::Dispatch(event);
    }
    std::vector<G> Kinds() const {
        std::vector<G> kinds;
        for (const GestureRecord& r : records) {
            kinds.push_back(r.kind);
        }
        return kinds;
    }
    // Searches from the newest record back. The reference points into records and is invalid once
    // that vector grows or is cleared, so use it before the next Step. A missing kind throws,
    // which fails the test with a message.
    const GestureRecord& Last(G kind) const {
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            if (it->kind == kind) {
                return *it;
            }
        }
        throw std::logic_error("no such gesture");
    }

    std::vector<GestureRecord> records;
    Gestures::Listener m_listener{[this](const GestureRecord& r) { records.push_back(r); }};
    double m_now = 10;
};

TEST_F(GesturesTest, MouseDragsAsOneFinger) {
    Send(Kind::MouseMove, {100, 100});
    Send(Kind::MouseDown, {100, 100});
    Step();
    EXPECT_EQ(Gestures::TouchCount(), 1);
    // The move is about 7.2 pixels, the root of 6 * 6 + 4 * 4, and gives no gesture. The next one,
    // 12 pixels from the press, starts the drag.
    Send(Kind::MouseMove, {106, 104});  // within the drag threshold
    Step();
    EXPECT_EQ(Kinds(), (std::vector<G>{G::TouchStart}));
    Send(Kind::MouseMove, {112, 100});
    Step();
    Send(Kind::MouseMove, {130, 100});
    Step();
    Send(Kind::MouseUp, {130, 100});
    Step();
    // The frame that crosses the threshold reports DragStart and a first Drag together, so the
    // second Drag, at index 3, is the move to (130, 100).
    EXPECT_EQ(Kinds(), (std::vector<G>{G::TouchStart, G::DragStart, G::Drag, G::Drag, G::TouchUp}));
    EXPECT_EQ(records[0].position, Vector2(100, 100));
    EXPECT_EQ(records[3].position, Vector2(130, 100));
    EXPECT_EQ(records[4].position, Vector2(130, 100));
    EXPECT_EQ(Gestures::TouchCount(), 0);
}

TEST_F(GesturesTest, CtrlMakesTheMouseTwoFingersMirroredAboutWhereItWasPressed) {
    Send(Kind::MouseMove, {400, 600});
    // The pointer's place when Ctrl goes down, (400, 600), becomes the fixed centre. The second
    // finger is the mouse mirrored through it: 2 * 400 - 500 = 300.
    Send(Kind::KeyDown, {}, 0, Key::LeftCtrl);
    Step();
    Send(Kind::MouseDown, {500, 600});  // the mirrored finger lands at (300, 600)
    Step();
    EXPECT_EQ(Gestures::TouchCount(), 2);
    EXPECT_EQ(Kinds(), (std::vector<G>{G::TouchStart, G::TwoFingerTouchStart}));
    EXPECT_EQ(records[0].position, Vector2(500, 600));
    // Two-finger gestures report the midpoint of the fingers, not either finger.
    EXPECT_EQ(records[1].position, Vector2(400, 600));

    records.clear();
    Send(Kind::MouseMove, {520, 600});  // apart by 40 pixels
    Step();
    EXPECT_EQ(Kinds(), (std::vector<G>{G::Pinch, G::PinchOut}));
    // The fingers go from 200 to 240 pixels apart, since the mirrored one moves as far the other
    // way. PinchIn below also gives a positive amount, so the kind tells the direction and not the
    // sign.
    EXPECT_FLOAT_EQ(Last(G::PinchOut).pinchDelta, 40 / Gestures::kPinchUnitPixels);
    EXPECT_EQ(Last(G::PinchOut).position, Vector2(400, 600));
    Send(Kind::MouseMove, {510, 600});  // together by 20
    Step();
    EXPECT_FLOAT_EQ(Last(G::PinchIn).pinchDelta, 20 / Gestures::kPinchUnitPixels);

    records.clear();
    Send(Kind::MouseMove, {400, 710});  // a quarter turn anticlockwise about (400, 600)
    Step();
    // Both fingers stay 110 pixels from the centre, so their distance does not change and no pinch
    // is reported with the twist. An anticlockwise turn gives a negative angle.
    EXPECT_EQ(Kinds(), (std::vector<G>{G::Twist}));
    EXPECT_NEAR(Last(G::Twist).twistAngle, -90, 1e-3);
    Send(Kind::MouseMove, {510, 600});  // and back
    Step();
    EXPECT_NEAR(Last(G::Twist).twistAngle, 90, 1e-3);

    records.clear();
    Send(Kind::MouseUp, {510, 600});
    Step();
    EXPECT_EQ(Kinds(), (std::vector<G>{G::PinchEnd, G::TwistEnd, G::TouchUp}));
}

TEST_F(GesturesTest, TwoTouchesPinch) {
    Send(Kind::TouchDown, {300, 600}, 1);
    Send(Kind::TouchDown, {500, 600}, 2);
    Step();
    EXPECT_EQ(Kinds(), (std::vector<G>{G::TouchStart, G::TwoFingerTouchStart}));
    EXPECT_EQ(Gestures::TouchCount(), 2);

    records.clear();
    Send(Kind::TouchMove, {295, 600}, 1);  // 10 pixels apart in all: not yet a pinch
    Send(Kind::TouchMove, {505, 600}, 2);
    Step();
    EXPECT_TRUE(records.empty());
    Send(Kind::TouchMove, {270, 600}, 1);  // 60 in all, counted from the start
    // The fingers are now 260 apart against 200 at the start. The delta is 60 / 10 = 6, so the 10
    // pixels held back in the frame before are not lost.
    Send(Kind::TouchMove, {530, 600}, 2);
    Step();
    EXPECT_EQ(Kinds(), (std::vector<G>{G::Pinch, G::PinchOut}));
    EXPECT_FLOAT_EQ(Last(G::PinchOut).pinchDelta, 6);
    Send(Kind::TouchMove, {320, 600}, 1);
    Send(Kind::TouchMove, {480, 600}, 2);
    Step();
    // From 260 to 160 apart is 100 pixels, this time counted from the last reported pinch.
    EXPECT_FLOAT_EQ(Last(G::PinchIn).pinchDelta, 10);
    EXPECT_EQ(Last(G::PinchIn).position, Vector2(400, 600));

    records.clear();
    Send(Kind::TouchUp, {480, 600}, 2);
    Step();
    EXPECT_EQ(Kinds(), (std::vector<G>{G::PinchEnd}));  // the midpoint did not move: no drag
    EXPECT_EQ(Gestures::TouchCount(), 1);
    Send(Kind::TouchUp, {320, 600}, 1);
    Step();
    // TouchUp waits for the last finger. PinchEnd is still first because records was not cleared
    // after the first finger lifted.
    EXPECT_EQ(Kinds(), (std::vector<G>{G::PinchEnd, G::TouchUp}));
}

// Has no behaviour of its own. It serves as an owner whose destruction should silence a listener.
class Holder : public Component {};

TEST_F(GesturesTest, RecordsConvertToWorldPointsAndDeadListenersGo) {
    Node* node = Node::Create("holder");
    auto* holder = node->AddComponent<Holder>();
    int heard = 0;
    // The listener is tied to holder and captures a local by reference, so it must not be called
    // after this test returns.
    Gestures::AddListener(G::TouchStart,
                          Gestures::Listener(holder, "count", [&](const GestureRecord&) { ++heard; }));
    Send(Kind::MouseDown, {200, 300});
    Step();
    Send(Kind::MouseUp, {200, 300});
    Step();
    EXPECT_EQ(heard, 1);
    // A copy, because later presses add to records and could move its elements.
    const GestureRecord start = records[0];
    // Converting needs a function set by SetScreenToWorld. Until one is set the call throws rather
    // than return a made-up point.
    EXPECT_THROW(start.TouchToWorldPoint(Vector3(0, 0, 5)), std::logic_error);
    // Divides pixels by 100 and keeps the reference's depth, so (200, 300) with depth 5 becomes
    // (2, 3, 5).
    Gestures::SetScreenToWorld([](Vector2 screen, Vector3 reference) {
        return Vector3(screen.x / 100, screen.y / 100, reference.z);
    });
    EXPECT_EQ(start.TouchToWorldPoint(Vector3(1, 1, 5)), Vector3(2, 3, 5));

    Destroy(node);
    Step();
    // The fixture's own listener still hears this press. Only the count tied to the destroyed node
    // stays at 1.
    Send(Kind::MouseDown, {200, 300});
    Step();
    EXPECT_EQ(heard, 1);
}

}  // namespace
