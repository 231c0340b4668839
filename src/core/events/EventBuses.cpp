#include "core/events/EventBuses.h"

#include <array>

namespace {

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
