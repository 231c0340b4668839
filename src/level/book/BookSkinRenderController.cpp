/*
 * Raises the render queue of the second material on skinned renderers that are active in the
 * hierarchy. Awake fills the list once if it was left empty, and SkinRenderTop then works from
 * that list without searching again.
 */
#include "level/book/BookSkinRenderController.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/scene/Node.h"

namespace {

// Index into a renderer's materials: a renderer needs at least two, and SkinRenderTop passes over
// one with fewer.
constexpr std::size_t kCoverMaterial = 1;

}  // namespace

void BookSkinRenderController::Awake() {
    if (bookSkinRenderers.empty()) {
        for (Engine::SkinnedMeshRenderer* renderer :
             GetNode().GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true)) {
            bookSkinRenderers.emplace_back(renderer);
        }
    }
}

void BookSkinRenderController::SkinRenderTop() {
    for (const Engine::Ref<Engine::SkinnedMeshRenderer>& renderer : bookSkinRenderers) {
        if (!renderer || !renderer->GetNode().ActiveInHierarchy()) {
            continue;
        }
        const auto& materials = renderer->materials();
        if (materials.size() > kCoverMaterial) {
            // With the defaults, 4000 draws after item queues 3005 to 3999, which leaves room for
            // 995 stacked items.
            materials[kCoverMaterial]->SetRenderQueue(topSkinRenderOrder);
        }
    }
}

void BookSkinRenderController::Describe(Engine::TypeBuilder<BookSkinRenderController>& type) {
    type.Base<Engine::Component>()
        .Field("bookSkinRenderers", &BookSkinRenderController::bookSkinRenderers)
        .Field("topSkinRenderOrder", &BookSkinRenderController::topSkinRenderOrder)
        .Method("SkinRenderTop", &BookSkinRenderController::SkinRenderTop);
}
