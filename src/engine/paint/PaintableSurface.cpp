/*
 * Gives a surface its own texture to paint on when none was set. Without a renderer, material or
 * main texture it stays null, and DecalPainter then treats the surface as a miss.
 */
#include "engine/paint/PaintableSurface.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/Node.h"

namespace Engine {

void PaintableSurface::Awake() {
    auto* renderer = GetComponent<Renderer>();
    if (texture || !renderer || !renderer->sharedMaterial() || !renderer->sharedMaterial()->mainTexture()) {
        return;
    }
    texture = std::make_shared<Texture>(*renderer->sharedMaterial()->mainTexture());
    // Surface and material hold the same texture object, so later stamps need no new assignment.
    renderer->material()->SetMainTexture(texture);
}

void PaintableSurface::Describe(TypeBuilder<PaintableSurface>& type) {
    type.Base<Component>().Field("texture", &PaintableSurface::texture);
}

}  // namespace Engine
