/*
 * Checks how the seal tool places stamps on the page and how it shares the page's layers with
 * other tools. While enabled, the seal holds one reserved layer, made of a height and a render
 * queue, and shows its preview there. Letting go of a drag starts a swing, and the stamp lands on
 * the layer held at release; the next layer is then reserved. Disabling the tool gives an unused
 * reservation back, so the layer counters are the shared state that these tests watch most
 * closely.
 */
#include "ToolFixture.h"
#include "engine/render/Material.h"
#include "engine/scene/Template.h"
#include "tools/seal/SealCtrl.h"

namespace ToolTest {
namespace {

// The quad is turned by 90 degrees to lie flat on the page. The `@` entry ties the `SpriteCtrl` on
// the root to the renderer on the child, which is the one the tests inspect.
constexpr const char* kStamp = R"({"name": "stamp", "components": [
        {"type": "SpriteCtrl", "stickerType": 4, "meshRenderer": "@tags_plane_001:MeshRenderer"}],
    "children": [{"name": "tags_plane_001", "rotation": [90, 0, 0], "scale": [0.2, 0.2, 0.2], "components": [
        {"type": "MeshFilter", "mesh": "builtin:quad"},
        {"type": "MeshRenderer", "materials": ["materials/stamp.mat"]}]}]})";

/// The seal tool: a prop on the page with an arm that hovers above it, two
/// seal models and the preview face.
class SealCtrlTest : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        Picture("Textures", "seal_star");
        Template("templates", "stamp", kStamp);
        OpenAssets();
        Listen({"SealItemEvent", "SealColorEvent", "FinishTemplateEvent"});

        Node* node = Node::Create("Seal");
        node->SetActive(false);
        Node* prop = Node::Create("prop", node);
        prop->SetPosition({0, 0.004f, 0});
        Node* arm = Node::Create("arm", prop);
        // The arm is a child of the prop and moves with it, so its local height of 0.5 is its
        // raised position wherever the prop has been dragged.
        arm->SetLocalPosition({0.15f, 0.5f, 0});
        arm->SetLocalEulerAngles({0, 0, -22});
        Node* preview = Node::Create("preview", prop);
        preview->AddComponent<MeshFilter>()->sharedMesh = Primitives::ByName("quad");
        auto* face = preview->AddComponent<MeshRenderer>();
        face->sharedMaterials = {Resources::Load<Material>("materials/stamp.mat")};
        seal = node->AddComponent<SealCtrl>();
        seal->hierarchyCtrl = layers;
        seal->propSealTran = prop;
        seal->sealTran = arm;
        seal->sealMeshRenderer = face;
        for (const char* name : {"seal_round", "seal_heart"}) {
            seal->sealObjList.emplace_back(Node::Create(name, arm));
        }
        seal->sealItemObj = Resources::Load<Engine::Template>("templates/stamp.json");
    }
    void Enable() {
        seal->GetNode().SetActive(true);
        Step();
    }
    void Choose(const std::string& model, const std::string& face) {
        auto info = std::make_shared<SealInfo>();
        info->sealObj = model;
        info->sealItem = face;
        Oru::CrossCtxEvtManager::PubEvt(SealCtrl::kItemShowEvent, info);
    }
    /// Presses, drags to `to` and lets go; then waits for the seal to come back.
    void StampAt(Vector3 to) {
        MouseDown({0, 0, 0});
        MouseTo(to);
        MouseUp(to);
    }
    // Covers the way down, the hold on the page and the way up, with 0.3 s to spare.
    void WaitForTheSeal() { StepFor(seal->moveTime * 2 + SealCtrl::kPressHold + 0.3); }

    SealCtrl* seal = nullptr;
};

TEST_F(SealCtrlTest, AStampLandsWhereThePropWasOnTheReservedLayer) {
    Enable();
    EXPECT_EQ(CountOf("SealItemEvent"), 2) << "when enabled and once more before the first frame";
    EXPECT_EQ(CountOf("SealColorEvent"), 2);
    Choose("seal_heart", "seal_star");
    EXPECT_FALSE(seal->sealObjList[0]->ActiveSelf());
    EXPECT_TRUE(seal->sealObjList[1]->ActiveSelf());
    // Read before stamping, because both fields move on to the next reservation and would no
    // longer describe the layer of this stamp.
    const float reservedY = seal->m_curPosY;
    const int reservedQueue = seal->m_curOrder;
    EXPECT_EQ(reservedQueue, 3005);
    EXPECT_EQ(seal->sealMeshRenderer->material()->RenderQueue(), reservedQueue) << "the preview lies there";

    StampAt({0.2f, 0, -0.1f});
    Vector3 prop = seal->propSealTran->Position();
    EXPECT_TRUE(seal->m_action);
    // Pressed before any time is stepped, while the swing is still running. Were the tap accepted,
    // the prop would jump away from the spot being stamped.
    MouseDown({0.3f, 0, 0.3f});
    MouseUp({0.3f, 0, 0.3f});
    EXPECT_EQ(seal->propSealTran->Position(), prop) << "a tap during the stamp is ignored";
    WaitForTheSeal();
    EXPECT_FALSE(seal->m_action);

    ASSERT_EQ(layers->secondList.size(), 1u);
    Node* stamp = layers->secondList[0].Get();
    EXPECT_NEAR(stamp->Position().x, prop.x, 1e-5);
    EXPECT_NEAR(stamp->Position().z, prop.z, 1e-5);
    // The stamp takes x and z from the prop but its height from the reserved layer, so it lies
    // above what was placed earlier, whatever height the prop has.
    EXPECT_FLOAT_EQ(stamp->Position().y, reservedY);
    auto material = stamp->FindChild("tags_plane_001")->GetComponent<MeshRenderer>()->material();
    EXPECT_EQ(material->RenderQueue(), reservedQueue);
    EXPECT_EQ(material->color(), Color(0.0f)) << "no colour chosen: clear";
    EXPECT_TRUE(material->mainTexture());
    EXPECT_EQ(*layers->FindTemplateRecord(stamp), "seal_star");
    EXPECT_EQ(CountOf("FinishTemplateEvent"), 1);
    EXPECT_GT(seal->m_curOrder, reservedQueue) << "the next stamp's layer is reserved";
    EXPECT_EQ(seal->sealMeshRenderer->material()->RenderQueue(), seal->m_curOrder);
    EXPECT_NEAR(seal->sealTran->LocalPosition().y, 0.5f, 1e-4) << "the seal is back up";
}

// Under a camera that looks at the page at a slant, as the level's does, the
// prop stands where the camera sees the point `disPosy` pixels above the
// finger, from the first frame on, and stays there while the finger holds still.
TEST_F(SealCtrlTest, UnderASlantedCameraThePropStandsAboveTheFingerAndStays) {
    camera->GetNode().SetPosition({0, 3.0f, -1.45f});
    camera->GetNode().SetEulerAngles({62, 0, 0});
    Enable();
    const Vector3 finger{0.1f, 0, 0.1f};
    MouseDown(finger);
    // Moves to the point already pressed, so the drag code runs while the finger stays still. A
    // prop placed relative to its own last position would drift further with each frame.
    MouseTo(finger);
    const Vector3 first = seal->propSealTran->Position();
    StepFor(0.5);
    EXPECT_LT(glm::distance(seal->propSealTran->Position(), first), 1e-4f) << "the prop creeps on";
    EXPECT_NEAR(first.y, 0.004f, 1e-6f) << "only x and z follow the finger";
    Vector2 seen = ScreenOf(first);
    EXPECT_NEAR(seen.x, ScreenOf(finger).x, 0.5f);
    // Compared in pixels, since the offset is one on the screen: under this tilt the same
    // `disPosy` is not a fixed distance on the page.
    EXPECT_NEAR(seen.y, ScreenOf(finger).y + seal->disPosy, 0.5f);
    MouseUp(finger);
}

TEST_F(SealCtrlTest, SwitchingToolsLeavesNoGapInTheLayers) {
    Enable();
    // `m_renderQueue` is the next free value: the enabled seal holds 3005, so the counter stands
    // at 3006 and falls back to 3005 when the tool goes without having stamped.
    EXPECT_EQ(layers->m_renderQueue, 3006);
    seal->GetNode().SetActive(false);
    EXPECT_EQ(layers->m_renderQueue, 3005) << "the reservation is given back";
    EXPECT_NEAR(layers->m_posY, PageGeometry::kFirstItemHeight, 1e-7);
    seal->GetNode().SetActive(true);
    EXPECT_EQ(seal->m_curOrder, 3005);
}

// The tool tabs stay usable while the seal swings down: a stamp in flight
// keeps the layer it took at release, whatever the next tool places meanwhile.
TEST_F(SealCtrlTest, AStampSwitchedAwayMidSwingKeepsItsOwnLayer) {
    Enable();
    Choose("seal_round", "seal_star");
    const int stampQueue = seal->m_curOrder;
    StampAt({0.1f, 0, 0.1f});
    // Stops during the swing, after the release has claimed the layer but before the stamp exists.
    StepFor(0.1);
    seal->GetNode().SetActive(false);
    // These calls play the part of the next tool: each takes a value and moves its counter on, so
    // the queue counter then stands one past `otherQueue`.
    const int otherQueue = layers->GetRenderQueue();
    const float otherY = layers->GetPosY();
    // The seal's node is inactive now, yet the stamp still has to land, so finishing a swing must
    // not depend on the tool being enabled.
    WaitForTheSeal();
    ASSERT_EQ(layers->secondList.size(), 1u);
    Node* stamp = layers->secondList[0].Get();
    EXPECT_EQ(stamp->FindChild("tags_plane_001")->GetComponent<MeshRenderer>()->material()->RenderQueue(),
              stampQueue);
    EXPECT_NE(stampQueue, otherQueue);
    EXPECT_GT(otherY, stamp->Position().y);
    EXPECT_EQ(layers->m_renderQueue, otherQueue + 1) << "the disabled seal holds no layer";

    seal->GetNode().SetActive(true);
    EXPECT_EQ(seal->m_curOrder, otherQueue + 1) << "coming back, it reserves above everything";
    seal->GetNode().SetActive(false);
    // Enabling and disabling again without a stamp must leave the counter as it was, or each
    // change of tool would use up a layer.
    EXPECT_EQ(layers->m_renderQueue, otherQueue + 1);
}

TEST_F(SealCtrlTest, TheInkColourColoursTheStamp) {
    Enable();
    Choose("seal_round", "seal_star");
    // Sent after the seal was chosen and before the release. Without this event the stamp comes
    // out clear, as the first test shows.
    Oru::CrossCtxEvtManager::PubEvt(SealCtrl::kColorShowEvent, Color(0.8f, 0.2f, 0.3f, 1));
    StampAt({0, 0, 0});
    WaitForTheSeal();
    Node* stamp = layers->secondList.at(0).Get();
    EXPECT_EQ(stamp->FindChild("tags_plane_001")->GetComponent<MeshRenderer>()->material()->color(),
              Color(0.8f, 0.2f, 0.3f, 1));
}

}  // namespace
}  // namespace ToolTest
