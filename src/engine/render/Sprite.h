#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace Engine {

/// A rectangle of a texture with a pivot, drawn by sprite renderers and UI
/// images. `border` (left, bottom, right, top, in pixels) marks the fixed
/// edges of a sliced image.
class Sprite : public Resource {
public:
    std::shared_ptr<Texture> texture;
    std::string name;
    Vector4 rect{0.0f};   ///< x, y, width, height in texture pixels, origin lower left
    Vector2 pivot{0.5f};  ///< in fractions of the rect
    Vector4 border{0.0f};
    float pixelsPerUnit = 100;

    /// The whole texture as one sprite.
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);
    Vector2 Size() const { return {rect.z, rect.w}; }
    /// Texture coordinates of the rect's lower-left and upper-right corners.
    Vector4 UVRect() const;
};

}  // namespace Engine
