#include "data/saves/SaveFailureNotice.h"

#include <cerrno>
#include <memory>
#include <set>
#include <string>

#include "core/events/EventBuses.h"
#include "core/time/Runloop.h"
#include "engine/os/DataFile.h"

namespace Oru::SaveFailureNotice {
namespace {

std::set<std::string_view>& Told() {
    static std::set<std::string_view> told;
    return told;
}

/// Carries a failure from the writing thread to the main thread.
class FailureItem : public RunloopObserver {
public:
    int errorNumber = 0;

    void Operate() override { Tell(errorNumber); }
};

void HandOver(int errorNumber) {
    auto item = Runloop::Create<FailureItem>();
    item->errorNumber = errorNumber;
    Runloop::Add(std::move(item));
}

}  // namespace

void Watch() {
    Engine::DataFile::SetFailureListener(&HandOver);
}

std::string_view TextKeyFor(int errorNumber) {
    switch (errorNumber) {
        case EROFS:
        case EACCES:  // a folder the game may not write to is read-only to the player
        case EPERM:
            return kReadOnlyText;
        case ENOSPC:
        case EDQUOT:
            return kFullText;
        default:
            return kOtherText;
    }
}

void Tell(int errorNumber) {
    std::string_view key = TextKeyFor(errorNumber);
    // Told only once someone shows it: a save that fails before the screens
    // are up leaves the message to the next one.
    if (!Told().contains(key) && CrossCtxEvtManager::PubEvt(kEvent, Engine::Value(key))) {
        Told().insert(key);
    }
}

void Forget() {
    Told().clear();
}

}  // namespace Oru::SaveFailureNotice
