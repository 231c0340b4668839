#pragma once

#include <memory>

#include "engine/base/Delegate.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace Engine

/// Shows a model in a UI picture: the model scene `AvatarRenderGO` (a child
/// "RenderTextureCamera" with the camera, a child "Container" to mount the
/// model on) is drawn into a render texture that the raw image on this node
/// shows. A click reports the model; a horizontal drag with one finger turns
/// it about the vertical axis. Main thread only.
class AvatarRenderTextureScript : public Engine::Component {
public:
    static constexpr float kMaxStepPixels = 50;  ///< of drag counted per fixed step
    static constexpr float kMargin = 0.25f;      ///< of the picture's width, added round the texture
    static constexpr int kDepthBits = 16;

    Engine::Ref<Engine::Node> AvatarRenderGO;
    Engine::Ref<Engine::Node> ModelGO;
    /// Gets the model, or this node when there is none.
    Engine::Delegate<void(Engine::Node*)> ClickCallBack;
    bool CanRotModel = true;
    Engine::Ref<Engine::RawImage> m_texture;
    std::shared_ptr<Engine::RenderTexture> m_renderTexture;
    Engine::Ref<Engine::Camera> m_camera;
    bool m_Click = false;
    float m_LastX = 0;   ///< pixels
    float mX = 180;      ///< degrees about the vertical axis
    float SpeedX = -30;  ///< degrees per pixel per second

    /// Replaces (and destroys) the model; none leaves the scene empty.
    void ResetModle(Engine::Node* go);
    /// Destroys the model scene and this component.
    void Dispose();

    static void Describe(Engine::TypeBuilder<AvatarRenderTextureScript>& type);

private:
    void Start() override;
    void FixedUpdate() override;
    bool MountModel();
    void OnClick(Engine::Node* node);
    void OnDown(Engine::Node* node);
    void OnUp(Engine::Node* node);
};
