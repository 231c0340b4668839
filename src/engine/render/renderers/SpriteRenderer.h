#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/renderers/Renderer.h"

namespace Engine {

/// Draws a sprite as a quad in its node's xy plane, facing -z, sized by the
/// sprite's pixels per unit and placed by its pivot. Without a material it
/// uses "shaders/sprite.shader". Each renderer keeps a private material that
/// carries its sprite's texture.
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color{1.0f};
    bool flipX = false;
    bool flipY = false;

    std::optional<Bounds> WorldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawItem>& out) override;

    static void Describe(TypeBuilder<SpriteRenderer>& type);

private:
    void Rebuild() const;

    mutable std::shared_ptr<Mesh> m_quad;
    std::shared_ptr<Material> m_material;
    const Material* m_materialSource = nullptr;
    std::uint64_t m_sourceVersion = 0;
    mutable std::tuple<const Sprite*, Vector4, Vector2, Color, bool, bool> m_built;
};

}  // namespace Engine
