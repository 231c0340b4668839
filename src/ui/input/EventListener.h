#pragma once

#include "engine/gui/events/EventHandlers.h"
#include "ui/input/PointerRelay.h"

/// The game's pointer relay: assign `onClick`, `onDrag` and the others on any
/// UI node through `EventListener::Get(node)`.
class EventListener : public Oru::PointerRelay<EventListener> {
public:
    /// Hands the event on to the nearest node above `current` that handles
    /// kind Handler (`current` itself never), through `function`
    /// (handler, data). Does nothing when there is none.
    template <class Handler, class Function>
    static void PassEvent(Engine::PointerEventData& data, Function function, Engine::Node* current) {
        Engine::Node* parent = current ? current->Parent() : nullptr;
        Engine::ExecuteEvents::ExecuteHierarchy<Handler>(parent, data, function);
    }

    static void Describe(Engine::TypeBuilder<EventListener>& type);
};
