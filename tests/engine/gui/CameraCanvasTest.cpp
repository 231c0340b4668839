/*
 * Checks where canvases are placed, drawn and clicked when a perspective camera is involved. The
 * fixture registers callbacks that supply a view for one camera node, and the tests step the UI,
 * then compare positions, screen points and collected draw items with numbers worked out from the
 * field of view. All of it assumes a 750 x 1334 screen with its origin at the lower left.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "UiFixture.h"
#include "engine/gui/core/RectTransformUtility.h"
#include "engine/gui/graphics/Mask.h"
#include "engine/gui/widgets/Button.h"

namespace UiTest {
namespace {

// Vertical angle in degrees. The projection and the expected sizes both use it, so they stay in
// step.
constexpr float kFieldOfView = 60;

/// A camera the renderer would register: at `eye`, looking along +z, perspective.
class CameraCanvasTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        cameraNode = Node::Create("Camera");
        cameraNode->SetPosition({0, 0, -10});
        CameraViews::Register(
            [this](const Node& node) -> std::optional<CameraView> {
                // Other nodes have no view, which is how a canvas without this camera is told that
                // there is nothing to render through.
                if (&node != cameraNode.Get()) {
                    return std::nullopt;
                }
                CameraView view;
                view.view = node.WorldToLocal();
                // Left-handed, so +z points away from the camera. The aspect ratio must match
                // pixelRect below, or screen points would be stretched.
                view.projection =
                    glm::perspectiveLH_NO(glm::radians(kFieldOfView), 750.0f / 1334.0f, 0.3f, 1000.0f);
                view.pixelRect = {0, 0, 750, 1334};
                return view;
            },
            [this](const Camera&) -> const Node* { return cameraNode.Get(); });
    }
    void TearDown() override {
        // Both callbacks hold this fixture, so they are removed before the rest is torn down.
        CameraViews::Register(nullptr, nullptr);
        UiFixture::TearDown();
    }
    Ref<Node> cameraNode;
};

// The camera stands at z = -10 and the plane is 10 in front of it, so the canvas centre lands on
// the origin. Its scale makes 1334 canvas units fill the height of the view there.
TEST_F(CameraCanvasTest, CoversTheViewAtItsPlaneDistanceAndTakesClicksThroughTheCamera) {
    Canvas* canvas = MakeCanvas();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cameraNode;
    canvas->planeDistance = 10;
    Image* image = MakeImage(&canvas->GetNode(), "target", {0, 0}, {100, 100});
    auto* button = image->GetNode().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&](const Value&) { ++clicks; });
    Step();

    Node& node = canvas->GetNode();
    EXPECT_NEAR(glm::length(node.Position() - Vector3(0, 0, 0)), 0, 1e-3f);
    // About 11.55 world units, which gives a scale near 0.00866.
    float worldHeight = 2 * 10 * std::tan(glm::radians(kFieldOfView / 2));
    EXPECT_NEAR(node.LocalScale().y, worldHeight / 1334, 1e-5f);
    auto corners = image->rectTransform()->GetWorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right. An image of 100 centred on (375,
    // 667) spans 325 to 425 across and starts at 617.
    Vector2 lowerLeft = RectTransformUtility::WorldToScreenPoint(cameraNode.Get(), corners[0]);
    Vector2 upperRight = RectTransformUtility::WorldToScreenPoint(cameraNode.Get(), corners[2]);
    EXPECT_NEAR(lowerLeft.x, 325, 0.05f);
    EXPECT_NEAR(lowerLeft.y, 617, 0.05f);
    EXPECT_NEAR(upperRight.x, 425, 0.05f);

    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*image->rectTransform(), {400, 700},
                                                                         cameraNode.Get(), local));
    // The local point is measured from the image's centre: 400 - 375 = 25 and 700 - 667 = 33.
    EXPECT_NEAR(local.x, 25, 0.01f);
    EXPECT_NEAR(local.y, 33, 0.01f);

    Click({380, 670});
    EXPECT_EQ(clicks, 1);
    // Beyond the right edge at 425, so the count must not change.
    Click({500, 670});
    EXPECT_EQ(clicks, 1);

    // Storage that merely lends its address as a Camera; nothing may read members through it. That
    // works here because the fixture's second callback returns the same node for whichever Camera
    // it is given.
    alignas(8) char someCamera = 0;
    std::vector<DrawItem> overlay;
    std::vector<DrawItem> inCamera;
    for (DrawSource* source : DrawSources::All()) {
        source->CollectOverlay({750, 1334}, overlay);
        source->CollectForCamera(*reinterpret_cast<const Camera*>(&someCamera), inCamera);
    }
    // A canvas shown by a camera must not be drawn a second time as an overlay.
    EXPECT_TRUE(overlay.empty());
    ASSERT_EQ(inCamera.size(), 1u);
    EXPECT_EQ(inCamera[0].model, node.LocalToWorld());
}

TEST_F(CameraCanvasTest, WorldCanvasesDrawInEveryCameraWithClipsSeenThroughIt) {
    Canvas* canvas = MakeCanvas();
    canvas->renderMode = RenderMode::WorldSpace;
    Node& node = canvas->GetNode();
    // At this scale the viewport of 200 x 100 measures 2 x 1 world units.
    node.SetLocalScale(Vector3(0.01f));
    node.SetPosition({0, 0, 0});  // 10 in front of the camera
    canvas->GetComponent<RectTransform>()->SetSizeDelta({400, 400});
    RectTransform* viewport = MakeRect(&node, "viewport", {0, 0}, {200, 100});
    viewport->GetNode().AddComponent<RectMask2D>();
    MakeImage(&viewport->GetNode(), "picture", {0, 0}, {300, 300});
    Step();
    EXPECT_EQ(node.Position(), Vector3(0, 0, 0));  // placed like any node

    alignas(8) char someCamera = 0;
    std::vector<DrawItem> items;
    DrawSources::All().front()->CollectForCamera(*reinterpret_cast<const Camera*>(&someCamera), items);
    ASSERT_EQ(items.size(), 1u);
    // The clip has to exist before its fields are read.
    ASSERT_TRUE(items[0].clip);
    // 2 world units wide at distance 10 with 1334 pixels for 2 * 10 * tan(30) units of height.
    float pixelsPerUnit = 1334 / (2 * 10 * std::tan(glm::radians(kFieldOfView / 2)));
    // The clip is in screen pixels, with x as its left edge and z as its width. One unit is about
    // 115.5 pixels here, so the width is about 231 and the left edge about 259.5.
    EXPECT_NEAR(items[0].clip->z, 2 * pixelsPerUnit, 1.5f);
    EXPECT_NEAR(items[0].clip->x, 375 - pixelsPerUnit, 1.5f);
    std::vector<DrawItem> overlay;
    DrawSources::All().front()->CollectOverlay({750, 1334}, overlay);
    EXPECT_TRUE(overlay.empty());
}

// No worldCamera is set, so the canvas falls back to overlay placement, centred at half of 750 x
// 1334.
TEST_F(CameraCanvasTest, WithoutItsCameraItDrawsAsAnOverlay) {
    Canvas* canvas = MakeCanvas();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    MakeImage(&canvas->GetNode(), "target", {0, 0}, {100, 100});
    Step();
    EXPECT_EQ(canvas->GetNode().Position(), Vector3(375, 667, 0));
    std::vector<DrawItem> overlay;
    DrawSources::All().front()->CollectOverlay({750, 1334}, overlay);
    EXPECT_EQ(overlay.size(), 1u);
}

}  // namespace
}  // namespace UiTest
