#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Holds the mesh its node's MeshRenderer draws. `mesh()` gives this filter a
/// private copy on first use; `sharedMesh` is the shared one.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;

    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    static void Describe(TypeBuilder<MeshFilter>& type);

private:
    const Mesh* m_private = nullptr;
};

}  // namespace Engine
