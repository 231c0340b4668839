/*
 * Checks the photo camera with a real render into a small texture, then its choice of background
 * sprites. The fixture opens a headless window and builds a photo node with a camera under it; the
 * world is taken down before the window, so that textures go while the window still exists.
 */
#include <memory>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/graphics/Image.h"
#include "engine/os/Window.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "level/service/PhotoCamera.h"
#include "support/PackedContent.h"
#include "support/TestSupport.h"

namespace {

using namespace Engine;

class PhotoCameraTest : public testing::Test {
protected:
    void SetUp() override {
        Folio::RegisterAllTypes();
        TestSupport::MountPackedContent();
        WindowOptions options;
        options.size = {64, 64};
        options.headless = true;
        window = std::make_unique<Window>(options);
        SceneManager::CreateScene("photo");
        Node* node = Node::Create("Photo");
        photo = node->AddComponent<Oru::PhotoCamera>();
        auto* camera = Node::Create("PhotoEye", node)->AddComponent<Camera>();
        camera->backgroundColor = Color(1, 0.5f, 0, 1);
        // A size unlike the window's 64 by 64, so the picture's size shows that it came from this
        // target and not from the screen.
        camera->targetTexture = std::make_shared<RenderTexture>(40, 24);
        photo->mainCamera = camera;
        // The photo is taken with its node switched off to begin with, and no frame is stepped in
        // the tests.
        node->SetActive(false);
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        window.reset();
        Resources::UnmountAll();
    }

    std::unique_ptr<Window> window;
    Oru::PhotoCamera* photo = nullptr;
};

TEST_F(PhotoCameraTest, APictureOfTheTargetsSizeOnlyOnceInitialised) {
    EXPECT_EQ(photo->TakePhoto(), nullptr);
    photo->InitPhoto();
    std::shared_ptr<Texture> picture = photo->TakePhoto();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 40);
    EXPECT_EQ(picture->Height(), 24);
    EXPECT_FALSE(picture->mipmaps);
    Color pixel = picture->GetPixel(20, 12);
    // Nothing stands before the camera, so the middle pixel is its background. The margin allows
    // for rounding in the texture: in 8 bits, 0.5 is stored as 128/255, about 0.502.
    EXPECT_NEAR(pixel.x, 1, 0.02);
    EXPECT_NEAR(pixel.y, 0.5, 0.02);
    EXPECT_EQ(RenderTexture::Active(), nullptr);  // the screen is the target again
}

TEST_F(PhotoCameraTest, BackgroundChoicesOutsideTheListAreIgnored) {
    Node* bg = Node::Create("Bg");
    bg->AddComponent<RectTransform>();
    auto* image = bg->AddComponent<Image>();
    photo->bgImage = image;
    photo->bgSprites = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
    // Puts the image on sprite 1 first, so that a wrongly accepted index would show as a change.
    photo->UsePourBgSprite();
    EXPECT_EQ(image->sprite, photo->bgSprites[1]);
    // With two sprites the valid indices are 0 and 1; 2 is the first past the end and -1 lies
    // before the start.
    photo->SetBgSprite(2);
    photo->SetBgSprite(-1);
    EXPECT_EQ(image->sprite, photo->bgSprites[1]);
    photo->UsePopBgSprite();
    EXPECT_EQ(image->sprite, photo->bgSprites[0]);
}

}  // namespace
