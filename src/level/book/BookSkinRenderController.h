#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "level/book/PageGeometry.h"

namespace Engine {
class SkinnedMeshRenderer;
}

/// Lifts the book's cover above the page items while the book closes over
/// them: the cover is each renderer's second material. The book's closing
/// clip calls SkinRenderTop by a clip event.
class BookSkinRenderController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> bookSkinRenderers;
    int topSkinRenderOrder = PageGeometry::kCoverQueue;

    void SkinRenderTop();

    static void Describe(Engine::TypeBuilder<BookSkinRenderController>& type);
};
