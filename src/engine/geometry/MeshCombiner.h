#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Node;

/// One mesh to merge: its placement in the combined mesh's space and the
/// materials of its sub-meshes (the last one serves any further sub-mesh; none
/// counts as one null material).
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 transform{1.0f};
    std::vector<std::shared_ptr<Material>> materials;
};

/// A merged mesh and the material of each of its sub-meshes.
struct CombinedMesh {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
};

/// Merges meshes into one, so that a whole arrangement (a page with what is
/// placed on it) can be drawn, copied or cut as one piece.
///
/// Positions, normals and tangents are carried into the combined space; a
/// mirroring transform turns its triangles' winding so that fronts stay in
/// front. Texture coordinates, second coordinates and colours are kept; a
/// mesh that lacks an attribute others have contributes zeros (white for
/// colours). Skin weights are not carried. Main thread only, like meshes.
class MeshCombiner {
public:
    /// With `mergeSubMeshes` every triangle lands in one sub-mesh drawn with
    /// the first material met; otherwise sub-meshes that share a material are
    /// joined, one per distinct material in the order they are first met.
    static CombinedMesh Combine(std::span<const CombineInstance> instances, bool mergeSubMeshes = false);

    /// The transform that carries `from`'s local space into `into`'s, for
    /// CombineInstance::transform.
    static Matrix4 RelativeTransform(const Node& into, const Node& from);
};

}  // namespace Engine
