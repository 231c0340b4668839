#pragma once

#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Component.h"

/// One strip of the picture-strip game: its place in the stack, its picture
/// (-1 for a plain filler strip) and its number within the picture.
class PageItemCtrl : public Engine::Component {
public:
    Engine::Ref<Engine::Node> childObj;  ///< shows the strip's band of the picture
    int pageIndex = 0;                   ///< place in the stack, 0 at the top
    int pictureIndex = -1;
    int pictureNumbering = 0;  ///< 0 at the top of the picture

    void SetTexture(std::shared_ptr<Engine::Texture> img);
    std::shared_ptr<Engine::Texture> GetTexture() const;

    static void Describe(Engine::TypeBuilder<PageItemCtrl>& type);

private:
    void Awake() override;

    Engine::Ref<Engine::MeshRenderer> m_renderer;
};

/// A picture's strips, in strip-number order.
struct PictureInfo {
    int pictureIndex = 0;
    std::vector<Engine::Ref<PageItemCtrl>> pictureObjList;
};
