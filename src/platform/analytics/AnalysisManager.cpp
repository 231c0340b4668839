/*
 * Passes each analytics call to a list of providers in order and builds the records that go to the
 * game's own server. Level texts are turned into one number before any provider sees them. The
 * static helpers of OstraneAnalysis post a record through AnalysisMgr, and the level, VIP and
 * mini-level ones go back through the hub's AnalysisManager so that the other providers hear of
 * the event too. Mission, mini-mission and VIP ids sit in static members, so a start call must
 * come before the finish call that reports them. The Describe functions give scripts the same
 * operations, with adapters that check the manager and convert arguments.
 */
#include "platform/analytics/AnalysisManager.h"

#include <charconv>
#include <stdexcept>

#include "core/log/Console.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "platform/StageSdkCenter.h"
#include "platform/ads/AdManager.h"
#include "platform/analytics/AnalysisMgr.h"
#include "platform/analytics/EventContrl.h"

namespace Oru {
namespace {

// "3-12" becomes 3 × 100 + 12 = 312. Results stay distinct only while the second part is below
// 100: "3-100" and "4-0" both give 400.
constexpr int kLevelsPerChapter = 100;

// Keeps empty pieces: "3-" gives "3" and "", and an empty text gives one empty piece, so the
// result always has at least one element.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The piece after the last separator is added even when empty, so n separators always yield n
    // + 1 parts.
    parts.push_back(text.substr(start));
    return parts;
}

// Parses a decimal int strictly. from_chars takes a leading minus but no plus sign or spaces, and
// reports an error when the number does not fit an int.
int WholeNumber(const std::string& text) {
    int number = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    // from_chars stops quietly at the first character it cannot use, so "12a" would read as 12;
    // comparing the stop with the end rejects it.
    if (text.empty() || error != std::errc() || stop != end) {
        throw std::invalid_argument("level part is not a whole number: " + text);
    }
    return number;
}

/// "a?b..." as a × 100 + b; `whole` tells whether the text had exactly two parts.
std::string Combine(const std::string& text, char separator, bool& whole) {
    std::vector<std::string> parts = Split(text, separator);
    if (parts.size() < 2) {
        throw std::invalid_argument("level part is not a whole number: " + text);
    }
    // The flag can only go from true to false here, so a later call cannot undo an earlier
    // verdict. Parts after the second are never parsed: "1-2-x" clears the flag, while "1-x-3"
    // throws.
    whole = whole && parts.size() == 2;
    return std::to_string(WholeNumber(parts[0]) * kLevelsPerChapter + WholeNumber(parts[1]));
}

// Null when there is no hub or it holds no manager; callers test the pointer and then skip the
// fan-out.
AnalysisManager* HubAnalysis() {
    StageSdkCenter* hub = StageSdkCenter::Instance();
    return hub ? hub->analysisMgr.Get() : nullptr;
}

// Null when the hub, its ad manager or the SDK reference is absent, so callers need a path that
// works without ads.
AdSdk* HubAdSdk() {
    StageSdkCenter* hub = StageSdkCenter::Instance();
    return hub && hub->adMgr ? hub->adMgr->adSdk.Get() : nullptr;
}

// Without an AnalysisMgr instance the record is dropped here; nothing keeps it for later.
void Post(AnalysisRecord record) {
    if (AnalysisMgr* poster = AnalysisMgr::Instance()) {
        poster->SendDataToServer(std::move(record));
    }
}

}  // namespace

// Turns a value into record text. Int is handled before the general number case, so 3 gives "3",
// while a double goes through std::to_string with six decimals: 1.5 gives "1.500000". Kinds that
// are neither text, bool nor number give an empty text.
std::string ArgText(const Engine::Value& value) {
    switch (value.GetKind()) {
        case Engine::Value::Kind::String:
            return value.AsString();
        case Engine::Value::Kind::Int:
            return std::to_string(value.AsInt());
        case Engine::Value::Kind::Bool:
            return value.AsBool() ? "True" : "False";
        default:
            return value.IsNumber() ? std::to_string(value.AsDouble()) : std::string();
    }
}

// Skips empty references but does not look at `toggle`; a provider has to check its own switch.
// The loop runs over the live vector, so a call must not add or remove providers. The template
// body is in this source file, so only code here can use it.
template <class F>
void AnalysisManager::ForEach(F&& call) {
    for (const Engine::Ref<BaseAnalysis>& provider : analysesList) {
        if (provider) {
            call(*provider);
        }
    }
}

// "3-12" and "3_12" both give "312", and a text with neither separator, such as "7", passes
// through unchecked. "1-2-3" gives no value. A text with both separators throws: in "1_2-3" the
// split at the underscore leaves "2-3", which is no whole number.
std::optional<std::string> AnalysisManager::ConvertLevel(const std::string& level) {
    std::string text = level;
    bool forward = true;
    if (level.find('_') != std::string::npos) {
        text = Combine(level, '_', forward);
    }
    if (level.find('-') != std::string::npos) {
        text = Combine(level, '-', forward);
    }
    return forward ? std::optional<std::string>(text) : std::nullopt;
}

void AnalysisManager::Init() {
    ForEach([](BaseAnalysis& p) { p.Init(); });
}
void AnalysisManager::TrackEvt(const std::string& evt) {
    ForEach([&](BaseAnalysis& p) { p.Track(evt); });
}
void AnalysisManager::TrackWithArgs(const std::string& evt, const AnalysisArgs& args) {
    ForEach([&](BaseAnalysis& p) { p.TrackWithArgs(evt, args); });
}
// Conversion runs once, before the loop, so a text that throws or is dropped reaches no provider
// at all.
void AnalysisManager::LevelStart(const std::string& level) {
    if (auto text = ConvertLevel(level)) {
        ForEach([&](BaseAnalysis& p) { p.LevelStart(*text); });
    }
}
// Numbers skip ConvertLevel: 312 reaches the providers as "312", the same text they get for
// "3-12".
void AnalysisManager::LevelStart(int level) {
    ForEach([&](BaseAnalysis& p) { p.LevelStart(std::to_string(level)); });
}
void AnalysisManager::LevelComplete(const std::string& level) {
    if (auto text = ConvertLevel(level)) {
        ForEach([&](BaseAnalysis& p) { p.LevelComplete(*text); });
    }
}
void AnalysisManager::LevelComplete(int level) {
    ForEach([&](BaseAnalysis& p) { p.LevelComplete(std::to_string(level)); });
}
void AnalysisManager::LevelFailed(const std::string& level) {
    if (auto text = ConvertLevel(level)) {
        ForEach([&](BaseAnalysis& p) { p.LevelFailed(*text); });
    }
}
void AnalysisManager::LevelFailed(int level) {
    ForEach([&](BaseAnalysis& p) { p.LevelFailed(std::to_string(level)); });
}
void AnalysisManager::RewardVideoEnd(const AnalysisArgs& args) {
    ForEach([&](BaseAnalysis& p) { p.RewardVideoEnd(args); });
}
// Although every provider has this method, the cast lets only OstraneAnalysis and types derived
// from it receive the call.
void AnalysisManager::RecordToOstrane(const std::string& className, EnumSameClassType sameClassType,
                                      const AnalysisArgs& args) {
    ForEach([&](BaseAnalysis& p) {
        if (auto* own = dynamic_cast<OstraneAnalysis*>(&p)) {
            own->RecordToOstrane(className, sameClassType, args);
        }
    });
}
// Passing true reads the flag and passing false stores kNormal, which a later call with true then
// returns. With several matching providers the last one read wins; with none the answer is
// kRandom.
LevelRandomType AnalysisManager::ToggleLevelRandom(bool toggle) {
    LevelRandomType result = LevelRandomType::kRandom;
    ForEach([&](BaseAnalysis& p) {
        if (auto* own = dynamic_cast<OstraneAnalysis*>(&p)) {
            if (toggle) {
                result = own->IsRandomLevel;
            } else {
                own->IsRandomLevel = LevelRandomType::kNormal;
            }
        }
    });
    return result;
}
// This and the other Paypal calls have empty defaults in BaseAnalysis, so a provider that does not
// override one ignores it.
void AnalysisManager::PaypalHomepage() {
    ForEach([](BaseAnalysis& p) { p.PaypalHomepage(); });
}
void AnalysisManager::PaypalImpression() {
    ForEach([](BaseAnalysis& p) { p.PaypalImpression(); });
}
void AnalysisManager::PaypalPayPalClick() {
    ForEach([](BaseAnalysis& p) { p.PaypalPayPalClick(); });
}
void AnalysisManager::PaypalRewardSuccess() {
    ForEach([](BaseAnalysis& p) { p.PaypalRewardSuccess(); });
}
void AnalysisManager::PaypalImpressionFree() {
    ForEach([](BaseAnalysis& p) { p.PaypalImpressionFree(); });
}
void AnalysisManager::PaypalPayPalClickFree() {
    ForEach([](BaseAnalysis& p) { p.PaypalPayPalClickFree(); });
}
void AnalysisManager::PaypalRewardSuccessFree() {
    ForEach([](BaseAnalysis& p) { p.PaypalRewardSuccessFree(); });
}
// OstraneAnalysis keeps the empty default of CustomEvent, so the VIP and mini-level events sent
// this way are for the other providers of the list.
void AnalysisManager::CustomEvent(const std::string& name, const AnalysisArgs& args) {
    ForEach([&](BaseAnalysis& p) { p.CustomEvent(name, args); });
}

void BaseAnalysis::Describe(Engine::TypeBuilder<BaseAnalysis>& type) {
    type.Field("toggle", &BaseAnalysis::toggle);
}

namespace {

// Scripts call the fan-out as `manager:Operation(...)`: a level is text
// ("3-12") or a number, and arguments are a list of {key, value} pairs, in
// the order the providers are to see them.
AnalysisManager& Fanout(AnalysisManager* manager) {
    // Functions bound with Static get the manager as an ordinary first argument, so a null one has
    // to be stopped here before it is dereferenced.
    if (!manager) {
        throw std::invalid_argument("no analytics fan-out");
    }
    return *manager;
}

// Keeps the order and any duplicate keys of the script's list. Values stay typed, which leaves
// their formatting to each provider.
AnalysisArgs ArgsFrom(const Engine::ValueList& pairs) {
    AnalysisArgs args;
    for (const Engine::Value& pair : pairs) {
        const Engine::ValueList& entry = pair.AsList();
        // One malformed entry throws away the whole list. As the arguments are built before the
        // operation is entered, no provider has been called by then.
        if (entry.size() != 2) {
            throw std::invalid_argument("analytics arguments are {key, value} pairs");
        }
        args.emplace_back(entry[0].ToString(), entry[1]);
    }
    return args;
}

// The operations are overloaded by text and number. The two parameter types pick the right
// overload, which is why Describe can pass the same member name twice.
template <void (AnalysisManager::*ByText)(const std::string&), void (AnalysisManager::*ByNumber)(int)>
void ForLevel(AnalysisManager* manager, const Engine::Value& level) {
    // A string takes the ConvertLevel road, even one with digits only; any other kind is asked for
    // an int.
    if (level.GetKind() == Engine::Value::Kind::String) {
        (Fanout(manager).*ByText)(level.AsString());
    } else {
        (Fanout(manager).*ByNumber)(level.As<int>());
    }
}

// Makes a plain function out of a member without arguments, so that the call passes the null check
// in Fanout.
template <void (AnalysisManager::*Operation)()>
void Plain(AnalysisManager* manager) {
    (Fanout(manager).*Operation)();
}

}  // namespace

void AnalysisManager::Describe(Engine::TypeBuilder<AnalysisManager>& type) {
    using M = AnalysisManager;
    // The unary plus before the lambdas turns them into function pointers, which works only while
    // they capture nothing.
    type.Field("analysesList", &M::analysesList)
        .Method("Init", &M::Init)
        .Method("TrackEvt", &M::TrackEvt)
        .Method("ToggleLevelRandom", &M::ToggleLevelRandom)
        .Static(
            "TrackWithArgs",
            +[](M* manager, const std::string& evt, const Engine::ValueList& args) {
                Fanout(manager).TrackWithArgs(evt, ArgsFrom(args));
            })
        .Static("LevelStart", &ForLevel<&M::LevelStart, &M::LevelStart>)
        .Static("LevelComplete", &ForLevel<&M::LevelComplete, &M::LevelComplete>)
        .Static("LevelFailed", &ForLevel<&M::LevelFailed, &M::LevelFailed>)
        .Static(
            "RewardVideoEnd",
            +[](M* manager, const Engine::ValueList& args) {
                Fanout(manager).RewardVideoEnd(ArgsFrom(args));
            })
        .Static(
            "CustomEvent",
            +[](M* manager, const std::string& name, const Engine::ValueList& args) {
                Fanout(manager).CustomEvent(name, ArgsFrom(args));
            })
        .Static("PaypalHomepage", &Plain<&M::PaypalHomepage>)
        .Static("PaypalImpression", &Plain<&M::PaypalImpression>)
        .Static("PaypalPayPalClick", &Plain<&M::PaypalPayPalClick>)
        .Static("PaypalRewardSuccess", &Plain<&M::PaypalRewardSuccess>)
        .Static("PaypalImpressionFree", &Plain<&M::PaypalImpressionFree>)
        .Static("PaypalPayPalClickFree", &Plain<&M::PaypalPayPalClickFree>)
        .Static("PaypalRewardSuccessFree", &Plain<&M::PaypalRewardSuccessFree>);
}

void DefineMng::Describe(Engine::TypeBuilder<DefineMng>& type) {
    type.Static("DisableAnalyzeMgrDefine", &DefineMng::DisableAnalyzeMgrDefine)
        .Method("EnableAnalyzeMgrDefine", &DefineMng::EnableAnalyzeMgrDefine);
}

// The switch and the mobile test guard this method alone; the static helpers below have no object
// to ask and post regardless of either.
void OstraneAnalysis::RecordToOstrane(const std::string& className, EnumSameClassType sameClassType,
                                      const AnalysisArgs& args) {
    if (!toggle || !Engine::Application::IsMobile()) {
        return;
    }
    // Class name and kind together form the key. Keep each pair unique: the search does not stop
    // at a match, so a later duplicate row would win.
    struct Row {
        const char* className;
        EnumSameClassType kind;
        const char* actionId;
        const char* moduleId;
    };
    static constexpr Row kRows[] = {
        {"VersionUpdateProxy", EnumSameClassType::kOne, "1001", "1000"},
        {"VersionUpdateProxy", EnumSameClassType::kTwo, "1002", "1000"},
        {"UpdateBaseMediator", EnumSameClassType::kOne, "1003", "1000"},
        {"UpdateBaseMediator", EnumSameClassType::kTwo, "1004", "1000"},
        {"EnterGameCommand", EnumSameClassType::kOne, "1005", "1000"},
        {"LoginMediator", EnumSameClassType::kOne, "1006", "1000"},
        {"LevelMediator", EnumSameClassType::kOne, "30001", "30000"},
        {"ResultMediator", EnumSameClassType::kOne, "30002", "30000"},
    };
    AnalysisRecord record;
    // A match assigns the whole record, so this loop has to run before the parameters are
    // appended, or it would wipe them.
    for (const Row& row : kRows) {
        if (className == row.className && sameClassType == row.kind) {
            record = {{"actionId", row.actionId}, {"moduleId", row.moduleId}};
        }
    }
    // The outer loop fixes the order of the record whatever the order of the arguments: {paramb:
    // 2, other: 3, parama: 1} adds parama "1", then paramb "2". Names outside these four are
    // ignored.
    for (const char* key : {"parama", "paramb", "paramc", "paramd"}) {
        for (const auto& [name, value] : args) {
            // The first value that is not None wins for a key, so a None entry does not block a
            // later duplicate that has a value.
            if (name == key && !value.IsNone()) {
                record.emplace_back(key, ArgText(value));
                break;
            }
        }
    }
    Post(std::move(record));
}

// With LevelId 312 and big level "3" the result is "312"; with LevelId 0 or below it is "3".
// LevelId is static, so it affects every later record until it is set again.
std::string OstraneAnalysis::LevelParam(const std::string& bigLv) {
    return LevelId > 0 ? std::to_string(LevelId) : bigLv;
}

void OstraneAnalysis::LoginInit() {
    // The same ids as the EnterGameCommand row of the table above; change both together.
    Post({{"actionId", "1005"}, {"moduleId", "1000"}});
}

void OstraneAnalysis::LoginClick(const std::string& bigLv, const std::string& smaLv) {
    Post({{"actionId", "1006"},
          {"moduleId", "1000"},
          {"parama", bigLv},
          {"paramb", smaLv},
          {"parame", LevelParam(bigLv)}});
}

// Reports twice by design of the call chain: a record to the server, then the fan-out.
// OstraneAnalysis::LevelStart is empty, so the second step does not post another record.
void OstraneAnalysis::StartLevel(const std::string& bigLv, const std::string& smaLv) {
    Post({{"actionId", "30001"},
          {"moduleId", "30000"},
          {"parama", bigLv},
          {"paramb", smaLv},
          {"paramc", "1"},
          {"parame", LevelParam(bigLv)}});
    if (AnalysisManager* manager = HubAnalysis()) {
        // Joined with "-" so that ConvertLevel can read it: "3" and "12" arrive at the providers
        // as "312". A part that is no whole number throws here, after the record has already been
        // posted.
        manager->LevelStart(bigLv + "-" + smaLv);
    }
}

void OstraneAnalysis::FinishLevel(const std::string& bigLv, const std::string& smaLv,
                                  const std::string& success) {
    Post({{"actionId", "30002"},
          {"moduleId", "30000"},
          {"parama", bigLv},
          {"paramb", smaLv},
          {"paramc", success},
          {"parame", LevelParam(bigLv)}});
    if (AnalysisManager* manager = HubAnalysis()) {
        // Only the exact text "1" counts as completed; any other text, "true" included, is
        // reported as failed. The record above carries the text as it came.
        if (success == "1") {
            manager->LevelComplete(bigLv + "-" + smaLv);
        } else {
            manager->LevelFailed(bigLv + "-" + smaLv);
        }
    }
}

namespace {

/// The record of an ad that finished playing, with its action id.
void PostAdDone(const char* actionId, const std::string& bigLv, const std::string& smaLv,
                const std::string& pageType, const std::string& btnType) {
    Console::Info("插屏广告 " + pageType + "播放结束");
    // Here parame holds the button, unlike the records that put LevelParam there.
    Post({{"actionId", actionId},
          {"moduleId", "2000"},
          {"parama", bigLv},
          {"paramb", smaLv},
          {"paramc", "1"},
          {"paramd", pageType},
          {"parame", btnType}});
}

}  // namespace

void OstraneAnalysis::RewardAdDone(const std::string& bigLv, const std::string& smaLv,
                                   const std::string& pageType, const std::string& btnType) {
    PostAdDone("2004", bigLv, smaLv, pageType, btnType);
}

void OstraneAnalysis::InterstitialAdDone(const std::string& bigLv, const std::string& smaLv,
                                         const std::string& pageType, const std::string& btnType) {
    PostAdDone("2005", bigLv, smaLv, pageType, btnType);
}

// Once the id is 1 or more it is served from memory. While it is below 1, each call asks the
// preferences again: with 7 stored, the first call returns 7 and later ones need no read.
int OstraneAnalysis::MissionId() {
    if (s_missionId < 1) {
        s_missionId = Engine::Preferences::GetInt(MISSION_KEY, 0);
    }
    return s_missionId;
}

// Writes both the static and the preference, so that MissionId finds the same id after a restart.
void OstraneAnalysis::StartMission(int missionId) {
    s_missionId = missionId;
    Engine::Preferences::SetInt(MISSION_KEY, s_missionId);
    EventContrl::Event_levle("start", std::to_string(s_missionId));
}

void OstraneAnalysis::FinishMission() {
    // Uses the static directly and does not load the preference, so StartMission or MissionId has
    // to run earlier in the same process for the stored id to be reported.
    EventContrl::Event_levle("final", std::to_string(s_missionId));
}

void OstraneAnalysis::StartVIP(int vipId) {
    s_vipId = vipId;
    // From here until FinishVIP, StartMiniLevel and FinishMiniLevel return without doing anything.
    s_isVipLevel = true;
    if (AnalysisManager* manager = HubAnalysis()) {
        manager->CustomEvent("VIPLevelStarted", {{"lastMissionID", Engine::Value(LastMissionId())}});
    }
}

void OstraneAnalysis::FinishVIP() {
    // Cleared before the manager is looked up, so mini levels are reported again even when there
    // is no hub. The VIP id itself stays as it was.
    s_isVipLevel = false;
    if (AnalysisManager* manager = HubAnalysis()) {
        manager->CustomEvent("VIPLevelCompleted", {{"lastMissionID", Engine::Value(LastMissionId())}});
    }
}

namespace {

// Reads the statics at the time of the call, so StartMiniLevel must store the new id and name
// before using it, and FinishMiniLevel reports whichever mini level was stored last.
AnalysisArgs MiniLevelArgs() {
    return {{"missionID", Engine::Value(OstraneAnalysis::MissionId())},
            {"miniMissionID", Engine::Value(OstraneAnalysis::s_miniMissionId)},
            {"miniMissionName", Engine::Value(OstraneAnalysis::s_miniMissionName)}};
}

}  // namespace

void OstraneAnalysis::StartMiniLevel(int miniMissionId, const std::string& miniMissionName) {
    // Returns before storing, so the remembered mini level survives a VIP level: after mini level
    // 4, a start of 5 during VIP leaves 4 in place.
    if (s_isVipLevel) {
        return;
    }
    s_miniMissionId = miniMissionId;
    s_miniMissionName = miniMissionName;
    if (AnalysisManager* manager = HubAnalysis()) {
        manager->CustomEvent("miniLevelStarted", MiniLevelArgs());
    }
}

void OstraneAnalysis::FinishMiniLevel() {
    if (s_isVipLevel) {
        return;
    }
    if (AnalysisManager* manager = HubAnalysis()) {
        manager->CustomEvent("miniLevelCompleted", MiniLevelArgs());
    }
}

namespace {

/// The rewarded part's badge for the page and button, when the hub has the part.
void ShowRewardBadge(const std::string& pageType, const std::string& btnType) {
    AdSdk* ads = HubAdSdk();
    if (ads && ads->rewardAd) {
        ads->rewardAd->ShowRewardedBadgeView(pageType, btnType);
    }
}

}  // namespace

void OstraneAnalysis::AdRewardIn(const std::string& bigLv, const std::string& smaLv,
                                 const std::string& pageType, const std::string& btnType) {
    Post({{"actionId", "2001"},
          {"moduleId", "2000"},
          {"parama", bigLv},
          {"paramb", smaLv},
          {"paramd", pageType},
          {"parame", LevelParam(bigLv)}});
    ShowRewardBadge(pageType, btnType);
}

// Differs from AdRewardIn in that paramd joins page and button: "shop" and "double" become
// "shop-double". The badge call still gets them separately.
void OstraneAnalysis::AdRewardClick(const std::string& bigLv, const std::string& smaLv,
                                    const std::string& pageType, const std::string& btnType) {
    Post({{"actionId", "2002"},
          {"moduleId", "2000"},
          {"parama", bigLv},
          {"paramb", smaLv},
          {"paramd", pageType + "-" + btnType},
          {"parame", LevelParam(bigLv)}});
    ShowRewardBadge(pageType, btnType);
}

// The lettered parameters have no fixed meaning across modules: here parama is the system and not
// the big level.
void OstraneAnalysis::InMinorSystem(const std::string& systemID, const std::string& wall,
                                    const std::string& floor, const std::string& interior) {
    Post({{"actionId", "6001"},
          {"moduleId", "6000"},
          {"parama", systemID},
          {"paramb", wall},
          {"paramc", floor},
          {"paramd", interior}});
}

void OstraneAnalysis::PlayInsertAd(const AdAction& callback, const std::string& bigLv,
                                   const std::string& smaLv, const std::string& pageType,
                                   const std::string& rewardType) {
    if (AdSdk* ads = HubAdSdk()) {
        // The page comes before the small level here, while SameLoadRewarded in PlayRewardAd takes
        // them the other way round. All are strings, so the compiler will not notice a swap.
        ads->PlayInterAdByLimit(callback, bigLv, rewardType, pageType, smaLv, {});
    } else if (callback) {  // no ad layer: nothing to wait for
        // Runs before PlayInsertAd returns, so a caller must be ready for its callback at once.
        // Calling an empty std::function would throw, hence the test above.
        callback();
    }
}

void OstraneAnalysis::PlayRewardAd(AdAction callback, const std::string& bigLv, const std::string& smaLv,
                                   const std::string& pageType, const std::string& btnType,
                                   const std::string& rewardType) {
    // Wraps the plain callback in one that takes a result and ignores it, so the caller continues
    // alike whether or not the ad was watched. The callback is moved into the closure, which owns
    // it from then on.
    AdResultCallback done([callback = std::move(callback)](int) {
        if (callback) {
            callback();
        }
    });
    if (AdSdk* ads = HubAdSdk()) {
        ads->SameLoadRewarded(done, bigLv, rewardType, smaLv, pageType, btnType);
    } else {
        // The lambda above drops its argument, so the 1 has no effect on the caller.
        done(1);
    }
}

namespace {
// LevelId is a data member, so scripts reach it through this pair of functions: calling LevelId()
// reads it and SetLevelId(n) writes it.
int GetLevelId() {
    return OstraneAnalysis::LevelId;
}
// Setting 0 or less makes LevelParam fall back to the big level.
void SetLevelId(int value) {
    OstraneAnalysis::LevelId = value;
}
}  // namespace

// The helpers are static members, so scripts can call them without a provider object; only the
// inherited BaseAnalysis part concerns an instance.
void OstraneAnalysis::Describe(Engine::TypeBuilder<OstraneAnalysis>& type) {
    type.Base<BaseAnalysis>()
        .Static("InterstitialAdDone", &OstraneAnalysis::InterstitialAdDone)
        .Static("RewardAdDone", &OstraneAnalysis::RewardAdDone)
        .Static("FinishLevel", &OstraneAnalysis::FinishLevel)
        .Static("LoginInit", &OstraneAnalysis::LoginInit)
        .Static("LoginClick", &OstraneAnalysis::LoginClick)
        .Static("StartLevel", &OstraneAnalysis::StartLevel)
        .Static("AdRewardIn", &OstraneAnalysis::AdRewardIn)
        .Static("AdRewardClick", &OstraneAnalysis::AdRewardClick)
        .Static("InMinorSystem", &OstraneAnalysis::InMinorSystem)
        .Static("StartMiniLevel", &OstraneAnalysis::StartMiniLevel)
        .Static("FinishMiniLevel", &OstraneAnalysis::FinishMiniLevel)
        .Static("PlayInsertAd", &OstraneAnalysis::PlayInsertAd)
        .Static("PlayRewardAd", &OstraneAnalysis::PlayRewardAd)
        .Static("StartVIP", &OstraneAnalysis::StartVIP)
        .Static("FinishVIP", &OstraneAnalysis::FinishVIP)
        .Static("StartMission", &OstraneAnalysis::StartMission)
        .Static("FinishMission", &OstraneAnalysis::FinishMission)
        .Static("MissionId", &OstraneAnalysis::MissionId)
        .Static("LastMissionId", &OstraneAnalysis::LastMissionId)
        .Static("LevelId", &GetLevelId)
        .Static("SetLevelId", &SetLevelId);
}

}  // namespace Oru
