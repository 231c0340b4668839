#include "engine/paint/PaintableSurface.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

void PaintableSurface::Describe(TypeBuilder<PaintableSurface>& type) {
    type.Base<Component>().Field("texture", &PaintableSurface::texture);
}

}  // namespace Engine
