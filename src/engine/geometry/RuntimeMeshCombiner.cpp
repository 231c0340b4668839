/*
 * Gathers the drawn meshes of a target node, merges them into one mesh in this node's space and
 * puts the result on this node's own filter and renderer. The originals are touched only after the
 * merge, so a target with nothing to draw leaves the scene as it was.
 */
#include "engine/geometry/RuntimeMeshCombiner.h"

#include "engine/geometry/MeshCombiner.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"

namespace Engine {

bool RuntimeMeshCombiner::Combine() {
    if (!target) {
        return false;
    }
    std::vector<MeshFilter*> filters =
        includeChildren ? target->GetComponentsInChildren<MeshFilter>() : target->GetComponents<MeshFilter>();
    std::vector<CombineInstance> instances;
    std::vector<MeshRenderer*> renderers;
    for (MeshFilter* filter : filters) {
        auto* renderer = filter->GetComponent<MeshRenderer>();
        // This node's own filter is where the result goes. If it were gathered, a second call with
        // this node under the target would merge the earlier result into the new one.
        if (filter->node() == node() || !filter->sharedMesh || !renderer || !renderer->Enabled()) {
            continue;
        }
        instances.push_back({filter->sharedMesh,
                             MeshCombiner::RelativeTransform(GetNode(), filter->GetNode()),
                             renderer->sharedMaterials});
        renderers.push_back(renderer);
    }
    if (instances.empty()) {
        return false;
    }
    CombinedMesh combined = MeshCombiner::Combine(instances, mergeSubMeshes);
    // An existing filter and renderer are reused, so combining again replaces the earlier result.
    GetNode().GetOrAddComponent<MeshFilter>()->sharedMesh = combined.mesh;
    GetNode().GetOrAddComponent<MeshRenderer>()->sharedMaterials = combined.materials;
    for (MeshRenderer* renderer : renderers) {
        switch (originals) {
            case Originals::Keep:
                break;
            case Originals::DisableRenderers:
                renderer->SetEnabled(false);
                break;
            // Acts on the node rather than on its renderer, unlike DisableRenderers, so whatever
            // else the node carries is affected too.
            case Originals::Deactivate:
                renderer->GetNode().SetActive(false);
                break;
            case Originals::Destroy:
                Destroy(renderer->node());
                break;
        }
    }
    return true;
}

void RuntimeMeshCombiner::Describe(TypeBuilder<RuntimeMeshCombiner>& type) {
    type.Base<Component>()
        .Field("target", &RuntimeMeshCombiner::target)
        .Field("includeChildren", &RuntimeMeshCombiner::includeChildren)
        .Field("mergeSubMeshes", &RuntimeMeshCombiner::mergeSubMeshes)
        .Field("originals", &RuntimeMeshCombiner::originals)
        .Method("Combine", &RuntimeMeshCombiner::Combine);
}

}  // namespace Engine
