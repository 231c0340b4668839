/*
 * Registers the listener for reflection under EventTrigger, with none of its callbacks exposed.
 */
#include "ui/input/EventTriggerListener.h"

#include "engine/reflect/TypeBuilder.h"

void EventTriggerListener::Describe(Engine::TypeBuilder<EventTriggerListener>& type) {
    type.Base<Engine::EventTrigger>();
}
