#pragma once

#include "engine/gui/events/EventTrigger.h"
#include "engine/scene/Required.h"
#include "ui/input/RelayCallback.h"

namespace Oru {

/// What the pointer relays share: an event trigger whose pointer and drag
/// events go to plain callbacks taking the relay's node and the event data,
/// in place of the trigger's scene events. Selection is left to the base.
/// `Get` finds the relay of kind Self on a node, or adds one.
template <class Self>
class PointerRelay : public Engine::EventTrigger {
public:
    using VoidDelegate = RelayCallback<Engine::Node*, Engine::PointerEventData&>;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onDragBegin;
    VoidDelegate onDrag;
    VoidDelegate onDragEnd;

    static Self* Get(Engine::Node* go) {
        return Engine::Require(go, "the node").template GetOrAddComponent<Self>();
    }

    void OnPointerEnter(Engine::PointerEventData& data) override { Relay(onEnter, data); }
    void OnPointerExit(Engine::PointerEventData& data) override { Relay(onExit, data); }
    void OnDrag(Engine::PointerEventData& data) override { Relay(onDrag, data); }
    void OnPointerDown(Engine::PointerEventData& data) override { Relay(onDown, data); }
    void OnPointerUp(Engine::PointerEventData& data) override { Relay(onUp, data); }
    void OnPointerClick(Engine::PointerEventData& data) override { Relay(onClick, data); }
    void OnBeginDrag(Engine::PointerEventData& data) override { Relay(onDragBegin, data); }
    void OnEndDrag(Engine::PointerEventData& data) override { Relay(onDragEnd, data); }

private:
    void Relay(const VoidDelegate& callback, Engine::PointerEventData& data) {
        if (callback) {
            callback(&GetNode(), data);
        }
    }
};

}  // namespace Oru
