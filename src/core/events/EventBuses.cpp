/*
 * Describes the event buses to scripts and turns enumeration ids into the text that the listener
 * tables are keyed by. A script's payload listener passes through WithPayload on adding and on
 * removing, which gives it the delegate type the bus stores. Listeners without argument and
 * publish calls go straight to the bus. The names registered here differ from bus to bus, so a
 * script call written for one bus may mean another form on the next.
 */
#include "core/events/EventBuses.h"

#include <array>

#include "engine/reflect/TypeBuilder.h"

namespace {

/// Scripts hand listeners over as functions of one value; the bus keeps them
/// under the same target and name, so that removing the same function works.
using ScriptListener = Engine::Delegate<void(Engine::Value)>;

Oru::ObjEvtListener WithPayload(const ScriptListener& listener) {
    // A null listener has to stay null: wrapped, it would look like a real one, and the bus would
    // store it and call it on publish.
    if (!listener) {
        return {};
    }
    // The lambda holds its own copy of the listener, because the wrapper stays in the bus's table
    // after this call has returned.
    return Oru::ObjEvtListener(listener.Target(), listener.GetName(),
                               [listener](const Engine::Value& payload) { listener(payload); });
}

template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int id) {
    // With three names, id 2 gives the third name, while 3 and -1 give "3" and "-1", so an unknown
    // id still has a key of its own.
    if (id >= 0 && static_cast<std::size_t>(id) < N) {
        return std::string(names[id]);
    }
    return std::to_string(id);
}

/// The listener half of the script face of the main and game buses. A script cannot choose
/// between overloads of one arity, so the forms with a payload carry "Obj" in their names.
template <class Bus>
Engine::TypeBuilder<Bus>& DescribeListeners(Engine::TypeBuilder<Bus>& type) {
    // Returns the builder so that the caller can chain its publish calls, which are not the same
    // on both buses.
    return type
        .Static(
            "AddEvtListener",
            +[](const std::string& id, const Oru::EvtListener& l) { return Bus::AddEvtListener(id, l); })
        .Static(
            "RemoveEvtListener",
            +[](const std::string& id, const Oru::EvtListener& l) { return Bus::RemoveEvtListener(id, l); })
        .Static(
            "AddObjEvtListener",
            +[](const std::string& id, const ScriptListener& l) {
                return Bus::AddEvtListener(id, WithPayload(l));
            })
        .Static(
            "RemoveObjEvtListener", +[](const std::string& id, const ScriptListener& l) {
                // Builds a second wrapper, which finds the stored one by equality and not by
                // identity.
                return Bus::RemoveEvtListener(id, WithPayload(l));
            });
}

}  // namespace

std::string FXEventManager::Name(int id) {
    // The names are indexed by value, so their order must follow FXEvtEnum: 1 gives "kSpawn".
    static constexpr std::array<std::string_view, 3> kNames = {"kNone", "kSpawn", "kDestroy"};
    return NameOf(kNames, id);
}

std::string RoleEditEventManager::Name(int id) {
    // Same rule for RoleEditEvtEnum: a member inserted in only one of the two places would shift
    // the names after it.
    static constexpr std::array<std::string_view, 8> kNames = {"kNone",       "kSpawnFX",  "kDestroyFX",
                                                               "kStartTrans", "kEndTrans", "kShakeScreen",
                                                               "kStopFrame",  "kAtkTime"};
    return NameOf(kNames, id);
}

namespace Oru {

// On this bus the plain names AddEvtListener and RemoveEvtListener take listeners with a payload,
// and the forms without one carry "NoArg"; the other two buses do the reverse and mark the payload
// forms with "Obj".
void CrossCtxEvtManager::Describe(Engine::TypeBuilder<CrossCtxEvtManager>& type) {
    type.Static(
            "AddEvtListener", +[](const std::string& id,
                                  const ScriptListener& l) { return AddEvtListener(id, WithPayload(l)); })
        .Static(
            "RemoveEvtListener",
            +[](const std::string& id, const ScriptListener& l) {
                return RemoveEvtListener(id, WithPayload(l));
            })
        .Static(
            "PubEvt",
            +[](const std::string& id, const Engine::Value& payload) { return PubEvt(id, payload); })
        .Static(
            "AddNoArgEvtListener",
            +[](const std::string& id, const EvtListener& l) { return AddNoArgEvtListener(id, l); })
        .Static(
            "RemoveNoArgEvtListener",
            +[](const std::string& id, const EvtListener& l) { return RemoveNoArgEvtListener(id, l); })
        .Static(
            "PubNoArgEvt", +[](const std::string& id) { return PubNoArgEvt(id); });
}

void MainCtxEvtManager::Describe(Engine::TypeBuilder<MainCtxEvtManager>& type) {
    // PubEvt is registered twice; the two forms differ in their number of arguments.
    DescribeListeners(type)
        .Static(
            "PubEvt", +[](const std::string& id) { return PubEvt(id); })
        .Static(
            "PubEvt",
            +[](const std::string& id, const Engine::Value& payload) { return PubEvt(id, payload); });
}

}  // namespace Oru

// Publishing without a payload is called DispatchEvt here, and PubEvt exists only with one.
void GameCtxEvtManager::Describe(Engine::TypeBuilder<GameCtxEvtManager>& type) {
    DescribeListeners(type)
        .Static(
            "DispatchEvt", +[](const std::string& id) { return DispatchEvt(id); })
        .Static(
            "PubEvt",
            +[](const std::string& id, const Engine::Value& payload) { return PubEvt(id, payload); });
}
