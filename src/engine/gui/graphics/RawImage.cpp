/*
 * Draws the uvRect part of one texture as a single quad over the whole rectangle, falling back to
 * the white texture when none is set.
 */
#include "engine/gui/graphics/RawImage.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

std::shared_ptr<Texture> RawImage::mainTexture() const {
    return texture ? texture : WhiteTexture();
}

void RawImage::SetNativeSize() {
    auto* rect = rectTransform();
    if (!texture || !rect) {
        return;
    }
    // Both anchors meet first, so the size delta alone gives the size: a texture 256 wide with
    // uvRect.width 0.5 becomes 128 wide.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta({texture->Width() * uvRect.width, texture->Height() * uvRect.height});
}

void RawImage::OnPopulateMesh(VertexHelper& mesh) {
    Rect area = rectTransform() ? rectTransform()->rect() : Rect{};
    mesh.AddQuad(area.min(), area.max(), color, {uvRect.x, uvRect.y, uvRect.xMax(), uvRect.yMax()});
}

void RawImage::AppendState(std::string& state) const {
    Append(state, uvRect);
}

void RawImage::Describe(TypeBuilder<RawImage>& type) {
    type.Base<Graphic>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

}  // namespace Engine
