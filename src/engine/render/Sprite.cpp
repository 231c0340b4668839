/*
 * Builds a sprite over a full texture and turns a sprite's pixel rect into texture coordinates.
 */
#include "engine/render/Sprite.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->name = texture->Name();
    // Moved last, because the rect and name above still read from the texture.
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

Vector4 Sprite::UVRect() const {
    if (!texture) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    float w = static_cast<float>(texture->Width());
    float h = static_cast<float>(texture->Height());
    // A rect of (32, 0, 32, 64) on a 64x64 texture gives (0.5, 0, 1, 1).
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

}  // namespace Engine
