/*
 * Checks how sticker and title tools place items on a page and how the two-finger control moves,
 * turns and scales them. Tests publish a create event, the tool makes an item from its template
 * and puts it in the layering service's lists, and the tests read the item back from there.
 * Stickers and titles share the tool class but differ in payload, list and behaviour after the
 * finish event. The second fixture builds on the first: it places one sticker and sends touches to
 * its picture, stepping a frame so that the control sees them.
 */
#include "ToolFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/scene/Template.h"
#include "level/book/SpriteCtrl.h"
#include "tools/sticker/StickerCtrl.h"
#include "tools/sticker/TwoFingerControl.h"

namespace ToolTest {
namespace {

/// A page item as the tools' templates make one: a flat picture of 0.3 on
/// the pick layer with its collider, the two-finger control on it, and for
/// titles a colour handle beside it.
std::string ItemTemplate(EnumStickerType kind) {
    // Both SpriteCtrl and TwoFingerControl carry the kind as a number, so the two have to be
    // written from the same value.
    int k = static_cast<int>(kind);
    bool title = kind == EnumStickerType::kTitle;
    return R"({"name": "item", "components": [{"type": "SpriteCtrl", "stickerType": )" + std::to_string(k) +
           R"(, "meshRenderer": "@Picture:MeshRenderer", "spriteCollider": "@Picture:MeshCollider")" +
           (title ? R"(, "change": "@Change")" : "") + R"(}],
        "children": [
            {"name": "Picture", "layer": "CanSlier", "rotation": [90, 0, 0], "scale": [0.3, 0.3, 0.3], "components": [
                {"type": "MeshFilter", "mesh": "builtin:quad"},
                {"type": "MeshRenderer", "materials": ["materials/page_item.mat"]},
                {"type": "MeshCollider", "sharedMesh": "builtin:quad"},
                {"type": "TwoFingerControl", "stickerType": )" +
           std::to_string(k) + R"(}]})" +
           (title ? R"(, {"name": "Change", "position": [0.2, 0.02, 0], "components": [
                {"type": "SphereCollider", "radius": 0.03}]})"
                  : "") +
           "]}";
}

/// One sticker tool of each kind on the page's layering service.
class StickerCtrlTest : public ToolFixture {
protected:
    // Pictures and templates are put in place before OpenAssets, and listening starts before a
    // test makes a tool, because enabling a tool already publishes its button status.
    void SetUp() override {
        ToolFixture::SetUp();
        Picture("Textures", "cat");
        Picture("Textures", "title_a", Color(1, 0, 0, 1));
        Picture("Textures", "title_b", Color(0, 0, 1, 1));
        Template("templates", "sticker", ItemTemplate(EnumStickerType::kStiker));
        Template("templates", "title", ItemTemplate(EnumStickerType::kTitle));
        OpenAssets();
        Listen({"StickerBtnStatus", "TitleBtnStatus", "FinishTemplateEvent"});
    }
    StickerCtrl* Tool(EnumStickerType kind, const std::string& item) {
        Node* node = Node::Create("tool");
        // The node stays inactive until the fields are set, so the tool is enabled with its kind,
        // layers and template already in place.
        node->SetActive(false);
        auto* tool = node->AddComponent<StickerCtrl>();
        tool->stickerType = kind;
        tool->hierarchyCtrl = layers;
        tool->spriteCtrlObj = Resources::Load<Engine::Template>("templates/" + item + ".json");
        node->SetActive(true);
        return tool;
    }
    // The payload depends on the kind of tool: a sticker takes the picture's name, a title takes
    // the TexTureInfo built by Title().
    static void Create(const Value& payload) {
        Oru::CrossCtxEvtManager::PubEvt("StickerCreateEvent", payload);
    }
    static std::shared_ptr<TexTureInfo> Title() {
        auto info = std::make_shared<TexTureInfo>();
        info->commonTex = "title_a";
        info->changeTex = "title_b";
        return info;
    }
    // The picture is a child of the item. It carries the renderer, the collider and the two-finger
    // control, so gestures show in its transform and not in that of the item's root.
    static Node* PictureOf(const SpriteCtrl* item) { return &item->meshRenderer->GetNode(); }
    void Tap(Vector3 world) {
        MouseDown(world);
        MouseUp(world);
    }
};

TEST_F(StickerCtrlTest, AStickerStacksAboveEveryItemAndCountsThemInItsName) {
    Tool(EnumStickerType::kStiker, "sticker");
    EXPECT_TRUE(PayloadsOf("StickerBtnStatus").at(0).AsBool());
    Node* strip = Node::Create("strip", &layers->GetNode());
    layers->AddItem(strip);
    // Height and queue are read after the strip was added, so they are the values the sticker has
    // to exceed.
    float stripY = layers->GetPosY();
    int stripQueue = layers->GetRenderQueue();
    // The strip now counts as the first composite item, which is why the sticker becomes number 1
    // and the list grows to two.
    layers->AddSecond(strip);

    Create("cat");
    ASSERT_EQ(layers->secondList.size(), 2u);
    Node* node = layers->secondList.back().Get();
    EXPECT_EQ(node->Name(), "Sprite1") << "named after every composite item before it";
    auto* item = node->GetComponent<SpriteCtrl>();
    EXPECT_EQ(PictureOf(item)->Name(), "drag_rot_zoom");
    EXPECT_GT(node->Position().y, stripY);
    EXPECT_EQ(node->Position().x, 0);
    EXPECT_EQ(item->meshRenderer->material()->RenderQueue(), stripQueue + 1);
    EXPECT_TRUE(item->meshRenderer->material()->mainTexture());
    // The lookup yields a pointer, so it must be known to be set before the next line reads
    // through it.
    ASSERT_TRUE(layers->FindTemplateRecord(node));
    EXPECT_EQ(*layers->FindTemplateRecord(node), "cat");
    EXPECT_EQ(CountOf("FinishTemplateEvent"), 1);
}

TEST_F(StickerCtrlTest, FinishComesOnceAndLeavesNoMoreStickers) {
    Tool(EnumStickerType::kStiker, "sticker");
    // The second event must go unnoticed: the count stays at two, one status from enabling and one
    // from the first finish.
    Oru::CrossCtxEvtManager::PubEvt("FinishStepEvent", Value());
    Oru::CrossCtxEvtManager::PubEvt("FinishStepEvent", Value());
    ASSERT_EQ(CountOf("StickerBtnStatus"), 2) << "true when enabled, false once";
    EXPECT_FALSE(PayloadsOf("StickerBtnStatus")[1].AsBool());
    Create("cat");
    EXPECT_TRUE(layers->secondList.empty());
}

TEST_F(StickerCtrlTest, OnlyTheTitlePlacedOrTappedLastShowsItsHandle) {
    StickerCtrl* titles = Tool(EnumStickerType::kTitle, "title");
    Create(Title());
    Create(Title());
    ASSERT_EQ(layers->titleList.size(), 2u);
    SpriteCtrl* older = layers->titleList[0].Get();
    SpriteCtrl* newer = layers->titleList[1].Get();
    EXPECT_EQ(older->GetNode().Name(), "Title0");
    EXPECT_EQ(newer->GetNode().Name(), "Title1");
    EXPECT_FALSE(older->change->ActiveSelf());
    EXPECT_TRUE(newer->change->ActiveSelf());
    // The titles are moved to 0.6 apart, while each picture is 0.3 wide, so a tap can hit just one
    // of them. They keep the heights that stacking gave them.
    older->GetNode().SetPosition({-0.3f, older->GetNode().Position().y, 0});
    newer->GetNode().SetPosition({0.3f, newer->GetNode().Position().y, 0});
    Step();

    Tap({-0.3f, 0, 0});
    EXPECT_TRUE(older->change->ActiveSelf());
    EXPECT_FALSE(newer->change->ActiveSelf());
    // The pictures reach 0.15 from their centres at z = 0, so a tap at z = 0.5 misses both.
    Tap({0, 0, 0.5f});
    EXPECT_TRUE(older->change->ActiveSelf()) << "a tap that picks nothing changes nothing";

    // This item has a collider on the pick layer but no SpriteCtrl, so it shows that hiding the
    // handles does not depend on tapping another title.
    Node* other = Node::Create("other opaque item");
    other->SetLayer(Layers::NameToLayer("CanSlier"));
    other->SetPosition({0, 0.01f, -0.4f});
    other->SetEulerAngles({90, 0, 0});
    other->SetLocalScale(Vector3(0.3f));
    other->AddComponent<MeshCollider>()->sharedMesh = Primitives::ByName("quad");
    auto* renderer = other->AddComponent<MeshRenderer>();
    renderer->sharedMaterials = {Resources::Load<Material>("materials/page_item.mat")};
    // Both title pictures are made with alpha 1, so the borrowed texture is opaque whichever of
    // the two the older title shows.
    renderer->material()->SetMainTexture(older->meshRenderer->material()->mainTexture());
    Step();
    Tap({0, 0, -0.4f});
    EXPECT_FALSE(older->change->ActiveSelf()) << "another item hides every handle";
    EXPECT_FALSE(newer->change->ActiveSelf());

    // Unlike a sticker tool, a title tool keeps creating after the finish event, even though its
    // m_isEnd is set.
    Oru::CrossCtxEvtManager::PubEvt("FinishStepEvent", Value());
    Create(Title());
    EXPECT_EQ(layers->titleList.size(), 3u) << "titles still come after the finish";
    EXPECT_TRUE(titles->m_isEnd);
}

/// The two-finger control of one sticker at the page's centre.
class TwoFingerControlTest : public StickerCtrlTest {
protected:
    void SetUp() override {
        StickerCtrlTest::SetUp();
        Tool(EnumStickerType::kStiker, "sticker");
        Create("cat");
        // The sticker is the sole item in the list, so the last entry is the one just created.
        item = layers->secondList.back()->GetComponent<SpriteCtrl>();
        control = PictureOf(item)->GetComponent<TwoFingerControl>();
        Step();
    }
    Node& Item() const { return *PictureOf(item); }

    SpriteCtrl* item = nullptr;
    TwoFingerControl* control = nullptr;
};

TEST_F(TwoFingerControlTest, OneFingerDragsThePickedItemOverThePageAtItsHeight) {
    // The height comes from stacking, and a drag along the page must not change it.
    float height = Item().Position().y;
    // The touch lands on the picture's centre, so the centre should end up right under the finger,
    // with no offset to allow for.
    Send(Kind::TouchDown, ScreenOf({0, 0, 0}), 1);
    Step();
    EXPECT_TRUE(control->m_isSelect);
    Send(Kind::TouchMove, ScreenOf({0.2f, 0, 0.1f}), 1);
    Step();
    EXPECT_NEAR(Item().Position().x, 0.2f, 1e-3);
    EXPECT_NEAR(Item().Position().z, 0.1f, 1e-3);
    EXPECT_FLOAT_EQ(Item().Position().y, height);
    EXPECT_EQ(Oru::LvMgr::CurrentSound(), "zoom_in");
    Send(Kind::TouchUp, ScreenOf({0.2f, 0, 0.1f}), 1);
    Step();
    EXPECT_FALSE(control->m_isSelect);
    // The picture now spans x from 0.05 to 0.35, so this touch starts well beside it and the move
    // that follows must not drag it.
    Send(Kind::TouchDown, ScreenOf({-0.4f, 0, 0.5f}), 1);
    Send(Kind::TouchMove, ScreenOf({-0.3f, 0, 0.5f}), 1);
    Step();
    Step();
    EXPECT_NEAR(Item().Position().x, 0.2f, 1e-3) << "a press beside it picks nothing";
    Send(Kind::TouchUp, ScreenOf({-0.3f, 0, 0.5f}), 1);
    Step();
}

TEST_F(TwoFingerControlTest, TwoFingersTurnAndScaleAStickerButNeverBelowTheFloor) {
    Vector2 centre = ScreenOf({0, 0, 0});
    Send(Kind::TouchDown, centre + Vector2(-10, 0), 1);
    // The first finger gets a frame of its own, so it has picked the item before the second one
    // lands.
    Step();
    Send(Kind::TouchDown, centre + Vector2(10, 0), 2);
    Step();
    // Apart by 350 more pixels: one unit of scale more.
    Send(Kind::TouchMove, centre + Vector2(-185, 0), 1);
    Send(Kind::TouchMove, centre + Vector2(185, 0), 2);
    Step();
    // The gap grows from 20 pixels to 370, and those 350 pixels add 1 to the starting scale of
    // 0.3.
    EXPECT_NEAR(Item().LocalScale().x, 0.3f + 1, 1e-3);
    // A quarter turn of the fingers turns the item by a quarter about y. From
    // second-to-first pointing -x to pointing -y on screen, the cross product
    // points along +z: the yaw goes down by the angle.
    float yaw = Item().LocalEulerAngles().y;
    Send(Kind::TouchMove, centre + Vector2(0, -185), 1);
    Send(Kind::TouchMove, centre + Vector2(0, 185), 2);
    Step();
    // Adding 180 before the wrap and taking it off after brings the difference into -180 to 180. A
    // yaw going from 0 to 270 gives 450, wrapped to 90, and so -90.
    EXPECT_NEAR(Math::Repeat(Item().LocalEulerAngles().y - yaw + 180, 360) - 180, -90, 0.5);
    // Together again: the scale would drop below 0.3 and stays.
    Vector3 scale = Item().LocalScale();
    // The gap shrinks from 370 pixels to 2. At 350 pixels per unit that would take 1.3 down to
    // about 0.25, so the change is refused as a whole: the scale stays at 1.3 and is not clamped
    // to 0.3.
    Send(Kind::TouchMove, centre + Vector2(0, -1), 1);
    Send(Kind::TouchMove, centre + Vector2(0, 1), 2);
    Step();
    EXPECT_EQ(Item().LocalScale(), scale);
}

TEST_F(TwoFingerControlTest, TitlesTurnButKeepTheirSize) {
    // Changing the kind on the control alone is enough, although the item was made as a sticker.
    control->stickerType = EnumStickerType::kTitle;
    Vector2 centre = ScreenOf({0, 0, 0});
    Send(Kind::TouchDown, centre + Vector2(-10, 0), 1);
    Step();
    Send(Kind::TouchDown, centre + Vector2(10, 0), 2);
    Step();
    // The fingers turn by 45 degrees and their gap grows from 20 to about 283 pixels. A sticker
    // would gain about 0.75 in scale from that.
    Send(Kind::TouchMove, centre + Vector2(-100, -100), 1);
    Send(Kind::TouchMove, centre + Vector2(100, 100), 2);
    Step();
    EXPECT_NEAR(Item().LocalScale().x, 0.3f, 1e-5);
    // The wrap makes a yaw of 315 count as -45, so a turn either way passes.
    EXPECT_GT(std::abs(Math::Repeat(Item().LocalEulerAngles().y + 180, 360) - 180), 40);
}

}  // namespace
}  // namespace ToolTest
