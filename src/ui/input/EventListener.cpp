#include "ui/input/EventListener.h"

#include "engine/reflect/CallbackValues.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/host/ScriptCallbacks.h"

namespace {

/// How a script sees the relay: its action takes the node and the pointer's
/// screen position in place of the whole event data.
using ScriptAction = Engine::Delegate<void(Engine::Node*, Script::PointerEvent)>;

EventListener::VoidDelegate::Target FromScript(const ScriptAction& action) {
    if (!action) {
        return {};
    }
    return {action.Target(), action.GetName(), [action](Engine::Node* node, Engine::PointerEventData& data) {
                action(node, Script::PointerEvent{Engine::Value(data.position)});
            }};
}

/// A write-only callback property of the relay for scripts.
using Relay = Oru::PointerRelay<EventListener>;

template <Relay::VoidDelegate Relay::*Slot>
void Relayed(Engine::TypeBuilder<EventListener>& type, const char* name) {
    type.Property(
        name, [](const EventListener&) { return ScriptAction(); },
        [](EventListener& listener, const ScriptAction& action) { listener.*Slot = FromScript(action); });
}

}  // namespace

void EventListener::Describe(Engine::TypeBuilder<EventListener>& type) {
    type.Base<Engine::EventTrigger>().Static("Get", &EventListener::Get);
    Relayed<&Relay::onClick>(type, "onClick");
    Relayed<&Relay::onDown>(type, "onDown");
    Relayed<&Relay::onEnter>(type, "onEnter");
    Relayed<&Relay::onExit>(type, "onExit");
    Relayed<&Relay::onUp>(type, "onUp");
    Relayed<&Relay::onDragBegin>(type, "onDragBegin");
    Relayed<&Relay::onDrag>(type, "onDrag");
    Relayed<&Relay::onDragEnd>(type, "onDragEnd");
}
