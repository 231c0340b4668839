#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {

/// Merges what a target node draws into one mesh on its own node, so that a
/// whole arrangement (a page with the items placed on it) can be moved,
/// copied or cut as one piece.
///
/// `Combine` gathers the mesh filters with mesh renderers on the target (and
/// on its active descendants with `includeChildren`), merges their meshes
/// into this node's space and gives this node a MeshFilter and MeshRenderer
/// holding the result and its materials. The originals are then treated as
/// `originals` says. Main thread only.
class RuntimeMeshCombiner : public Component {
public:
    enum class Originals { Keep, DisableRenderers, Deactivate, Destroy };

    Ref<Node> target;
    bool includeChildren = true;
    /// One sub-mesh for everything, drawn with the first material; otherwise
    /// one per distinct material.
    bool mergeSubMeshes = false;
    Originals originals = Originals::DisableRenderers;

    /// Combines `target`; false when it has nothing to draw.
    bool Combine();

    static void Describe(TypeBuilder<RuntimeMeshCombiner>& type);
};

}  // namespace Engine
