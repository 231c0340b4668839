/*
 * Turns a sprite into a four-vertex mesh and one draw item. The bounds query and the draw
 * collection share a rebuild step that reuses the quad until its inputs change. Drawing also keeps
 * a clone of the shared material, so setting the sprite's texture does not touch the material
 * other renderers may use.
 */
#include "engine/render/renderers/SpriteRenderer.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {
constexpr const char* kSpriteShader = "shaders/sprite.shader";
}

// Needs a sprite: both callers return early without one, because the code below the key check
// dereferences it.
void SpriteRenderer::Rebuild() const {
    auto key = std::make_tuple(sprite.get(), sprite ? sprite->rect : Vector4(0.0f),
                               sprite ? sprite->pivot : Vector2(0.0f), color, flipX, flipY);
    if (m_quad && key == m_built) {
        return;
    }
    m_built = key;
    if (!m_quad) {
        m_quad = std::make_shared<Mesh>();
        m_quad->SetName("Sprite");
    }
    Vector2 size = sprite->Size() / sprite->pixelsPerUnit;
    // Puts the pivot on the node's origin: a size of 2 by 1 with pivot (0.5, 0) gives lo (-1, 0)
    // and hi (1, 1).
    Vector2 lo = -sprite->pivot * size;
    Vector2 hi = lo + size;
    Vector4 uv = sprite->UVRect();
    // Flipping swaps texture coordinates and leaves positions alone, so bounds and triangle
    // winding stay the same.
    float u0 = flipX ? uv.z : uv.x;
    float u1 = flipX ? uv.x : uv.z;
    float v0 = flipY ? uv.w : uv.y;
    float v1 = flipY ? uv.y : uv.w;
    m_quad->Clear();
    m_quad->SetPositions({{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}});
    m_quad->SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
    m_quad->SetUV({{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    m_quad->SetColors(std::vector<Color>(4, color));
    m_quad->SetTriangles({0, 1, 2, 0, 2, 3});
}

std::optional<Bounds> SpriteRenderer::WorldBounds() const {
    if (!sprite || !sprite->texture) {
        return std::nullopt;
    }
    Rebuild();
    return TransformBounds(m_quad->GetBounds(), GetNode().LocalToWorld());
}

void SpriteRenderer::Collect(const Camera& /*camera*/, std::vector<DrawItem>& out) {
    if (!sprite || !sprite->texture) {
        return;
    }
    Rebuild();
    std::shared_ptr<Material> source = sharedMaterial();
    if (!source) {
        SetSharedMaterial(std::make_shared<Material>(Resources::Load<Shader>(kSpriteShader)));
        source = sharedMaterial();
    }
    // The private copy follows every change of the material it copies.
    if (!m_material || m_materialSource != source.get() || m_sourceVersion != source->Version()) {
        m_material = source->Clone();
        m_materialSource = source.get();
        m_sourceVersion = source->Version();
    }
    // A fresh clone carries the source's texture, and the sprite may have changed since the last
    // draw, so this is checked on every call.
    if (m_material->mainTexture() != sprite->texture) {
        m_material->SetMainTexture(sprite->texture);
    }
    DrawItem item = MakeItem(m_quad, 0, GetNode().LocalToWorld());
    item.material = m_material;
    out.push_back(std::move(item));
}

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    type.Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace Engine
