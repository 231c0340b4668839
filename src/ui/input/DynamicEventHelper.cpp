/*
 * Registers the relay for reflection directly under the engine's trigger, without naming
 * PointerRelay.
 */
#include "ui/input/DynamicEventHelper.h"

#include "engine/reflect/TypeBuilder.h"

void DynamicEventHelper::Describe(Engine::TypeBuilder<DynamicEventHelper>& type) {
    type.Base<Engine::EventTrigger>();
}
