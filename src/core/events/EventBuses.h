#pragma once

#include <string>
#include <string_view>

#include "core/events/EventBus.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Oru {

/// The game-wide bus: application pause, focus and quit, update and download
/// progress, received network messages, tool and step events, gestures.
class CrossCtxEvtManager : public BaseEvtManager<CrossCtxEvtManager> {
public:
    static bool AddEvtListener(std::string_view id, const ObjEvtListener& l) {
        return AddEventCallback(id, l);
    }
    static bool RemoveEvtListener(std::string_view id, const ObjEvtListener& l) { return RemoveEvent(id, l); }
    static bool PubEvt(std::string_view id, const Engine::Value& ctx) { return TriggerEvent(id, ctx); }
    static bool AddNoArgEvtListener(std::string_view id, const EvtListener& l) {
        return AddEventCallback(id, l);
    }
    static bool RemoveNoArgEvtListener(std::string_view id, const EvtListener& l) {
        return RemoveEvent(id, l);
    }
    static bool PubNoArgEvt(std::string_view id) { return TriggerEvent(id); }

    static void Describe(Engine::TypeBuilder<CrossCtxEvtManager>& type);
};

/// The main-flow bus: step events, sound pause and resume, the end of the
/// first-run release.
class MainCtxEvtManager : public BaseEvtManager<MainCtxEvtManager> {
public:
    static bool AddEvtListener(std::string_view id, const EvtListener& l) { return AddEventCallback(id, l); }
    static bool AddEvtListener(std::string_view id, const ObjEvtListener& l) {
        return AddEventCallback(id, l);
    }
    static bool RemoveEvtListener(std::string_view id, const EvtListener& l) { return RemoveEvent(id, l); }
    static bool RemoveEvtListener(std::string_view id, const ObjEvtListener& l) { return RemoveEvent(id, l); }
    static bool PubEvt(std::string_view id) { return TriggerEvent(id); }
    static bool PubEvt(std::string_view id, const Engine::Value& ctx) { return TriggerEvent(id, ctx); }

    static void Describe(Engine::TypeBuilder<MainCtxEvtManager>& type);
};

}  // namespace Oru

/// The scripts' own bus.
class GameCtxEvtManager : public Oru::BaseEvtManager<GameCtxEvtManager> {
public:
    static bool AddEvtListener(std::string_view id, const Oru::EvtListener& l) {
        return AddEventCallback(id, l);
    }
    static bool AddEvtListener(std::string_view id, const Oru::ObjEvtListener& l) {
        return AddEventCallback(id, l);
    }
    static bool RemoveEvtListener(std::string_view id, const Oru::EvtListener& l) {
        return RemoveEvent(id, l);
    }
    static bool RemoveEvtListener(std::string_view id, const Oru::ObjEvtListener& l) {
        return RemoveEvent(id, l);
    }
    static bool DispatchEvt(std::string_view id) { return TriggerEvent(id); }
    static bool PubEvt(std::string_view id, const Engine::Value& ctx) { return TriggerEvent(id, ctx); }

    static void Describe(Engine::TypeBuilder<GameCtxEvtManager>& type);
};

/// A bus keyed by an enumeration: the id is the member's name, or the value's
/// decimal digits when it names no member.
template <class Self, class Enum>
class EnumEvtManager : public Oru::BaseEvtManager<Self> {
public:
    static bool AddEvtListener(Enum id, const Oru::ObjEvtListener& l) {
        return Self::AddEventCallback(Self::Name(id), l);
    }
    static bool RemoveEvtListener(Enum id, const Oru::ObjEvtListener& l) {
        return Self::RemoveEvent(Self::Name(id), l);
    }
    static bool DispatchEvt(Enum id, const Engine::Value& args) {
        return Self::TriggerEvent(Self::Name(id), args);
    }
};

/// Effects events; nothing publishes them yet.
class FXEventManager : public EnumEvtManager<FXEventManager, int> {
public:
    enum FXEvtEnum : int { kNone = 0, kSpawn = 1, kDestroy = 2 };
    static std::string Name(int id);
};

/// Events of the skeletal character editor.
class RoleEditEventManager : public EnumEvtManager<RoleEditEventManager, int> {
public:
    enum RoleEditEvtEnum : int {
        kNone = 0,
        kSpawnFX = 1,
        kDestroyFX = 2,
        kStartTrans = 3,
        kEndTrans = 4,
        kShakeScreen = 5,
        kStopFrame = 6,
        kAtkTime = 7
    };
    static std::string Name(int id);
};
