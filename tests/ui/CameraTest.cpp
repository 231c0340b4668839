/*
 * Drives the camera controller with simulated touches, and checks the screen shake and the fit of
 * an orthographic camera to a design width. Two-finger gestures go through a helper that presses,
 * moves and releases, and returns the cameras reported by the controller's callback during the
 * move alone. The controller is switched on and off through static calls and its instance outlives
 * a switch, so the fixture turns it off after each test.
 */
#include <vector>

#include "core/util/RandomSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/camera/Camera.h"
#include "ui/UiPointerFixture.h"
#include "ui/camera/CameraController.h"
#include "ui/camera/CameraShake.h"
#include "ui/camera/CameraSizeHandler.h"

using namespace UiTest;
using CameraCtrl::CameraController;

namespace {

class CameraTest : public UiPointerFixture {
protected:
    // The enabled state is static and would carry over into the next test. It is cleared before
    // the base tears down, while the fixture is still whole.
    void TearDown() override {
        CameraController::SetEnable(false);
        UiPointerFixture::TearDown();
    }
    // The tests don't hand this camera to the controller, so the tag has to mark it as the main
    // one.
    Camera* MainCamera() {
        Node* node = Node::Create("Main Camera");
        node->SetTag("MainCamera");
        return node->AddComponent<Camera>();
    }
    /// Two fingers down at a and b, then moved by da and db in one frame; the
    /// cameras changed in that frame. (Resting fingers orbit by nothing.)
    std::vector<Camera*> TwoFingers(Vector2 a, Vector2 b, Vector2 da, Vector2 db) {
        Send(Kind::TouchDown, a, 1);
        Send(Kind::TouchDown, b, 2);
        // The fingers must be down for a frame before they move. Clearing the list afterwards
        // leaves out changes raised by the press itself.
        Step();
        changes.clear();
        Send(Kind::TouchMove, a + da, 1);
        Send(Kind::TouchMove, b + db, 2);
        Step();
        // Copied before the fingers lift, so the release frame can't add to the result.
        std::vector<Camera*> moved = changes;
        Send(Kind::TouchUp, a + da, 1);
        Send(Kind::TouchUp, b + db, 2);
        Step();
        return moved;
    }

    std::vector<Camera*> changes;
};

TEST_F(CameraTest, TwoFingersZoomApartOrOrbitTogetherAndNothingCrosswise) {
    Camera* camera = MainCamera();
    Node::Create("ball", nullptr)->AddComponent<BoxCollider>()->GetNode().SetPosition({0, 0, 10});
    // Fixes the pixel density the zoom is divided by, so the expected angle doesn't depend on the
    // machine.
    Screen::SetDpi(100);
    CameraController::SetEnable(true);
    Step();
    CameraController* control = CameraController::inst();
    ASSERT_TRUE(control);
    control->OnCameraChanged = [&](Camera* changed) { changes.push_back(changed); };

    EXPECT_TRUE(TwoFingers({300, 600}, {450, 600}, {0, 20}, {20, 0}).empty()) << "at right angles";
    EXPECT_EQ(camera->fieldOfView, 60);
    EXPECT_EQ(camera->GetNode().Position(), Vector3(0.0f));

    auto zoomed = TwoFingers({300, 600}, {450, 600}, {-30, 0}, {40, 0});  // apart: zoom in
    // The fingers go from 150 to 220 pixels apart. Those 70 pixels over 100 dpi give 0.7, times
    // scaleRate, taken off the starting 60 degrees.
    EXPECT_NEAR(camera->fieldOfView, 60 - 70 * CameraController::scaleRate / 100, 1e-4);
    EXPECT_EQ(CameraController::fieldOfView_cam, camera->fieldOfView);
    EXPECT_EQ(zoomed, (std::vector<Camera*>{camera}));

    camera->orthographic = true;
    EXPECT_TRUE(TwoFingers({300, 600}, {450, 600}, {-30, 0}, {40, 0}).empty())
        << "an orthographic zoom raises nothing";
    // The same 70 pixels take 7 off the starting size of 5, which gives -2.
    EXPECT_NEAR(camera->orthographicSize, 5 - 7, 1e-4) << "no limit";
    camera->orthographic = false;

    // The same way: an orbit about the box straight ahead.
    EXPECT_EQ(TwoFingers({300, 600}, {450, 600}, {30, 0}, {30, 0}), (std::vector<Camera*>{camera}));
    Vector3 at = camera->GetNode().Position();
    EXPECT_NEAR(glm::length(at - Vector3(0, 0, 10)), 10, 1e-3);
    EXPECT_LT(at.x, 0) << "turned about the up axis";
}

TEST_F(CameraTest, SwitchingKeepsOneInstanceAndSavesMultiTouchAnew) {
    Input::SetMultiTouchEnabled(false);
    CameraController::SetEnable(true);
    EXPECT_TRUE(Input::MultiTouchEnabled());
    CameraController* first = CameraController::inst();
    CameraController::SetEnable(false);
    EXPECT_FALSE(Input::MultiTouchEnabled());
    Input::SetMultiTouchEnabled(true);
    CameraController::SetEnable(true);
    CameraController::SetEnable(false);
    EXPECT_TRUE(Input::MultiTouchEnabled()) << "saved again when switched on";
    CameraController::SetEnable(true);
    EXPECT_EQ(CameraController::inst(), first);
    // A second controller removes its whole node, not only itself, so it shouldn't be put on a
    // node that holds anything else.
    Node::Create("other")->AddComponent<CameraController>();
    Step();
    EXPECT_EQ(CameraController::inst(), first);
    EXPECT_FALSE(FindNode("other"));
}

TEST_F(CameraTest, AShakeJittersTheCornerThenRestoresIt) {
    Camera* camera = MainCamera();
    Oru::RandomSource::Seed(7);
    CameraShake* shake = CameraShake::Instance();
    Step();
    shake->Shake(camera, 3, 0.2f);
    std::vector<float> corners;
    for (int frame = 0; frame < 12; ++frame) {
        // The clock is moved by hand because this test needs frames shorter than the jitter
        // interval.
        m_now += 1.0 / 120;  // faster than the jitter
        Frame::Step();
        EXPECT_GE(camera->rect.x, -CameraShake::SHAKE_DELTA);
        EXPECT_LE(camera->rect.x, 2 * CameraShake::SHAKE_DELTA);
        EXPECT_EQ(camera->rect.x, camera->rect.y);
        EXPECT_FLOAT_EQ(camera->rect.x + camera->rect.z, 1) << "the right edge stays";
        if (corners.empty() || corners.back() != camera->rect.x) {
            corners.push_back(camera->rect.x);
        }
    }
    EXPECT_GT(corners.size(), 2u);
    // Twelve frames of 1/120 s make 0.1 s, room for six changes at 1/60 s, plus the first value
    // recorded.
    EXPECT_LE(corners.size(), 7u) << "at most every 1/60 s";
    for (int frame = 0; frame < 30; ++frame) {
        Step();
    }
    EXPECT_EQ(camera->rect, Vector4(0, 0, 1, 1));
    EXPECT_FALSE(shake->isShake);
}

TEST_F(CameraTest, SizeFitsTheDesignWidthAndKeepsTheBottom) {
    Screen::SetSize({1080, 2340});
    Camera* camera = MainCamera();
    camera->orthographic = true;
    auto* handler = camera->GetNode().AddComponent<CameraSizeHandler>();
    handler->cam = camera;
    handler->width = 7.5f;
    handler->height = 13.34f;
    Step();
    // A width of 7.5 on a 1080 by 2340 screen needs a height of 7.5 * 2340 / 1080 = 16.25, and the
    // orthographic size is half of that. The design's half height is 6.67, so the camera rises by
    // 1.455 to keep the bottom edge.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8.125f);
    EXPECT_NEAR(camera->GetNode().Position().y, 8.125f - 6.67f, 1e-4) << "the bottom edge stays at -6.67";
}

}  // namespace
