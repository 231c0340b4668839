/*
 * Renders one page through the component's camera, makes it opaque and stores it as a numbered
 * PNG. BuildTexture does the whole job in one call: the left-hand markers give the height, an
 * off-screen frame takes the picture, and a stored counter gives the file its number. The camera's
 * node is on only for the shot and ends up off, whatever it was before.
 */
#include "data/saves/ScreenshotSave.h"

#include <fmt/format.h>

#include "core/log/Log.h"
#include "core/scene/SceneNodeExtention.h"
#include "engine/os/Application.h"
#include "engine/os/DataFile.h"
#include "engine/os/Preferences.h"
#include "engine/os/Screen.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/RenderTexture.h"

namespace {

constexpr int kFirstPage = 1;

/// The texture with every pixel made opaque: a page image has no alpha.
void DropAlpha(Engine::Texture& texture) {
    // Edits a copy of the bytes, four to a pixel with alpha last: two pixels make 8 bytes, of
    // which indexes 3 and 7 become 255.
    std::vector<std::uint8_t> pixels = texture.Pixels();
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) {
        pixels[alpha] = 255;
    }
    texture.SetPixels(std::move(pixels));
}

}  // namespace

std::string ScreenshotSave::BuildTexture() {
    if (!rendererCamera || !leftTopTran || !leftBottomTran) {
        Log::Warn("ScreenshotSave needs its camera and the left-hand markers");
        return "";
    }
    // From here on, each way out has to switch this node off again.
    Engine::Node* cameraNode = &rendererCamera->GetNode();
    SceneNodeExtention::CustomSetActive(cameraNode, true);
    Engine::Vector3 top = rendererCamera->WorldToScreenPoint(leftTopTran->Position());
    Engine::Vector3 bottom = rendererCamera->WorldToScreenPoint(leftBottomTran->Position());

    int width = static_cast<int>(Engine::Screen::width());
    int screenHeight = static_cast<int>(Engine::Screen::height());
    // The cast drops the fraction: 900.7 and 200.2 give 700. Markers that are swapped or less than
    // a pixel apart give 0 or less and are refused below.
    int height = static_cast<int>(top.y - bottom.y);
    if (width <= 0 || height <= 0) {
        Log::Warn(fmt::format("ScreenshotSave: no page between the markers ({} x {})", width, height));
        SceneNodeExtention::CustomSetActive(cameraNode, false);
        return "";
    }
    // As tall as the screen, not the band, because the marker points are measured in screen
    // pixels.
    Engine::RenderTexture frame(width, screenHeight);
    Engine::RenderTexture::SetActive(&frame);
    rendererCamera->Render();
    Engine::Texture page(width, height);
    frame.ReadPixels(page, {0, 0, width, height});
    DropAlpha(page);
    page.Apply();
    // An authoring step: it leaves no target active behind it, whatever was active before.
    Engine::RenderTexture::SetActive(nullptr);
    frame.Release();

    // With nothing stored yet, the file is Page1.png and 2 is stored. The number is used up before
    // the write, so a failed write leaves a gap.
    int number = Engine::Preferences::GetInt(kPageIndexKey, kFirstPage);
    std::string path = fmt::format("{}/{}/Page{}.png", Engine::Application::DataFolder(), kFolder, number);
    Engine::Preferences::SetInt(kPageIndexKey, number + 1);
    Log::OLA(fmt::format("截屏了一张照片: {}", path));
    Engine::Bytes png = page.ToPng();
    std::string error;
    bool written =
        Engine::DataFile::Write(path, {reinterpret_cast<const char*>(png.data()), png.size()}, &error);
    SceneNodeExtention::CustomSetActive(cameraNode, false);
    if (!written) {
        Log::Warn("ScreenshotSave: " + error);
        return "";
    }
    return path;
}

void ScreenshotSave::Describe(Engine::TypeBuilder<ScreenshotSave>& type) {
    type.Base<Engine::Component>()
        .Field("rendererCamera", &ScreenshotSave::rendererCamera)
        .Field("leftTopTran", &ScreenshotSave::leftTopTran)
        .Field("leftBottomTran", &ScreenshotSave::leftBottomTran)
        .Field("rightTopTran", &ScreenshotSave::rightTopTran)
        .Field("rightBottomTran", &ScreenshotSave::rightBottomTran)
        .Method("BuildTexture", &ScreenshotSave::BuildTexture);
}
