/*
 * Shares materials between renderers until one asks for its own, and turns a mesh with its
 * materials into draw items. m_private runs parallel to sharedMaterials and marks the slots this
 * renderer owns: the setters update its first entry, and materials() does the copying.
 * AddSubMeshes builds its items through MakeItem. Enabling and disabling adds the renderer to
 * RenderSystem and removes it.
 */
#include "engine/render/renderers/Renderer.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/scene/Node.h"

namespace Engine {

void MarkVisible(Renderer& renderer, bool visible) {
    renderer.m_visible = visible;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials.front() = std::move(material);
    }
    if (!m_private.empty()) {
        // The new first material is shared, so materials() has to copy it before handing it out.
        m_private.front() = false;
    }
}

std::shared_ptr<Material> Renderer::material() {
    if (sharedMaterials.empty()) {
        return nullptr;
    }
    // Goes through materials(), so every slot is copied, not only the first.
    return materials().front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    m_private.resize(std::max<std::size_t>(m_private.size(), 1));
    // Marked private without a copy: the caller hands over a material meant for this renderer
    // alone.
    m_private.front() = true;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    m_private.resize(sharedMaterials.size(), false);
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (!m_private[i] && sharedMaterials[i]) {
            sharedMaterials[i] = sharedMaterials[i]->Clone();
        }
        m_private[i] = true;
    }
    return sharedMaterials;
}

DrawItem Renderer::MakeItem(std::shared_ptr<const Mesh> mesh, int subMesh, const Matrix4& model) const {
    DrawItem item;
    item.mesh = std::move(mesh);
    item.subMesh = subMesh;
    if (!sharedMaterials.empty()) {
        // Past the end the last material repeats: with 2 materials, sub-meshes 0, 1 and 2 use
        // slots 0, 1 and 1.
        item.material = sharedMaterials[std::min<std::size_t>(subMesh, sharedMaterials.size() - 1)];
    }
    item.model = model;
    item.sortingOrder = sortingOrder;
    item.layer = static_cast<unsigned>(GetNode().Layer());
    item.castShadows = castShadows;
    item.receiveShadows = receiveShadows;
    return item;
}

void Renderer::AddSubMeshes(const std::shared_ptr<const Mesh>& mesh, const Matrix4& model,
                            std::vector<DrawItem>& out) const {
    for (int i = 0; i < mesh->SubMeshCount(); ++i) {
        DrawItem item = MakeItem(mesh, i, model);
        if (item.material && !mesh->Triangles(i).empty()) {
            out.push_back(std::move(item));
        }
    }
}

void Renderer::OnEnable() {
    RenderSystem::Add(this);
}

void Renderer::OnDisable() {
    RenderSystem::Remove(this);
    m_visible = false;
}

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Base<Component>()
        .Field("materials", &Renderer::sharedMaterials)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Property("material", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial)
        .Property("isVisible", &Renderer::IsVisible);
}

Bounds TransformBounds(const Bounds& bounds, const Matrix4& transform) {
    Vector3 center = Vector3(transform * Vector4(bounds.center, 1.0f));
    Matrix4 absolute = transform;
    for (int c = 0; c < 3; ++c) {
        // Absolute values keep the turned axes from cancelling out: extents (1, 1, 0) turned 45
        // degrees about z give x = 0.71 + 0.71 = 1.41, where signed values would give 0.
        absolute[c] = glm::abs(absolute[c]);
    }
    // The zero w leaves the translation out, as the centre already carries it.
    Vector3 extents = Vector3(absolute * Vector4(bounds.extents, 0.0f));
    return {center, extents};
}

}  // namespace Engine
