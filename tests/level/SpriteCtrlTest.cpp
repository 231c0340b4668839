/*
 * Tests the small handle that switches a sticker's picture: between two textures for a title,
 * between two halves of one texture for a printed label. Item builds a sticker with a picture node
 * and a handle node, and tests tap the handle's world position, then read the shown pixel or
 * texture offset. Textures come from the content folder, except printed labels, which SaveCtrl
 * keeps by name.
 */
#include "data/saves/SaveCtrl.h"
#include "level/BookFixture.h"
#include "level/ContentFolder.h"
#include "level/book/SpriteCtrl.h"

namespace BookTest {
namespace {

const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);

class SpriteCtrlTest : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        content = std::make_unique<ContentFolder>();
        content->AddTexture("Textures", "title_red", SolidTexture(kRed));
        content->AddTexture("Textures", "title_blue", SolidTexture(kBlue));
        // Published after both textures are added, so that the items find them by name.
        content->Publish();
    }
    void TearDown() override {
        BookFixture::TearDown();
        content.reset();
    }

    /// An item at (x, y, 0) with its picture and, 0.3 to its right, its handle.
    SpriteCtrl* Item(EnumStickerType kind, float x, float y = 0) {
        Node* item = Node::Create("Item");
        item->SetPosition({x, y, 0});
        Node* picture = Node::Create("drag_rot_zoom", item);
        Node* handle = Node::Create("change", item);
        handle->SetLocalPosition({0.3f, 0, 0});
        AddSquare(handle, 0.15f, SolidTexture(Color(1)), false);
        // The collider matches the handle's visible square and gives taps something to hit.
        handle->AddComponent<MeshCollider>()->sharedMesh = FlatSquare(0.15f);
        item->SetActive(false);  // the fields are set before it wakes, as in a template
        auto* sprite = item->AddComponent<SpriteCtrl>();
        sprite->stickerType = kind;
        // The picture starts without a texture; what a test sees later was put there by the sprite
        // itself.
        sprite->meshRenderer = AddSquare(picture, 0.2f, nullptr, true);
        sprite->change = handle;
        sprite->SetTexTureInfo(std::make_shared<TexTureInfo>(TexTureInfo{"title_red", "title_blue"}));
        item->SetActive(true);
        return sprite;
    }
    static Color Shown(SpriteCtrl* item) {
        // The test textures are one solid colour, so a single pixel identifies them. No texture
        // gives all zeros, which equals neither red nor blue.
        auto texture = item->meshRenderer->material()->mainTexture();
        return texture ? texture->GetPixel(0, 0) : Color(0);
    }
    static float LabelOffset(SpriteCtrl* item) {
        return item->meshRenderer->material()->GetTextureTransform(SpriteCtrl::kMainTexture).w;
    }
    void TapHandle(SpriteCtrl* item) { Tap(item->change->Position()); }

    std::unique_ptr<ContentFolder> content;
};

TEST_F(SpriteCtrlTest, ATitleSwitchesBetweenItsTwoTexturesByItsHandle) {
    SpriteCtrl* title = Item(EnumStickerType::kTitle, 0);
    // The handle's offset from the picture is taken when the item wakes; the last test relies on
    // it.
    EXPECT_EQ(title->m_disPos, Vector3(0.3f, 0, 0));
    Step();
    EXPECT_EQ(Shown(title), kRed);
    TapHandle(title);
    EXPECT_EQ(Shown(title), kBlue);
    EXPECT_EQ(title->m_curTexName, "title_blue");
    TapHandle(title);
    EXPECT_EQ(Shown(title), kRed);
    Tap(title->meshRenderer->GetNode().Position());
    EXPECT_EQ(Shown(title), kRed) << "the picture itself is no handle";
}

TEST_F(SpriteCtrlTest, APrintedLabelShowsItsOtherHalfAndAFreshPictureResetsIt) {
    SaveCtrl::Instance().printerTexDic["label"] = SolidTexture(kBlue);
    SpriteCtrl* label = Item(EnumStickerType::kPrinter, 0);
    // Replaced before the first frame, because the texture is looked up there and not when the
    // item wakes.
    label->m_texTureInfo->commonTex = "label";
    Step();
    EXPECT_EQ(Shown(label), kBlue);
    TapHandle(label);
    EXPECT_FLOAT_EQ(LabelOffset(label), SpriteCtrl::kPrinterOtherHalf);
    TapHandle(label);
    EXPECT_FLOAT_EQ(LabelOffset(label), 0);
    // Puts the label on its other half again, so that the reset by SetTitleTex is visible.
    TapHandle(label);
    label->SetTitleTex("label");
    EXPECT_FLOAT_EQ(LabelOffset(label), 0);
}

TEST_F(SpriteCtrlTest, OnlyAHandleInReachAndInFrontSwitches) {
    SpriteCtrl* hidden = Item(EnumStickerType::kTitle, -0.6f);
    SpriteCtrl* covered = Item(EnumStickerType::kTitle, 0);
    SpriteCtrl* far = Item(EnumStickerType::kTitle, 0.6f, -8);  // 11 units from the camera
    Node* cover = Node::Create("Cover");
    // The cover lies half a unit above the handle, between it and the camera, and is larger, so a
    // tap on the handle meets the cover first.
    cover->SetPosition(covered->change->Position() + Vector3(0, 0.5f, 0));
    cover->AddComponent<MeshCollider>()->sharedMesh = FlatSquare(0.3f);
    Step();
    hidden->SetChangeStatus(false);
    EXPECT_FALSE(hidden->change->ActiveSelf());

    // Aims at the spot where the hidden handle would be.
    Tap(hidden->GetNode().Position() + Vector3(0.3f, 0, 0));
    TapHandle(covered);
    TapHandle(far);
    EXPECT_EQ(Shown(hidden), kRed);
    EXPECT_EQ(Shown(covered), kRed);
    EXPECT_EQ(Shown(far), kRed);
}

TEST_F(SpriteCtrlTest, TheHandleFollowsThePictureWithoutTurning) {
    SpriteCtrl* title = Item(EnumStickerType::kTitle, 0);
    Node& picture = title->meshRenderer->GetNode();
    picture.SetPosition({0.1f, 0.05f, 0.2f});
    title->GetNode().SetEulerAngles({0, 90, 0});
    // Turning the item swings its child picture around, so the position is set a second time. The
    // handle is then expected at x 0.1 + 0.3 = 0.4; had the offset turned by 90 degrees too, it
    // would point along z.
    picture.SetPosition({0.1f, 0.05f, 0.2f});
    Step();
    EXPECT_NEAR(glm::distance(title->change->Position(), Vector3(0.4f, 0.05f, 0.2f)), 0, 1e-5);

    title->SetSpriteCollider(false);  // no collider: nothing happens
    EXPECT_FALSE(title->spriteCollider);
}

}  // namespace
}  // namespace BookTest
