/*
 * Checks how UI rectangles, cameras and sprites adapt to screens of different shapes and to the
 * area left free by a notch or a home bar. Each test sets the screen first and then creates the
 * components, which read it when they wake or on the next frame. Where fields must be set before
 * that, the parent node is kept inactive until they are. Screen size and safe area are shared
 * state, not part of a scene, so the fixture clears the safe area after each test.
 */
#include "core/startup/GameApp.h"
#include "engine/gui/UiFixture.h"
#include "engine/gui/layout/ContentSizeFitter.h"
#include "engine/gui/layout/LayoutElement.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "ui/screen/SafeArea.h"
#include "ui/screen/ScreenFit.h"

namespace UiTest {
namespace {

class ScreenFitTest : public UiFixture {
protected:
    void TearDown() override {
        // Reset before the base class cleans up, so the next test does not inherit this one's
        // notch.
        Screen::SetSafeArea({});
        UiFixture::TearDown();
    }
};

TEST_F(ScreenFitTest, StretchKeepsTheDesignAspectAroundEachScreen) {
    struct Case {
        Vector2 screen;
        Vector2 size;
        float cameraFactor;
    };
    // The design is 750 x 1334. At 1080 x 2340 the height becomes 750 × 2340 / 1080 = 1625, and
    // the width 750 × 1625 / 1334 = 913.6, cut to 913. At 1440 x 3200 the height is 1666.67: the
    // rectangle cuts it to 1666, while the camera factor rounds to 1667. At 1536 x 2048 the screen
    // is wider than the design, so the rectangle grows but the camera factor stays 1.
    const Case cases[] = {
        {{1080, 2340}, {913, 1625}, 1625.0f / 1334},
        {{1440, 3200}, {936, 1666}, 1667.0f / 1334},
        {{1536, 2048}, {1000, 1778}, 1},
        {{1080, 1920}, {750, 1334}, 1},
        {{750, 1334}, {750, 1334}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        Screen::SetSize(c.screen);
        Node* canvas = &MakeCanvas("fit")->GetNode();
        auto* full = MakeRect(canvas, "full", {0, 0}, {1, 1});
        // No frame is stepped before the check: adding the component is enough to set the size.
        full->GetNode().AddComponent<RqUIStrench>();
        EXPECT_EQ(full->sizeDelta(), c.size);
        EXPECT_FLOAT_EQ(CamAdjust::Factor(c.screen), c.cameraFactor);
        // Removed at once, so the next screen starts without the previous canvas.
        DestroyImmediate(canvas);
    }
}

TEST_F(ScreenFitTest, CamerasWidenByTheDesignOfTheScenesGameApp) {
    Screen::SetSize({1080, 2340});
    // Makes a camera with both view sizes set before CamAdjust is added, so the adjustment starts
    // from 60 and 5.
    auto camera = [](bool orthographic) {
        auto* made = Node::Create("cam")->AddComponent<Camera>();
        made->orthographic = orthographic;
        made->orthographicSize = 5;
        made->fieldOfView = 60;
        made->GetNode().AddComponent<CamAdjust>();
        return made;
    };
    Camera* alone = camera(false);
    Step();
    EXPECT_EQ(alone->fieldOfView, 60) << "no GameApp: left alone";

    // The scene's GameApp holds the design; switched off, it only holds it.
    auto* app = Node::Create("app")->AddComponent<Oru::GameApp>();
    app->SetEnabled(false);
    Camera* wide = camera(false);
    Camera* flat = camera(true);
    Step();
    // The factor is about 1.218, which gives a field of view near 73.1 and an orthographic size
    // near 6.09. The value belonging to the other projection stays as it was.
    EXPECT_FLOAT_EQ(wide->fieldOfView, 60 * 1625.0f / 1334);
    EXPECT_FLOAT_EQ(flat->orthographicSize, 5 * 1625.0f / 1334);
    EXPECT_EQ(flat->fieldOfView, 60);

    app->SCREEN_WIDTH = 1080;  // a design as tall as the screen: nothing to widen
    app->SCREEN_HEIGHT = 2340;
    Camera* same = camera(false);
    Step();
    EXPECT_FLOAT_EQ(same->fieldOfView, 60);
    EXPECT_EQ(SizeHelper::StretchedDesignSize({1080, 2340}), Vector2(1080, 2340));
}

TEST_F(ScreenFitTest, HalvesFillTheStretchedRectangleSideBySide) {
    Screen::SetSize({1080, 2340});
    Node* canvas = &MakeCanvas()->GetNode();
    Node* holder = Node::Create("holder", canvas);
    holder->SetActive(false);  // the halves wake once their fields are set
    Node* left = &MakeRect(holder, "left", {0, 0}, {1, 1})->GetNode();
    // A scale other than 1 shows that the component sets size and position but keeps the scale.
    left->SetLocalScale(Vector3(2.0f));
    left->AddComponent<RqHalfUIStrench>()->isLeft = true;
    Node* right = &MakeRect(holder, "right", {0, 0}, {1, 1})->GetNode();
    right->AddComponent<RqHalfUIStrench>();
    holder->SetActive(true);
    // Half of the stretched width 913 is 456.5. Each half is centred a quarter of the width from
    // the middle, 913 / 4 = 228.25, to the left or to the right.
    EXPECT_EQ(left->GetComponent<RectTransform>()->sizeDelta(), Vector2(456.5f, 1625));
    EXPECT_EQ(left->LocalPosition(), Vector3(-228.25f, 0, 0));
    EXPECT_EQ(left->LocalScale(), Vector3(2.0f));
    EXPECT_EQ(right->LocalPosition(), Vector3(228.25f, 0, 0));

    // A node that is not a UI node is left alone.
    Node* plain = Node::Create("plain");
    plain->AddComponent<RqHalfUIStrench>();
    EXPECT_EQ(plain->LocalPosition(), Vector3(0.0f));
}

TEST_F(ScreenFitTest, CamerasStayClearOfTheNotchAndTheHomeBar) {
    Screen::SetSize({1080, 2340});
    Screen::SetSafeArea({0, 60, 1080, 2200});  // home bar below, notch above
    Node* managerNode = Node::Create("safe");
    // The manager wakes with both edges already chosen.
    managerNode->SetActive(false);
    auto* manager = managerNode->AddComponent<SafeAreaMgr>();
    manager->isTopEnable = true;
    manager->isBottomEnable = true;
    managerNode->SetActive(true);
    Node* background = managerNode->FindChild(SafeAreaMgr::kBackgroundCameraName);
    ASSERT_NE(background, nullptr);
    // The manager makes this camera itself when it wakes. A culling mask of 0 means that it draws
    // no layer.
    EXPECT_EQ(background->GetComponent<Camera>()->cullingMask, 0u);
    EXPECT_EQ(background->GetComponent<Camera>()->depth, SafeAreaMgr::kBackgroundDepth);

    auto* gameCamera = Node::Create("game")->AddComponent<Camera>();
    gameCamera->GetNode().AddComponent<SafeAreaCamera>();
    auto* second = Node::Create("second")->AddComponent<Camera>();
    // Registered twice but counted once. The other camera enters through its SafeAreaCamera
    // component, which makes two.
    manager->Register(second);
    manager->Register(second);
    Step();
    EXPECT_EQ(manager->CameraCount(), 2u);
    for (Camera* camera : {gameCamera, second}) {
        // The viewport is in fractions of the screen, with y as the lower edge and w as the
        // height. The safe area runs from 60 to 60 + 2200 = 2260 of 2340 pixels.
        EXPECT_NEAR(camera->rect.y, 60.0f / 2340, 1e-6);
        EXPECT_NEAR(camera->rect.y + camera->rect.w, 2260.0f / 2340, 1e-6);
        EXPECT_EQ(camera->rect.x, 0);
        EXPECT_EQ(camera->rect.z, 1);
    }
    // Only the top edge: the viewport reaches down to the screen's bottom.
    manager->isBottomEnable = false;
    Engine::Rect top = manager->GetAdjustRect();
    EXPECT_EQ(top.y, 0);
    EXPECT_NEAR(top.height, 2260.0f / 2340, 1e-6);
    manager->isTopEnable = false;
    EXPECT_EQ(manager->GetAdjustRect().height, 1);

    DestroyImmediate(&second->GetNode());
    // A destroyed camera drops out of the list when the viewports are next adjusted.
    manager->AdjustViewports();
    EXPECT_EQ(manager->CameraCount(), 1u);
    Destroy(&gameCamera->GetNode());
    Step();
    EXPECT_EQ(manager->CameraCount(), 0u);
}

TEST_F(ScreenFitTest, SafeAreaAnchorsAPanelToTheSafeRectangle) {
    Screen::SetSize({1080, 2340});
    Screen::SetSafeArea({0, 0, 1080, 2260});
    Node* canvas = &MakeCanvas()->GetNode();
    Node* holder = Node::Create("holder", canvas);
    holder->SetActive(false);
    auto* panel = MakeRect(holder, "panel", {0, 0}, {0, 0}, {0, 0}, {1, 1});
    panel->GetNode().AddComponent<Oru::SafeArea>();
    holder->SetActive(true);
    EXPECT_EQ(panel->anchorMin(), Vector2(0, 0));
    // Anchors are fractions of the screen too: 2260 / 2340 is about 0.966.
    EXPECT_NEAR(panel->anchorMax().y, 2260.0f / 2340, 1e-6);
    EXPECT_EQ(panel->anchorMax().x, 1);
}

TEST_F(ScreenFitTest, BackgroundSpriteCoversTheView) {
    auto* camera = Node::Create("cam")->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;  // a view 10 high, 10 x 750 / 1334 wide
    auto* renderer = Node::Create("bg")->AddComponent<SpriteRenderer>();
    renderer->sprite = std::make_shared<Sprite>();
    renderer->sprite->rect = {0, 0, 100, 100};
    renderer->sprite->pixelsPerUnit = 100;  // 1 x 1 units
    renderer->GetNode().SetLocalScale({2, 1, 1});
    renderer->GetNode().AddComponent<FullScreenSpriteRenderer>();
    Step();
    // The view is 10 high and about 5.6 wide, so the height decides: a sprite 1 unit high needs a
    // factor of 10. Applied to both axes it keeps the 2 to 1 scale, giving 20 and 10; z ends as 0.
    EXPECT_FLOAT_EQ(renderer->GetNode().LocalScale().y, 10);
    EXPECT_FLOAT_EQ(renderer->GetNode().LocalScale().x, 20);
    EXPECT_EQ(renderer->GetNode().LocalScale().z, 0);
}

TEST_F(ScreenFitTest, AdjustSizeTakesEachAxisAsTheChildsFitterAsks) {
    Node* canvas = &MakeCanvas()->GetNode();
    auto* child = MakeRect(canvas, "child", {0, 0}, {10, 10});
    auto* element = child->GetNode().AddComponent<LayoutElement>();
    element->SetMinSize({40, 30});
    element->SetPreferredSize({120, 90});
    auto* fitter = child->GetNode().AddComponent<ContentSizeFitter>();
    // Only the vertical fit is set. The height therefore comes from the minimum, 30, and the width
    // from the preferred size, 120.
    fitter->verticalFit = ContentSizeFitter::FitMode::MinSize;
    auto* frame = MakeRect(canvas, "frame", {0, 0}, {5, 5});
    auto* adjust = frame->GetNode().AddComponent<AdjustSize>();
    adjust->child = child;
    Step();
    EXPECT_EQ(frame->sizeDelta(), Vector2(120, 30));

    // Without a fitter on the child the size stays.
    frame->SetSizeDelta({5, 5});
    // The fitter has to be gone at once, because UpdateSizeDelta is called directly, with no frame
    // in between.
    DestroyImmediate(fitter);
    adjust->UpdateSizeDelta();
    EXPECT_EQ(frame->sizeDelta(), Vector2(5, 5));
}

}  // namespace
}  // namespace UiTest
