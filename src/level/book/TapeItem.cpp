/*
 * Registers the tape marker with its component base alone.
 */
#include "level/book/TapeItem.h"

#include "engine/reflect/TypeBuilder.h"

void TapeItem::Describe(Engine::TypeBuilder<TapeItem>& type) {
    type.Base<Engine::Component>();
}
