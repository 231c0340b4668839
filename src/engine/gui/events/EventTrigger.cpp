/*
 * Registers EventTrigger's scene events with the reflection system, each under its own member
 * name.
 */
#include "engine/gui/events/EventTrigger.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

// The handlers in the header only invoke these fields, so an event added there needs a Field line
// here as well to be reachable through reflection. The names are plain strings: renaming a member
// does not change the registered name.
void EventTrigger::Describe(TypeBuilder<EventTrigger>& type) {
    type.Base<Component>()
        .Field("onPointerEnter", &EventTrigger::onPointerEnter)
        .Field("onPointerExit", &EventTrigger::onPointerExit)
        .Field("onPointerDown", &EventTrigger::onPointerDown)
        .Field("onPointerUp", &EventTrigger::onPointerUp)
        .Field("onPointerClick", &EventTrigger::onPointerClick)
        .Field("onInitializePotentialDrag", &EventTrigger::onInitializePotentialDrag)
        .Field("onBeginDrag", &EventTrigger::onBeginDrag)
        .Field("onDrag", &EventTrigger::onDrag)
        .Field("onEndDrag", &EventTrigger::onEndDrag)
        .Field("onDrop", &EventTrigger::onDrop)
        .Field("onScroll", &EventTrigger::onScroll)
        .Field("onSelect", &EventTrigger::onSelect)
        .Field("onDeselect", &EventTrigger::onDeselect)
        .Field("onUpdateSelected", &EventTrigger::onUpdateSelected);
}

}  // namespace Engine
