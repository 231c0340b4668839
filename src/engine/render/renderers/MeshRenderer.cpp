/*
 * Draws the mesh held by its node's MeshFilter, looking the filter up on each call, so a changed
 * mesh or a removed filter takes effect at once.
 */
#include "engine/render/renderers/MeshRenderer.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/scene/Node.h"

namespace Engine {

std::optional<Bounds> MeshRenderer::WorldBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    // A mesh without vertices has no box to cull, so it counts as nothing to draw.
    if (!filter || !filter->sharedMesh || filter->sharedMesh->VertexCount() == 0) {
        return std::nullopt;
    }
    return TransformBounds(filter->sharedMesh->GetBounds(), GetNode().LocalToWorld());
}

void MeshRenderer::Collect(const Camera& /*camera*/, std::vector<DrawItem>& out) {
    if (const MeshFilter* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh) {
        AddSubMeshes(filter->sharedMesh, GetNode().LocalToWorld(), out);
    }
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Base<Renderer>();
}

}  // namespace Engine
