#pragma once

#include <memory>
#include <string>

#include "engine/gui/graphics/RawImage.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Component.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

/// Frames a photo for the share sheet: its camera draws a frame around the
/// photo shown in `shareImage` into a target of imgWidth × imgHeight pixels,
/// which it owns. Lives with its scene. Main thread only.
class ShareCamera : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> shareCamera;
    Engine::Ref<Engine::RawImage> shareImage;
    /// The texts handed to the share sheet; the deployment's settings at first.
    std::string shareTitle;
    std::string shareSubject;
    std::string shareText;
    std::string iosShareUrl;
    std::string androidShareUrl;
    int imgWidth = 750;
    int imgHeight = 1334;

    ShareCamera();

    const std::string& ShareUrl() const { return androidShareUrl; }
    /// The framed photo as a new texture that belongs to the caller; null
    /// without a camera.
    std::shared_ptr<Engine::Texture> TakePhoto(std::shared_ptr<Engine::Texture> shareTexture);

    static void Describe(Engine::TypeBuilder<ShareCamera>& type);

private:
    void Awake() override;
    void OnDestroy() override;
};
