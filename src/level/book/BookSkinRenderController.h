#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "level/book/PageGeometry.h"

namespace Engine {
class SkinnedMeshRenderer;
}

/// Lifts the book's cover above the page items while the book closes over
/// them: the cover is each renderer's second material. The book's closing
/// clip calls SkinRenderTop by a clip event. Left empty, the list takes the
/// skinned renderers below this node when it wakes: the book's model is
/// placed there as it wakes, after the template's references were made.
class BookSkinRenderController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> bookSkinRenderers;
    int topSkinRenderOrder = PageGeometry::kCoverQueue;

    void SkinRenderTop();

    static void Describe(Engine::TypeBuilder<BookSkinRenderController>& type);

private:
    void Awake() override;
};
