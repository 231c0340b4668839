/*
 * Switches the photo node on, sets the background sprite, renders the background and page cameras
 * and copies the main camera's render target into a new texture. InitPhoto has to run before
 * TakePhoto, which needs the node active.
 */
#include "level/service/PhotoCamera.h"

#include "engine/render/camera/RenderTexture.h"
#include "engine/scene/Node.h"

namespace Oru {

void PhotoCamera::InitPhoto() {
    GetNode().SetActive(true);
}

std::shared_ptr<Engine::Texture> PhotoCamera::TakePhoto() {
    if (!mainCamera || !GetNode().ActiveSelf() || !mainCamera->targetTexture) {
        return nullptr;
    }
    // The active target is shared state, so the one found here is put back once the pixels are
    // read; otherwise later drawing would go on into the photo's target.
    Engine::RenderTexture* previous = Engine::RenderTexture::Active();
    Engine::RenderTexture& target = *mainCamera->targetTexture;
    Engine::RenderTexture::SetActive(&target);
    if (bgCamera) {
        bgCamera->Render();
    }
    mainCamera->Render();
    auto photo = std::make_shared<Engine::Texture>(target.Width(), target.Height());
    photo->mipmaps = false;
    target.ReadPixels(*photo, {0, 0, target.Width(), target.Height()});
    photo->Apply();
    Engine::RenderTexture::SetActive(previous);
    return photo;
}

void PhotoCamera::SetBgSprite(int index) {
    // A bad index or an empty entry leaves the current background as it is: with two sprites, 2
    // and -1 both change nothing.
    if (!bgImage || index < 0 || index >= static_cast<int>(bgSprites.size()) || !bgSprites[index]) {
        return;
    }
    bgImage->sprite = bgSprites[index];
}

void PhotoCamera::Describe(Engine::TypeBuilder<PhotoCamera>& type) {
    type.Base<Engine::Component>()
        .Field("mainCamera", &PhotoCamera::mainCamera)
        .Field("bgCamera", &PhotoCamera::bgCamera)
        .Field("bgImage", &PhotoCamera::bgImage)
        .Field("bgSprites", &PhotoCamera::bgSprites)
        .Method("InitPhoto", &PhotoCamera::InitPhoto)
        .Method("TakePhoto", &PhotoCamera::TakePhoto)
        .Method("SetBgSprite", &PhotoCamera::SetBgSprite)
        .Method("UsePopBgSprite", &PhotoCamera::UsePopBgSprite)
        .Method("UsePourBgSprite", &PhotoCamera::UsePourBgSprite);
}

}  // namespace Oru
