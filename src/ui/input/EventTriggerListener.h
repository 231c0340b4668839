/*
 * Lets code attach plain callbacks to a node's presses and selection: the overrides drop the event
 * data and hand their slot to Relay, which calls it with the component's own node. They do not
 * call the base versions.
 */
#pragma once

#include "engine/gui/events/EventTrigger.h"
#include "engine/scene/Required.h"
#include "ui/input/RelayCallback.h"

/// A relay of presses and selection whose callbacks take the node only. Drags
/// are left to the base trigger's scene events.
class EventTriggerListener : public Engine::EventTrigger {
public:
    using VoidDelegate = Oru::RelayCallback<Engine::Node*>;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onSelect;
    VoidDelegate onUpdateSelect;

    // An existing listener is returned before a new one is added, so repeated calls on a node
    // share the same callback slots.
    static EventTriggerListener* Get(Engine::Node* go) {
        return Engine::Require(go, "the node").GetOrAddComponent<EventTriggerListener>();
    }

    void OnPointerEnter(Engine::PointerEventData&) override { Relay(onEnter); }
    void OnPointerExit(Engine::PointerEventData&) override { Relay(onExit); }
    void OnPointerDown(Engine::PointerEventData&) override { Relay(onDown); }
    void OnPointerUp(Engine::PointerEventData&) override { Relay(onUp); }
    void OnPointerClick(Engine::PointerEventData&) override { Relay(onClick); }
    void OnSelect(Engine::BaseEventData&) override { Relay(onSelect); }
    void OnUpdateSelected(Engine::BaseEventData&) override { Relay(onUpdateSelect); }

    static void Describe(Engine::TypeBuilder<EventTriggerListener>& type);

private:
    void Relay(const VoidDelegate& callback) {
        // A slot nobody assigned is empty, and its event then ends here.
        if (callback) {
            callback(&GetNode());
        }
    }
};
