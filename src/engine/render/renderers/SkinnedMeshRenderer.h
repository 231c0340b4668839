#pragma once

#include "engine/render/renderers/Renderer.h"

namespace Engine {

class Node;

/// Draws a mesh bent by bones: each vertex follows up to four of `bones`
/// (nodes), weighted, from the pose the mesh's bind poses describe. Skinning
/// runs on the CPU when the renderer is drawn or baked and a bone has moved.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Node>> bones;  ///< by the indices of the mesh's bone weights
    Ref<Node> rootBone;

    /// The current pose into `into`, in this renderer's node space.
    void BakeMesh(Mesh& into);
    std::optional<Bounds> WorldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawItem>& out) override;

    static void Describe(TypeBuilder<SkinnedMeshRenderer>& type);

private:
    /// Poses `m_posed` for this frame; false when there is nothing to pose.
    bool Pose() const;

    mutable std::shared_ptr<Mesh> m_posed;
    mutable std::vector<Matrix4> m_skin;  ///< the bone matrices m_posed was skinned with
    mutable std::uint64_t m_posedVersion = 0;
};

}  // namespace Engine
