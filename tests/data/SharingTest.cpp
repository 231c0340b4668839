/*
 * Checks shader lookup and the ways a picture leaves the app: framed by a camera, handed to a
 * share sheet, or written to a folder. The fixture mounts packed content and opens a headless
 * window so that cameras can render. A share request flows from SaveLevel through the share
 * camera, if one exists, to the handler given to ShareSheet, where a test collects it. Page images
 * take their number from a stored preference that moves on after a successful write.
 */
#include "data/DataFixture.h"
#include "data/assets/ShaderMgr.h"
#include "data/files/PathHelper.h"
#include "data/saves/SaveLevel.h"
#include "data/saves/ScreenshotSave.h"
#include "data/saves/ShareCamera.h"
#include "data/saves/ShareSheet.h"
#include "engine/os/Screen.h"
#include "engine/os/Window.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/PackedContent.h"
#include "support/TestSupport.h"

using namespace Oru;

namespace {

// Used as the frame camera's background, so a pixel of this colour shows the frame and not the
// photo.
constexpr Engine::Color kFrameColour{1, 0, 0, 1};

/// A headless window to draw with and the packed content's shaders.
class SharingTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        TestSupport::MountPackedContent();
        Engine::WindowOptions options;
        options.size = {60, 120};
        options.headless = true;
        window = std::make_unique<Engine::Window>(options);
        Engine::SceneManager::CreateScene("sharing test");
        PathHelper::Init(EnumI18nType::kDefault);
    }
    void TearDown() override {
        // The handler goes first because a test's handler refers to a local list that no longer
        // exists by now. The scene, the window and the content then go in the reverse order of
        // SetUp.
        ShareSheet::SetHandler(nullptr);
        TestSupport::ResetWorld();
        window.reset();
        Engine::Resources::UnmountAll();
        DataFixture::TearDown();
    }
    Engine::Camera* MakeCamera(const char* name, Engine::Color background) {
        Engine::Node* node = Engine::Node::Create(name);
        auto* camera = node->AddComponent<Engine::Camera>();
        camera->backgroundColor = background;
        camera->SetEnabled(true);
        return camera;
    }
    ShareCamera* MakeShareCamera(int width, int height) {
        Engine::Node* node = Engine::Node::Create("share");
        // The sizes and the camera must be in place when the node becomes active, since the target
        // texture is made from them then; after this method returns, shareCamera already has one
        // of imgWidth by imgHeight.
        node->SetActive(false);  // set up before it wakes
        auto* share = node->AddComponent<ShareCamera>();
        share->shareCamera = MakeCamera("frame camera", kFrameColour);
        share->shareCamera->GetNode().SetActive(false);
        share->imgWidth = width;
        share->imgHeight = height;
        share->shareTitle = "My book";
        share->shareSubject = "A page";
        share->shareText = "Look";
        share->androidShareUrl = "https://store.example/folio";
        node->SetActive(true);
        return share;
    }
    static Oru::Texture Photo() {
        auto photo = std::make_shared<Engine::Texture>(2, 2);
        photo->SetPixel(0, 0, Engine::Color(0, 0, 1, 1));
        return photo;
    }

    std::unique_ptr<Engine::Window> window;
    LogCapture log;
};

TEST_F(SharingTest, ShadersByNameFromTheListThenTheContent) {
    Engine::Node* node = Engine::Node::Create("shaders");
    auto* shaders = node->AddComponent<ShaderMgr>();
    auto first = std::make_shared<Engine::Shader>();
    first->name = "Page/Paper";
    auto twin = std::make_shared<Engine::Shader>();
    twin->name = "Page/Paper";
    // The null entry shows that gaps in the list are skipped, the twin that a later shader of the
    // same name does not replace the earlier.
    shaders->m_shaderList = {first, nullptr, twin};

    std::size_t linesBefore = log.Texts().size();
    EXPECT_FALSE(shaders->FindShader("Page/Paper")) << "nothing before the map is filled";
    EXPECT_EQ(log.Texts().size(), linesBefore) << "and nothing logged";
    shaders->LoadAndCompilerAllShaders("");
    EXPECT_EQ(shaders->FindShader("Page/Paper"), first) << "the first of a name wins";
    // Asked for in lower case, the shader still comes back, under its own name "Unlit".
    auto unlit = shaders->FindShader("unlit");
    ASSERT_TRUE(unlit) << "the content's own shader";
    EXPECT_EQ(unlit->name, "Unlit");
    EXPECT_FALSE(shaders->FindShader("nothing"));
    EXPECT_EQ(log.Texts().back(), "Could not find a shader named nothing");

    // Calling the loader again leaves the map as it is; the reload call is what makes it take the
    // new list.
    shaders->m_shaderList = {twin};
    shaders->LoadAndCompilerAllShaders("");
    EXPECT_EQ(shaders->FindShader("Page/Paper"), first) << "filled once";
    shaders->ReloadAndCompilerAllShaders("");
    EXPECT_EQ(shaders->FindShader("Page/Paper"), twin);
    EXPECT_EQ(ShaderMgr::Instance(), shaders);
}

TEST_F(SharingTest, TheShareCameraFramesAPhotoInItsOwnTarget) {
    ShareCamera* share = MakeShareCamera(40, 30);
    ASSERT_TRUE(share->shareCamera->targetTexture);
    EXPECT_EQ(share->shareCamera->targetTexture->Width(), 40);
    EXPECT_EQ(share->shareCamera->targetTexture->DepthBits(), 0);

    auto framed = share->TakePhoto(Photo());
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->Width(), 40);
    EXPECT_EQ(framed->Height(), 30);
    EXPECT_EQ(framed->GetPixel(20, 15), kFrameColour);
    EXPECT_NE(framed, share->shareCamera->targetTexture) << "a new texture for the caller";
    EXPECT_FALSE(share->shareCamera->GetNode().ActiveSelf()) << "its camera is off again";
    EXPECT_EQ(Engine::RenderTexture::Active(), nullptr);

    // Keeps a handle, as the camera sits on its own node and outlives the share node. The
    // destruction has taken effect after the next frame step.
    auto camera = share->shareCamera;
    Engine::Destroy(&share->GetNode());
    Engine::Frame::Step();
    ASSERT_TRUE(camera);
    EXPECT_FALSE(camera->targetTexture) << "the target goes with the component";
}

TEST_F(SharingTest, SharingFramesThePhotoOrFallsBackToTheFile) {
    std::vector<ShareRequest> shared;
    ShareSheet::SetHandler([&](const ShareRequest& request) { shared.push_back(request); });
    SaveLevel::Instance().Save(4, Photo());

    SaveLevel::Instance().SharePhoto("LevelPhoto_4.png");  // no share camera yet
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_TRUE(shared[0].imagePng.empty());
    EXPECT_EQ(shared[0].filePath, Engine::SaveStore::FullPath("LevelPhoto_4.png"));

    MakeShareCamera(20, 10);
    SaveLevel::Instance().SharePhoto("LevelPhoto_4.png");
    ASSERT_EQ(shared.size(), 2u);
    // No further request may be added while this reference is in use, since growing the vector
    // could move its elements.
    const ShareRequest& framed = shared[1];
    EXPECT_EQ(framed.imageName, "Folio.png");
    EXPECT_EQ(framed.title, "My book");
    EXPECT_EQ(framed.subject, "A page");
    // The link is appended to the text after a space and also sent on its own.
    EXPECT_EQ(framed.text, "Look https://store.example/folio");
    EXPECT_EQ(framed.url, "https://store.example/folio");
    auto image = Engine::Texture::FromPng(framed.imagePng, "shared");
    EXPECT_EQ(image->Width(), 20);
    EXPECT_EQ(image->Height(), 10);
}

TEST_F(SharingTest, WithoutAPlatformSheetTheSharedPictureLandsInTheDataFolder) {
    ShareRequest request;
    request.imageName = "../../outside.png";  // only the file name counts
    request.imagePng = Photo()->ToPng();
    std::string path = ShareSheet::SaveToSharedFolder(request);
    EXPECT_EQ(path, PathHelper::DataPath() + "Shared/outside.png");
    EXPECT_TRUE(std::filesystem::exists(path));

    // With neither image bytes nor an existing file there is nothing to write, and the empty path
    // says so.
    ShareRequest missing;
    missing.filePath = (data / "none.png").string();
    EXPECT_EQ(ShareSheet::SaveToSharedFolder(missing), "");
}

TEST_F(SharingTest, PageImagesAreNumberedAcrossRuns) {
    Engine::Screen::SetSize({60, 120});
    Engine::Camera* camera = MakeCamera("page camera", Engine::Color(0, 1, 0, 1));
    camera->GetNode().SetPosition({0, 0, -10});
    camera->orthographic = true;
    // Half the view height is 6 units, so 12 units fill the 120 pixels. The markers at 4 and -1
    // are 5 units apart, which gives the 50-pixel band; x = -3 is the left edge of a view 6 units
    // wide.
    camera->orthographicSize = 6;  // 10 pixels a unit
    Engine::Node* node = Engine::Node::Create("screenshots");
    auto* shots = node->AddComponent<ScreenshotSave>();
    shots->rendererCamera = camera;
    shots->leftTopTran = Engine::Node::Create("top");
    shots->leftTopTran->SetPosition({-3, 4, 0});
    shots->leftBottomTran = Engine::Node::Create("bottom");
    shots->leftBottomTran->SetPosition({-3, -1, 0});

    std::string first = shots->BuildTexture();
    EXPECT_EQ(first, (data / "BundleEditing/Ext/Default/Screenshot/Page1.png").string());
    std::string bytes = Read(first);
    auto page = Engine::Texture::FromPng(Engine::Bytes(bytes.begin(), bytes.end()), first);
    EXPECT_EQ(page->Width(), 60);
    EXPECT_EQ(page->Height(), 50) << "the band between the left-hand markers";
    EXPECT_EQ(page->GetPixel(30, 25), Engine::Color(0, 1, 0, 1));
    EXPECT_FALSE(camera->GetNode().ActiveSelf());
    EXPECT_EQ(Engine::Preferences::GetInt("PageIndex"), 2);
    // Another target is made active to show that BuildTexture ends with none, rather than putting
    // back what it found.
    Engine::RenderTexture other(4, 4);
    Engine::RenderTexture::SetActive(&other);
    EXPECT_NE(shots->BuildTexture().find("Page2.png"), std::string::npos);
    EXPECT_EQ(Engine::RenderTexture::Active(), nullptr) << "no target is left active";

    // With the markers swapped the top lies below the bottom and the height is negative, so no
    // page is written and the stored number stays at 3.
    std::swap(shots->leftTopTran, shots->leftBottomTran);
    EXPECT_EQ(shots->BuildTexture(), "") << "no band, no file";
    EXPECT_EQ(Engine::Preferences::GetInt("PageIndex"), 3);
}

}  // namespace
