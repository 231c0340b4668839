/*
 * Forwards named events and level progress to the current channel SDK, which is looked up on each
 * call, so no SDK reference is kept here.
 */
#include "platform/analytics/EventContrl.h"

#include "platform/sdk/ChannelSdk.h"

namespace Oru {
namespace {

// The SDK's fail and finish calls take a score, but callers of Event_levle supply none.
constexpr const char* kNoScore = "0";

}  // namespace

void EventContrl::Event(const std::string& name, const std::map<std::string, std::string>& attributes) {
    ChannelSdk::Current().CustomEvent(name, attributes);
}

void EventContrl::Event(const std::string& name) {
    ChannelSdk::Current().CustomEvent(name, {});
}

void EventContrl::Event(const std::string& name, const std::string& level) {
    ChannelSdk::Current().CustomEventWithLabel(name, level);
}

void EventContrl::Event_levle(const std::string& type, const std::string& level) {
    ChannelSdk& sdk = ChannelSdk::Current();
    // The comparison is exact and case-sensitive, so "Start" matches no branch.
    if (type == "start") {
        sdk.LevelStart(level);
    } else if (type == "fail") {
        sdk.LevelFail(level, kNoScore);
    } else if (type == "final") {
        sdk.LevelFinish(level, kNoScore);
    }
}

}  // namespace Oru
