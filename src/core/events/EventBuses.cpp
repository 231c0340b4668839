#include "core/events/EventBuses.h"

#include <array>

#include "engine/reflect/TypeBuilder.h"

namespace {

/// Scripts hand listeners over as functions of one value; the bus keeps them
/// under the same target and name, so that removing the same function works.
using ScriptListener = Engine::Delegate<void(Engine::Value)>;

Oru::ObjEvtListener WithPayload(const ScriptListener& listener) {
    if (!listener) {
        return {};
    }
    return Oru::ObjEvtListener(listener.Target(), listener.GetName(),
                               [listener](const Engine::Value& payload) { listener(payload); });
}

template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int id) {
    if (id >= 0 && static_cast<std::size_t>(id) < N) {
        return std::string(names[id]);
    }
    return std::to_string(id);
}

}  // namespace

std::string FXEventManager::Name(int id) {
    static constexpr std::array<std::string_view, 3> kNames = {"kNone", "kSpawn", "kDestroy"};
    return NameOf(kNames, id);
}

std::string RoleEditEventManager::Name(int id) {
    static constexpr std::array<std::string_view, 8> kNames = {"kNone",       "kSpawnFX",  "kDestroyFX",
                                                               "kStartTrans", "kEndTrans", "kShakeScreen",
                                                               "kStopFrame",  "kAtkTime"};
    return NameOf(kNames, id);
}

namespace Oru {

void CrossCtxEvtManager::Describe(Engine::TypeBuilder<CrossCtxEvtManager>& type) {
    type.Static(
            "AddEvtListener",
            +[](std::string id, ScriptListener l) { return AddEvtListener(id, WithPayload(l)); })
        .Static(
            "RemoveEvtListener",
            +[](std::string id, ScriptListener l) { return RemoveEvtListener(id, WithPayload(l)); })
        .Static(
            "PubEvt", +[](std::string id, Engine::Value payload) { return PubEvt(id, payload); })
        .Static(
            "AddNoArgEvtListener", +[](std::string id, EvtListener l) { return AddNoArgEvtListener(id, l); })
        .Static(
            "RemoveNoArgEvtListener",
            +[](std::string id, EvtListener l) { return RemoveNoArgEvtListener(id, l); })
        .Static(
            "PubNoArgEvt", +[](std::string id) { return PubNoArgEvt(id); });
}

// A script cannot choose between overloads of one arity, so the forms with a
// payload carry "Obj" in their names.
void MainCtxEvtManager::Describe(Engine::TypeBuilder<MainCtxEvtManager>& type) {
    type.Static(
            "AddEvtListener", +[](std::string id, EvtListener l) { return AddEvtListener(id, l); })
        .Static(
            "RemoveEvtListener", +[](std::string id, EvtListener l) { return RemoveEvtListener(id, l); })
        .Static(
            "AddObjEvtListener",
            +[](std::string id, ScriptListener l) { return AddEvtListener(id, WithPayload(l)); })
        .Static(
            "RemoveObjEvtListener",
            +[](std::string id, ScriptListener l) { return RemoveEvtListener(id, WithPayload(l)); })
        .Static(
            "PubEvt", +[](std::string id) { return PubEvt(id); })
        .Static(
            "PubEvt", +[](std::string id, Engine::Value payload) { return PubEvt(id, payload); });
}

}  // namespace Oru

void GameCtxEvtManager::Describe(Engine::TypeBuilder<GameCtxEvtManager>& type) {
    type.Static(
            "AddEvtListener", +[](std::string id, Oru::EvtListener l) { return AddEvtListener(id, l); })
        .Static(
            "RemoveEvtListener", +[](std::string id, Oru::EvtListener l) { return RemoveEvtListener(id, l); })
        .Static(
            "AddObjEvtListener",
            +[](std::string id, ScriptListener l) { return AddEvtListener(id, WithPayload(l)); })
        .Static(
            "RemoveObjEvtListener",
            +[](std::string id, ScriptListener l) { return RemoveEvtListener(id, WithPayload(l)); })
        .Static(
            "DispatchEvt", +[](std::string id) { return DispatchEvt(id); })
        .Static(
            "PubEvt", +[](std::string id, Engine::Value payload) { return PubEvt(id, payload); });
}
