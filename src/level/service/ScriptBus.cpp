/*
 * Passes script publishing and listening on to CrossCtxEvtManager, turning a script delegate into
 * the listener type that bus takes. Adding and removing both go through Wrap, so the two calls
 * build listeners that compare equal.
 */
#include "level/service/ScriptBus.h"

#include "core/events/EventBuses.h"

namespace Oru {

namespace {

/// The bus's own listener for a script function; equal for the same function.
ObjEvtListener Wrap(const ScriptBus::Listener& listener) {
    // Target and name carry the identity. The lambda is a new object on each call and cannot be
    // compared, so removal relies on these two.
    return ObjEvtListener(listener.Target(), listener.GetName(),
                          [listener](const Engine::Value& payload) { listener(payload); });
}

}  // namespace

bool ScriptBus::PubEvt(const std::string& id, Engine::Value payload) {
    return CrossCtxEvtManager::PubEvt(id, payload);
}

bool ScriptBus::PubNoArgEvt(const std::string& id) {
    return CrossCtxEvtManager::PubNoArgEvt(id);
}

bool ScriptBus::AddEvtListener(const std::string& id, Listener listener) {
    return CrossCtxEvtManager::AddEvtListener(id, Wrap(listener));
}

bool ScriptBus::RemoveEvtListener(const std::string& id, Listener listener) {
    return CrossCtxEvtManager::RemoveEvtListener(id, Wrap(listener));
}

void ScriptBus::Describe(Engine::TypeBuilder<ScriptBus>& type) {
    type.Static("PubEvt", &ScriptBus::PubEvt)
        .Static("PubNoArgEvt", &ScriptBus::PubNoArgEvt)
        .Static("AddEvtListener", &ScriptBus::AddEvtListener)
        .Static("RemoveEvtListener", &ScriptBus::RemoveEvtListener);
}

}  // namespace Oru
