/*
 * Routes access to the statistics SDK through one PortSlot and implements the local version, which
 * turns each call into a log line.
 */
#include "platform/analytics/StatsSdk.h"

#include "core/log/Log.h"
#include "platform/PortSlot.h"

namespace Oru {

using StatsSlot = PortSlot<StatsSdk, LocalStatsSdk>;

StatsSdk& StatsSdk::Current() {
    return StatsSlot::Current();
}

void StatsSdk::Use(std::shared_ptr<StatsSdk> sdk) {
    StatsSlot::Use(std::move(sdk));
}

void LocalStatsSdk::Init(const std::string& /*appKey*/, const std::string& channelId) {
    // The line names the channel but leaves out the application key.
    Log::OLA("statistics started for channel ", channelId);
}

void LocalStatsSdk::Event(const std::string& name, const Attributes& attributes) {
    std::string text = name;
    for (const auto& [key, value] : attributes) {
        // Attributes follow in key order: LevelFailed for level 3 logs "LevelFailed missionID=3
        // missionStartedType=new".
        text.append(" ").append(key).append("=").append(value);
    }
    Log::OLA("statistics event ", text);
}

void LocalStatsSdk::LevelStart(const std::string& level) {
    Log::OLA("statistics level start ", level);
}

void LocalStatsSdk::LevelFinish(const std::string& level) {
    Log::OLA("statistics level finished ", level);
}

void LocalStatsSdk::LevelFail(const std::string& level) {
    Log::OLA("statistics level failed ", level);
}

}  // namespace Oru
