/*
 * Drives FingersCtrl with synthetic touch and mouse events and checks two results side by side:
 * how the picked card moves, grows or turns, and which gesture events are published. Input is
 * dispatched first and a frame stepped after it, so the moves of two fingers sent before one step
 * count as a joint gesture. The words drag, zoom and rot in a card's name decide which gestures
 * may change it. Several moves alter only the gap or only the angle between the fingers, which
 * keeps the expected event lists exact.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBuses.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"
#include "ui/input/FingersCtrl.h"

using namespace Engine;

namespace {

using Kind = InputEvent::Kind;

constexpr float kFrame = 1.0f / 30;
constexpr const char* kEvents[] = {FingersCtrl::kDragEvent, FingersCtrl::kPinchEvent,
                                   FingersCtrl::kTwistEvent};

/// A camera at the origin looking along +z at cards in the plane z = 5, with a
/// FingersCtrl, and every gesture event it publishes, in order.
class FingersCtrlTest : public testing::Test {
protected:
    // The clock is installed before anything is stepped, and the closing step gives the new
    // components a frame before a test sends its first event.
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        Screen::SetSize({750, 1334});
        Node::Create("Main Camera")->AddComponent<Camera>();
        fingers = Node::Create("Fingers")->AddComponent<FingersCtrl>();
        fingers->layers = {"Default"};
        for (const char* event : kEvents) {
            Oru::CrossCtxEvtManager::AddEvtListener(event, m_listener(event));
        }
        Step();
    }
    // The listeners and the clock hold this fixture's address, so both must be let go here, before
    // the fixture itself is destroyed.
    void TearDown() override {
        for (const char* event : kEvents) {
            Oru::CrossCtxEvtManager::RemoveEvtListener(event, m_listener(event));
        }
        TestSupport::ResetWorld();
        Input::Reset();  // no finger left down for the next test
        Screen::SetSize(Screen::kDesignSize);
        Time::SetClock(nullptr);
    }
    // Time moves on before the frame runs, so the frame sees kFrame pass, the factor that the
    // pinch arithmetic relies on.
    void Step() {
        m_now += kFrame;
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
    /// A square card of `size` world units at depth z, its texture opaque
    /// unless `alpha` says otherwise; it covers the whole screen's width.
    static Node* Card(const std::string& name, float z = 5, float size = 4, float alpha = 1) {
        auto mesh = std::make_shared<Mesh>();
        float h = size / 2;
        mesh->SetPositions({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
        mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        auto texture = std::make_shared<Texture>(2, 2);
        for (int x = 0; x < 2; ++x) {
            for (int y = 0; y < 2; ++y) {
                texture->SetPixel(x, y, Color(1, 1, 1, alpha));
            }
        }
        auto material = std::make_shared<Material>();
        material->SetMainTexture(texture);
        Node* node = Node::Create(name);
        node->SetPosition({0, 0, z});
        // The collider is what the picking ray hits, while the renderer's texture supplies the
        // alpha that decides whether the ray goes on to the next card.
        node->AddComponent<MeshCollider>()->sharedMesh = mesh;
        node->AddComponent<MeshRenderer>()->sharedMaterials = {material};
        return node;
    }
    float ZTurn(const Node* node) const { return node->LocalEulerAngles().z; }

    FingersCtrl* fingers = nullptr;
    std::vector<std::pair<std::string, GestureKind>> published;

private:
    // Builds a new listener on each call, but with the same name for the same event, so that
    // TearDown can hand over a matching one without keeping those added in SetUp. It records only
    // the event name and the kind of gesture.
    Oru::ObjEvtListener m_listener(const char* event) {
        return Oru::ObjEvtListener(nullptr, std::string("test ") + event, [this, event](const Value& value) {
            published.emplace_back(event, value.AsRecord<GestureRecord>()->kind);
        });
    }
    double m_now = 30;
};

using Published = std::vector<std::pair<std::string, GestureKind>>;

TEST_F(FingersCtrlTest, TwoTouchesPinchAndTwistTheCardUnderTheFirstFinger) {
    Node* card = Card("card_zoom_rot");
    Send(Kind::TouchDown, {300, 600}, 1);
    Send(Kind::TouchDown, {500, 600}, 2);
    Step();
    ASSERT_EQ(fingers->m_target.Get(), card);

    Send(Kind::TouchMove, {270, 600}, 1);  // 60 pixels further apart
    Send(Kind::TouchMove, {530, 600}, 2);
    Step();
    float grown = card->LocalScale().x;
    // The gap grows from 200 to 260 pixels, and the 60 extra pixels are scaled by the frame time.
    // The line between the fingers stays level, so no twist is published.
    EXPECT_NEAR(grown, 1 + kFrame * 60 / Gestures::kPinchUnitPixels, 1e-4);
    EXPECT_EQ(card->LocalScale(), Vector3(grown));
    EXPECT_EQ(published, (Published{{"FingersPinch", GestureKind::PinchOut}}));

    published.clear();
    // The fingers stay 730 - 470 = 260 pixels apart, as after the pinch, so only the angle changes
    // and no pinch event appears.
    Send(Kind::TouchMove, {400, 470}, 1);  // a quarter turn about the midpoint (400, 600)
    Send(Kind::TouchMove, {400, 730}, 2);
    Step();
    EXPECT_EQ(published, (Published{{"FingersTwist", GestureKind::Twist}}));
    EXPECT_NEAR(ZTurn(card), 90, 1e-2) << "the card turns against the fingers' clockwise degrees";

    published.clear();
    Send(Kind::TouchUp, {400, 470}, 1);
    Send(Kind::TouchUp, {400, 730}, 2);
    Step();
    EXPECT_EQ(published,
              (Published{{"FingersPinch", GestureKind::PinchEnd}, {"FingersTwist", GestureKind::TwistEnd}}));
    Step();
    EXPECT_FALSE(fingers->m_target) << "dropped once no finger is down";
}

TEST_F(FingersCtrlTest, CtrlAndTheMousePinchAndTwistAsTwoFingers) {
    Node* card = Card("card_zoom_rot");
    // The mouse rests at (400, 600) when Ctrl goes down, and that point becomes the centre: a
    // press at (500, 600) puts the other finger equally far on the opposite side.
    Send(Kind::MouseMove, {400, 600});
    Send(Kind::KeyDown, {}, 0, Key::LeftCtrl);
    Step();
    Send(Kind::MouseDown, {500, 600});  // the mirrored finger is at (300, 600)
    Step();
    ASSERT_EQ(fingers->m_target.Get(), card);

    Send(Kind::MouseMove, {520, 600});
    Step();
    EXPECT_GT(card->LocalScale().x, 1);
    Send(Kind::MouseMove, {400, 720});  // a quarter turn anticlockwise, as far from the centre
    Step();
    EXPECT_NEAR(ZTurn(card), 90, 1e-2);
    EXPECT_EQ(published,
              (Published{{"FingersPinch", GestureKind::PinchOut}, {"FingersTwist", GestureKind::Twist}}));
    Send(Kind::MouseUp, {400, 720});
    Step();
    Step();
    EXPECT_FALSE(fingers->m_target);
}

TEST_F(FingersCtrlTest, PinchesStopAtTheLimitsAndPinchingInRunsAtZoomSpeed) {
    Node* card = Card("card_zoom");
    fingers->zoomSpeed = 2;
    fingers->maxZoomScale = 1.5f;
    Send(Kind::TouchDown, {300, 600}, 1);
    Send(Kind::TouchDown, {500, 600}, 2);
    Step();
    Send(Kind::TouchMove, {270, 600}, 1);
    Send(Kind::TouchMove, {530, 600}, 2);
    Step();
    float out = card->LocalScale().x - 1;
    Send(Kind::TouchMove, {300, 600}, 1);  // back together by as much
    Send(Kind::TouchMove, {500, 600}, 2);
    Step();
    // The gap shrinks by the same 60 pixels it grew by, yet the scale loses twice what it gained,
    // because zoomSpeed is 2 and applies to pinching in. The card ends below its starting scale of
    // 1.
    EXPECT_NEAR(1 + out - card->LocalScale().x, 2 * out, 1e-4);
    Send(Kind::TouchMove, {0, 600}, 1);  // far apart, then close together
    Send(Kind::TouchMove, {750, 600}, 2);
    Step();
    EXPECT_FLOAT_EQ(card->LocalScale().x, fingers->maxZoomScale);
    Send(Kind::TouchMove, {390, 600}, 1);
    Send(Kind::TouchMove, {410, 600}, 2);
    Step();
    EXPECT_FLOAT_EQ(card->LocalScale().x, fingers->miniZoomScale);
    EXPECT_EQ(ZTurn(card), 0) << "no \"rot\" in its name";
}

TEST_F(FingersCtrlTest, OneFingerDragsThroughTransparencyAndTwoFingersDoNot) {
    Card("glass_drag", 4, 6, 0);  // in front, but clear: the ray passes through
    Node* card = Card("card_drag");
    // Lies behind the tagged card, so it is picked only once that card is inactive.
    Node* plain = Card("plain", 6, 8);
    Send(Kind::TouchDown, {375, 667}, 1);
    Step();
    ASSERT_EQ(fingers->m_target.Get(), card);
    Send(Kind::TouchMove, {475, 667}, 1);
    Step();
    Send(Kind::TouchMove, {575, 767}, 1);
    Step();
    Vector3 moved = card->Position();
    EXPECT_GT(moved.x, 0.5f);
    EXPECT_GT(moved.y, 0.3f);
    EXPECT_EQ(moved.z, 5) << "the kept axis comes from the card";
    EXPECT_FALSE(published.empty());
    EXPECT_EQ(published.back(), (std::pair<std::string, GestureKind>("FingersDrag", GestureKind::Drag)));

    Send(Kind::TouchDown, {200, 400}, 2);
    Step();
    // Both fingers shift 25 pixels to the right, so neither their distance nor their angle changes
    // and this is no pinch or twist either.
    Send(Kind::TouchMove, {600, 767}, 1);
    Send(Kind::TouchMove, {225, 400}, 2);
    Step();
    EXPECT_EQ(card->Position(), moved) << "a drag with two fingers down moves nothing";
    Send(Kind::TouchUp, {600, 767}, 1);
    Send(Kind::TouchUp, {225, 400}, 2);
    Step();
    Step();

    published.clear();
    card->SetActive(false);
    Send(Kind::TouchDown, {375, 667}, 3);
    Step();
    EXPECT_EQ(fingers->m_target.Get(), plain);
    Send(Kind::TouchMove, {475, 667}, 3);
    Step();
    Send(Kind::TouchMove, {575, 667}, 3);
    Step();
    EXPECT_EQ(plain->Position(), Vector3(0, 0, 6));
    EXPECT_TRUE(published.empty()) << "a card without tags is picked but left alone";
}

// A drag that takes hold away from the centre keeps the object's own kept
// coordinate, frame after frame, and the offset to the finger on the others.
TEST_F(FingersCtrlTest, ADragHeldOffCentreKeepsTheKeptCoordinate) {
    Node* card = Card("card_drag");
    fingers->axis = FingersCtrl::EAxis::kX;
    // The press lands 100 pixels right of the screen's middle at 375, so the card is held off its
    // centre and the stored offset has an x that could leak into the position.
    Send(Kind::TouchDown, {475, 667}, 1);
    Step();
    ASSERT_EQ(fingers->m_target.Get(), card);
    ASSERT_GT(fingers->m_deltaPos.x, 0.1f);
    // Ten moves of 20 pixels, all at the same x. An offset added once a frame would pile up over
    // them, and the exact comparison with 0 shows that none did.
    for (int y = 687; y <= 867; y += 20) {
        Send(Kind::TouchMove, {475, static_cast<float>(y)}, 1);
        Step();
    }
    EXPECT_EQ(card->Position().x, 0) << "the kept x drifted by the finger's offset";
    EXPECT_GT(card->Position().y, 0.5f);
    EXPECT_EQ(card->Position().z, 5);
}

TEST_F(FingersCtrlTest, DestroyedMidPinchItLeavesNoListenerBehind) {
    Node* card = Card("card_zoom_rot");
    Send(Kind::TouchDown, {300, 600}, 1);
    Send(Kind::TouchDown, {500, 600}, 2);
    Step();
    Send(Kind::TouchMove, {270, 600}, 1);
    Send(Kind::TouchMove, {530, 600}, 2);
    Step();
    ASSERT_EQ(published.size(), 1u);
    // The fingers pointer must not be used from here on; the card and the fixture's own listeners
    // live on to show any late effect.
    Destroy(&fingers->GetNode());
    Step();
    Vector3 scale = card->LocalScale();
    Send(Kind::TouchMove, {240, 600}, 1);
    Send(Kind::TouchMove, {560, 600}, 2);
    Step();
    Send(Kind::TouchUp, {240, 600}, 1);
    Send(Kind::TouchUp, {560, 600}, 2);
    Step();
    EXPECT_EQ(card->LocalScale(), scale);
    // The count stays at the one pinch from before, so not even the end of the pinch is published
    // after the destruction.
    EXPECT_EQ(published.size(), 1u);
}

}  // namespace
