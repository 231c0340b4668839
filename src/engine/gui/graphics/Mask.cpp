/*
 * Registers both mask components for reflection on top of Component; only Mask adds a field.
 */
#include "engine/gui/graphics/Mask.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

void Mask::Describe(TypeBuilder<Mask>& type) {
    type.Base<Component>().Field("showMaskGraphic", &Mask::showMaskGraphic);
}

void RectMask2D::Describe(TypeBuilder<RectMask2D>& type) {
    type.Base<Component>();
}

}  // namespace Engine
