/*
 * Draws a photo inside its frame and hands the result back as a new texture. Awake gives the
 * camera its target, TakePhoto renders into that target and copies the pixels out, and OnDestroy
 * gives the target up, so TakePhoto belongs between the two.
 */
#include "data/saves/ShareCamera.h"

#include "core/scene/SceneNodeExtention.h"
#include "core/settings/AppSettings.h"
#include "engine/gui/core/Canvas.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/scene/Node.h"

namespace {

constexpr int kNoDepthBuffer = 0;

}  // namespace

ShareCamera::ShareCamera() {
    // Starting values only: the texts are public fields, so one component can carry its own
    // without a change to the settings.
    const Oru::AppSettings& settings = Oru::AppSettings::Current();
    shareTitle = settings.shareTitle;
    shareSubject = settings.shareSubject;
    shareText = settings.shareText;
    iosShareUrl = settings.iosShareUrl;
    androidShareUrl = settings.androidShareUrl;
}

void ShareCamera::Awake() {
    // The size is read once, here; a later change to imgWidth or imgHeight does not resize the
    // target.
    if (shareCamera) {
        shareCamera->targetTexture =
            std::make_shared<Engine::RenderTexture>(imgWidth, imgHeight, kNoDepthBuffer);
    }
}

void ShareCamera::OnDestroy() {
    if (shareCamera && shareCamera->targetTexture) {
        // Clearing the pointer as well makes a later TakePhoto answer null instead of drawing into
        // a released target.
        shareCamera->targetTexture->Release();
        shareCamera->targetTexture = nullptr;
    }
}

std::shared_ptr<Engine::Texture> ShareCamera::TakePhoto(std::shared_ptr<Engine::Texture> shareTexture) {
    if (!shareCamera || !shareCamera->targetTexture) {
        return nullptr;
    }
    // The image is optional, and it keeps holding the photo after the call.
    if (shareImage) {
        shareImage->texture = std::move(shareTexture);
    }
    // The frame's canvas is drawn at once: it must show the photo and texts just set.
    Engine::Canvas::ForceUpdateCanvases();
    Engine::Node* cameraNode = &shareCamera->GetNode();
    SceneNodeExtention::CustomSetActive(cameraNode, true);
    // Remembered so that whatever target was active before is active again after the shot.
    Engine::RenderTexture* previous = Engine::RenderTexture::Active();
    Engine::RenderTexture& target = *shareCamera->targetTexture;
    Engine::RenderTexture::SetActive(&target);
    shareCamera->Render();
    // Has to come after Render and before Pixels(), which supplies the bytes of the new texture.
    target.ReadPixels();
    auto photo = std::make_shared<Engine::Texture>(target.Width(), target.Height());
    photo->SetPixels(target.Pixels());
    photo->Apply();
    Engine::RenderTexture::SetActive(previous);
    SceneNodeExtention::CustomSetActive(cameraNode, false);
    return photo;
}

void ShareCamera::Describe(Engine::TypeBuilder<ShareCamera>& type) {
    type.Base<Engine::Component>()
        .Field("shareCamera", &ShareCamera::shareCamera)
        .Field("shareImage", &ShareCamera::shareImage)
        .Field("shareTitle", &ShareCamera::shareTitle)
        .Field("shareSubject", &ShareCamera::shareSubject)
        .Field("shareText", &ShareCamera::shareText)
        .Field("iosShareUrl", &ShareCamera::iosShareUrl)
        .Field("androidShareUrl", &ShareCamera::androidShareUrl)
        .Field("imgWidth", &ShareCamera::imgWidth)
        .Field("imgHeight", &ShareCamera::imgHeight)
        .Method("TakePhoto", &ShareCamera::TakePhoto);
}
