#include "ui/input/EventListener.h"

#include "engine/reflect/TypeBuilder.h"

void EventListener::Describe(Engine::TypeBuilder<EventListener>& type) {
    type.Base<Engine::EventTrigger>();
}
