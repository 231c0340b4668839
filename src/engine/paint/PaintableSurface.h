#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Marks a node whose mesh collider may be painted, and holds the texture the
/// paint goes into (normally the texture its material draws, shared with the
/// renderer so that the paint shows).
class PaintableSurface : public Component {
public:
    std::shared_ptr<Texture> texture;

    static void Describe(TypeBuilder<PaintableSurface>& type);
};

}  // namespace Engine
