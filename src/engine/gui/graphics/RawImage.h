#pragma once

#include "engine/gui/graphics/Graphic.h"

namespace Engine {

/// Draws a whole texture (a render target, a photo) in its rectangle;
/// `uvRect` picks the part shown, in texture coordinates.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    std::shared_ptr<Texture> mainTexture() const override;
    /// Sizes the rectangle to the texture's pixel size times the shown part.
    void SetNativeSize() override;

    static void Describe(TypeBuilder<RawImage>& type);

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;
    void AppendState(std::string& state) const override;
};

}  // namespace Engine
