#include <cmath>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/scene/CoordinateHelper.h"
#include "core/scene/GameUtil.h"
#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/events/EventTrigger.h"
#include "engine/gui/events/PointerEventData.h"
#include "engine/input/InputEvent.h"
#include "engine/os/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/content/Primitives.h"
#include "engine/render/renderers/MeshRenderer.h"

namespace {

using namespace Engine;
using Oru::CoordinateHelper;

/// A camera at (0, 0, -10) looking along +z, and the pointer moved by events.
class SceneQueriesTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Screen::SetSize({750, 1334});
        Node* node = Node::Create("Main Camera");
        node->SetTag("MainCamera");
        node->SetPosition({0, 0, -10});
        camera = node->AddComponent<Camera>();
    }
    void MovePointer(Vector2 position) {
        InputEvent event;
        event.kind = InputEvent::Kind::MouseMove;
        event.position = position;
        InputEvents::Dispatch(event);
        Step();
    }
    /// A 2 x 2 page item at depth z whose texture is clear on its left half.
    Node* PageItem(const char* name, Vector3 position) {
        Node* node = Node::Create(name);
        node->SetPosition(position);
        node->SetLocalScale({2, 2, 1});
        node->AddComponent<MeshCollider>()->sharedMesh = Primitives::Quad();
        auto texture = std::make_shared<Texture>(2, 1);
        texture->SetPixel(0, 0, Color(1, 1, 1, 0));
        texture->SetPixel(1, 0, Color(1, 1, 1, 1));
        auto material = std::make_shared<Material>();
        material->SetMainTexture(texture);
        node->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        return node;
    }

    Camera* camera = nullptr;
};

TEST_F(SceneQueriesTest, PickSeesOnlyOpaquePixelsOfPlainMeshColliders) {
    Node* page = PageItem("page", {0, 0, 5});
    auto pick = [](float x) { return GameUtil::RayFitterTransparency(Ray({x, 0, 0}, {0, 0, 1}), ~0u, 100); };
    EXPECT_EQ(pick(0.5f), page);
    EXPECT_EQ(pick(-0.5f), nullptr) << "the clear half lets the ray through";

    Node* box = Node::Create("box");  // not a mesh collider: skipped
    box->SetPosition({0.5f, 0, 2});
    box->AddComponent<BoxCollider>();
    Node* body = PageItem("body", {0, 0, 3});  // carries a rigid body: skipped
    body->AddComponent<Rigidbody>()->isKinematic = true;
    Node* plain = Node::Create("plain");  // no renderer: skipped
    plain->SetPosition({0, 0, 4});
    plain->SetLocalScale({2, 2, 1});
    plain->AddComponent<MeshCollider>()->sharedMesh = Primitives::Quad();
    EXPECT_EQ(pick(0.5f), page);

    Node* front = PageItem("front", {0, 0, 1});
    EXPECT_EQ(pick(0.5f), front) << "the nearest opaque item wins";
    EXPECT_EQ(GameUtil::RayFitterTransparency(Ray({0.5f, 0, 0}, {0, 0, 1}), ~0u, 3), front);
    EXPECT_EQ(GameUtil::RayFitterTransparency(Ray({0.5f, 0, 0}, {0, 0, 1}), ~0u, 0.5f), nullptr);
}

TEST_F(SceneQueriesTest, PointsUnderThePointerAtAHeight) {
    camera->GetNode().SetPosition({0, 10, 0});
    camera->GetNode().SetEulerAngles({90, 0, 0});  // looking straight down
    MovePointer({375, 667});
    Vector3 atHeight = GameUtil::GetWorldPositionByHeight(2);
    EXPECT_NEAR(atHeight.y, 2, 1e-4);
    EXPECT_NEAR(glm::length(Vector3(atHeight.x, 0, atHeight.z)), 0, 0.02f);
    EXPECT_NEAR(GameUtil::worldRay.direction.y, -1, 1e-3) << "the ray cast is kept";
    Vector3 centre = GameUtil::GetWorldPositionByHeightCenter(-1);
    EXPECT_NEAR(centre.y, -1, 1e-4);

    camera->GetNode().SetEulerAngles({0, 0, 0});  // along the plane: no meeting point
    EXPECT_FALSE(std::isfinite(GameUtil::GetWorldPositionByHeight(2).y));

    Node* marker = Node::Create("marker");
    marker->SetPosition({0, 10, 7});
    Vector3 under = GameUtil::GetCurMousePos(marker);
    EXPECT_NEAR(under.z, 7, 1e-3) << "at the marker's depth";
    EXPECT_NEAR(under.y, 10, 0.02f);
}

TEST_F(SceneQueriesTest, BadgesSitInTheCornersOnce) {
    Node* target = Node::Create("button");
    target->AddComponent<RectTransform>()->SetSizeDelta({100, 60});
    Node* badge = Node::Create("badge");
    badge->AddComponent<RectTransform>()->SetSizeDelta({20, 20});

    EXPECT_TRUE(GameUtil::AddRedDot(badge, target, GameUtil::RedDotPos::TopRight));
    EXPECT_TRUE(GameUtil::AddRedDot(badge, target, GameUtil::RedDotPos::TopRight));
    EXPECT_TRUE(GameUtil::AddRedDot(badge, target, GameUtil::RedDotPos::BottomLeft, {5, 5, 0}));
    ASSERT_EQ(target->ChildCount(), 2) << "one badge per corner";
    EXPECT_EQ(target->FindChild("TopRight")->LocalPosition(), Vector3(40, 20, 0));
    EXPECT_EQ(target->FindChild("BottomLeft")->LocalPosition(), Vector3(-35, -15, 0));
    EXPECT_FALSE(GameUtil::AddRedDot(nullptr, target, GameUtil::RedDotPos::Center));
    EXPECT_FALSE(GameUtil::AddRedDot(badge, nullptr, GameUtil::RedDotPos::Center));
}

TEST_F(SceneQueriesTest, RectanglesResizeAboutTheirPivot) {
    Node* node = Node::Create("panel");
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetSizeDelta({100, 100});
    rect->SetPivot({0, 1});  // top left stays put
    Vector3 topLeft = rect->GetWorldCorners()[1];
    GameUtil::SetRectTransformSize(rect, {300, 50});
    EXPECT_EQ(rect->rect().size(), Vector2(300, 50));
    EXPECT_EQ(rect->GetWorldCorners()[1], topLeft);
}

TEST_F(SceneQueriesTest, CollidersMeetByTheirBounds) {
    auto boxAt = [](const char* name, Vector3 position) {
        Node* node = Node::Create(name);
        node->SetPosition(position);
        node->AddComponent<BoxCollider>();
        return node;
    };
    Node* a = boxAt("a", {0, 0, 0});
    Node* b = boxAt("b", {0.9f, 0, 0});
    Node* c = boxAt("c", {3, 0, 0});
    EXPECT_TRUE(GameUtil::ImpactSceneNode(a, b));
    EXPECT_FALSE(GameUtil::ImpactSceneNode(a, c));
    EXPECT_FALSE(GameUtil::ImpactSceneNode(a, Node::Create("bare")));
    EXPECT_FALSE(GameUtil::ImpactSceneNode(nullptr, a));
}

TEST_F(SceneQueriesTest, ObjectsAreLoggedAsJson) {
    GameUtil::LogObject(ValueList{1, "two", Vector3(1, 2, 3)}, "probe");
    EXPECT_TRUE(Printed(R"(probe->[1,"two",{"x":1.0,"y":2.0,"z":3.0}])"));
}

TEST_F(SceneQueriesTest, AddedTriggersHandClicksOn) {
    Node* button = Node::Create("button");
    Vector2 clickedAt(0.0f);
    GameUtil::AddEventTrigger(button, [&](PointerEventData& data) { clickedAt = data.position; });
    auto* trigger = button->GetComponent<EventTrigger>();
    ASSERT_TRUE(trigger);
    PointerEventData data;
    data.position = {12, 34};
    trigger->OnPointerDown(data);  // only clicks are handed on
    EXPECT_EQ(clickedAt, Vector2(0.0f));
    trigger->OnPointerClick(data);
    EXPECT_EQ(clickedAt, Vector2(12, 34));
}

TEST_F(SceneQueriesTest, AnalyticsFieldsMayNotBeSetTwice) {
    EXPECT_THROW(GameUtil::SendDataToServer("http://127.0.0.1:9/", {{"gamekey", "mine"}}),
                 std::invalid_argument);
}

TEST_F(SceneQueriesTest, ClicksFollowTheTag) {
    Node* floor = Node::Create("floor");
    floor->SetTag("Ground");
    floor->SetLocalScale({20, 20, 1});
    floor->AddComponent<BoxCollider>();
    MovePointer({375, 667});
    Vector3 fallback(9, 9, 9);
    Vector3 hit = CoordinateHelper::GetClickPosInWorld(*camera, "Ground", fallback);
    EXPECT_NEAR(hit.z, -0.5f, 1e-3) << "the box's front face";
    EXPECT_EQ(CoordinateHelper::GetClickPosInWorld(*camera, "Wall", fallback), fallback)
        << "a hit with another tag answers the default";
}

TEST_F(SceneQueriesTest, ScreenAndCanvasConversions) {
    camera->fieldOfView = 90;
    float width = 0, height = 0;
    CoordinateHelper::CalculateFrustum(*camera, 1, width, height);
    EXPECT_NEAR(height, 2, 1e-5);
    EXPECT_NEAR(width, 2 * 750.0f / 1334.0f, 1e-4);

    // 10 units away with a 90-degree view, the screen's 1334 pixels span 20 units.
    EXPECT_NEAR(CoordinateHelper::UnitsPerPixel(*camera), 1334.0f / 20, 0.01f);
    EXPECT_NEAR(CoordinateHelper::PixelsPerUnit(*camera), 20 / 1334.0f, 1e-5);
    EXPECT_NEAR(CoordinateHelper::UnitsWidthPerPixel(*camera, 10), 20 / 1334.0f, 1e-4);
    EXPECT_NEAR(CoordinateHelper::UnitsHeightPerPixel(*camera, 10), 20 / 1334.0f, 1e-4);

    Node* ui = Node::Create("Canvas");
    auto* canvas = ui->AddComponent<Canvas>();
    Vector3 world(1, 2, 0);
    Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_EQ(CoordinateHelper::WorldToPanelPos(*camera, world, *canvas, nullptr), Vector2(screen));
    EXPECT_NEAR(CoordinateHelper::UnitsPerGUIPixel(*camera, *canvas, nullptr),
                CoordinateHelper::UnitsPerPixel(*camera), 1e-3);

    Node* follower = Node::Create("follower");
    follower->SetPosition({0, 0, 5});
    Vector3 followed = CoordinateHelper::WorldFollowMousePos(*follower, *camera, screen);
    EXPECT_NEAR(followed.z, 5, 1e-4) << "on the follower's plane";
    EXPECT_NEAR(followed.x, 1.5f, 1e-3) << "along the ray through (1, 2, 0)";
}

}  // namespace
