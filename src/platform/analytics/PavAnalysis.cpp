/*
 * Relays the game's analytics calls to the current StatsSdk. Track and TrackWithArgs stop early
 * when the toggle is off, while the level methods do not consult it. Each level method normalises
 * the level text through LevelNumber, then makes two SDK calls: the level call and a named event.
 */
#include "platform/analytics/PavAnalysis.h"

#include <charconv>

#include "core/log/Log.h"
#include "core/settings/AppSettings.h"
#include "platform/analytics/StatsSdk.h"

namespace Oru {
namespace {

constexpr int kUnknownLevel = 1;

// The whole text must be one int: "12" stays "12" and "007" becomes "7", while "", "12a", " 5",
// "+5" and a number too large for int all become "1".
std::string LevelNumber(const std::string& level) {
    int number = 0;
    const char* end = level.data() + level.size();
    auto [stop, error] = std::from_chars(level.data(), end, number);
    // The stop test catches trailing text: "12a" parses as 12 without an error but stops at the
    // "a".
    if (level.empty() || error != std::errc() || stop != end) {
        number = kUnknownLevel;
    }
    return std::to_string(number);
}

}  // namespace

void PavAnalysis::Init() {
    // androidKey must be filled in before this runs; the game key is passed as the channel id.
    StatsSdk::Current().Init(androidKey, AppSettings::Current().gameKey);
}

void PavAnalysis::Track(const std::string& evt) {
    if (toggle) {
        StatsSdk::Current().Event(evt, {});
    }
}

void PavAnalysis::TrackWithArgs(const std::string& evt, const AnalysisArgs& args) {
    if (!toggle) {
        return;
    }
    StatsSdk::Attributes attributes;
    for (const auto& [key, value] : args) {
        std::string text = ArgText(value);
        Log::OLA("===AAA  " + key + "  " + text);
        // Attributes is a sorted map, so the order of args is lost and a repeated key keeps its
        // last value, though each occurrence is logged.
        attributes[key] = text;
    }
    StatsSdk::Current().Event(evt, attributes);
}

void PavAnalysis::LevelStart(const std::string& level) {
    Log::OLA("===AAA上报关卡开始  " + level);
    std::string number = LevelNumber(level);
    StatsSdk::Current().LevelStart(number);
    StatsSdk::Current().Event("LevelStart", {{"missionStartedType", "new"}});
}

void PavAnalysis::LevelComplete(const std::string& level) {
    Log::OLA("===AAA上报关卡完成  " + level);
    std::string number = LevelNumber(level);
    StatsSdk::Current().LevelFinish(number);
    StatsSdk::Current().Event("LevelComplete", {{"missionID", number}, {"missionStartedType", "new"}});
}

void PavAnalysis::LevelFailed(const std::string& level) {
    Log::OLA("===AAA上报关卡失败  " + level);
    std::string number = LevelNumber(level);
    StatsSdk::Current().LevelFail(number);
    StatsSdk::Current().Event("LevelFailed", {{"missionID", number}, {"missionStartedType", "new"}});
}

void PavAnalysis::Describe(Engine::TypeBuilder<PavAnalysis>& type) {
    type.Base<BaseAnalysis>()
        .Field("androidKey", &PavAnalysis::androidKey)
        .Field("iOSKey", &PavAnalysis::iOSKey);
}

}  // namespace Oru
