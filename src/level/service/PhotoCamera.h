#pragma once

#include <memory>
#include <vector>

#include "engine/gui/graphics/Image.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Component.h"

namespace Oru {

/// Renders the decorated page into a picture for the level's photo. Inactive
/// from the level's start until the scripts call InitPhoto.
class PhotoCamera : public Engine::Component {
public:
    static constexpr int kPopBackground = 0;
    static constexpr int kPourBackground = 1;

    Engine::Ref<Engine::Camera> mainCamera;  ///< its target texture fixes the photo's size
    Engine::Ref<Engine::Camera> bgCamera;    ///< optional: draws the background first
    Engine::Ref<Engine::Image> bgImage;      ///< optional
    std::vector<std::shared_ptr<Engine::Sprite>> bgSprites;

    void InitPhoto();
    /// The page as a picture of the target's size; null while the camera is
    /// missing or this node is inactive.
    std::shared_ptr<Engine::Texture> TakePhoto();
    void SetBgSprite(int index);
    void UsePopBgSprite() { SetBgSprite(kPopBackground); }
    void UsePourBgSprite() { SetBgSprite(kPourBackground); }

    static void Describe(Engine::TypeBuilder<PhotoCamera>& type);
};

}  // namespace Oru
