#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Marks a node whose mesh collider may be painted, and holds the texture the
/// paint goes into. Left unset, it is taken when the surface wakes from the
/// main texture of the node's renderer: a copy of it, given to the renderer's
/// own material, so that the paint shows here and nowhere else.
class PaintableSurface : public Component {
public:
    std::shared_ptr<Texture> texture;

    static void Describe(TypeBuilder<PaintableSurface>& type);

private:
    void Awake() override;
};

}  // namespace Engine
