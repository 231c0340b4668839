/*
 * Hands out a filter's mesh, cloning a shared one the first time a private one is asked for.
 */
#include "engine/render/renderers/MeshFilter.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // A mesh assigned straight to sharedMesh does not match m_private, so it is cloned too.
    if (sharedMesh && sharedMesh.get() != m_private) {
        sharedMesh = sharedMesh->Clone();
        m_private = sharedMesh.get();
    }
    return sharedMesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh = std::move(mesh);
    m_private = sharedMesh.get();
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh = std::move(mesh);
}

void MeshFilter::Describe(TypeBuilder<MeshFilter>& type) {
    type.Base<Component>().Field("mesh", &MeshFilter::sharedMesh);
}

}  // namespace Engine
