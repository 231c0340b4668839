/*
 * Decides for each ad request whether an ad plays or the game goes straight on, and reports the
 * outcome to analytics. A paced request passes the level rule and then either the time rule or a
 * direct interstitial; a rewarded request falls back to an interstitial when no video is loaded.
 * Load checks come before a show, because the bare forwards run no callback without their part.
 * Rewarded videos and timed interstitials share one timestamp, so either delays the next timed ad.
 * Callbacks hold a Ref to the component and test it, since a show can outlive it.
 */
#include "platform/ads/AdSdk.h"

#include <charconv>

#include "core/events/EventBuses.h"
#include "core/log/Log.h"
#include "engine/os/Application.h"
#include "engine/scene/Time.h"
#include "platform/StageSdkCenter.h"
#include "platform/ads/AdManager.h"
#include "platform/analytics/AnalysisManager.h"
#include "platform/analytics/AnalysisMgr.h"

namespace Oru {
namespace {

constexpr const char* kAdModule = "2000";
constexpr const char* kRewardAction = "2002";
constexpr const char* kVideoStartAction = "2003";
constexpr const char* kVideoEndAction = "2004";
constexpr const char* kInterstitialAction = "2005";
// The outcome sent as paramc: kMissing when a load check fails, kShown from the callbacks of an ad
// that really ran.
constexpr const char* kShown = "1";
constexpr const char* kMissing = "2";
constexpr const char* kInterstitialLimitLv = "InterstitialLimitLv";
constexpr const char* kCurLevel = "CurLevel";

/// The level number of a decimal text; none when it is not one.
std::optional<int> LevelNumber(const std::string& text) {
    int number = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and reports overflow as an error. "12" gives
    // 12 and "-3" gives -3, while "12a" stops before the end and so counts as no number.
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

// The two Call helpers let game code pass an empty callback, so the paths below need no test of
// their own.
void Call(const AdAction& action) {
    if (action) {
        action();
    }
}

void Call(const AdResultCallback& action, int result) {
    if (action) {
        action(result);
    }
}

}  // namespace

void AdSdk::Awake() {
    // OnDestroy removes listeners built from the same key, object and method; a listener added
    // here needs its counterpart there.
    CrossCtxEvtManager::AddEvtListener(kInterstitialLimitLv, ObjEvtListener(this, &AdSdk::OnLimitLevel));
    CrossCtxEvtManager::AddEvtListener(kCurLevel, ObjEvtListener(this, &AdSdk::OnCurLevel));
}

void AdSdk::OnDestroy() {
    CrossCtxEvtManager::RemoveEvtListener(kInterstitialLimitLv, ObjEvtListener(this, &AdSdk::OnLimitLevel));
    CrossCtxEvtManager::RemoveEvtListener(kCurLevel, ObjEvtListener(this, &AdSdk::OnCurLevel));
}

void AdSdk::OnLimitLevel(const Engine::Value& payload) {
    m_limitLv = static_cast<int>(payload.AsInt());
}
void AdSdk::OnCurLevel(const Engine::Value& payload) {
    // PlayInterAdByLimit writes this field too, so LastLevel returns whichever value came last,
    // from the event or from an ad request.
    m_level = static_cast<int>(payload.AsInt());
}

void AdSdk::ShowBanner(bool visible) {
    if (bannerAd) {
        bannerAd->ShowBanner(visible);
    }
}

void AdSdk::ShowInterstitialAd(AdIdCallback closeEvt, AdAction notReadyEvt) {
    // Without a part neither callback runs, so a caller that must get an answer has to check
    // InterstitialIsLoaded first.
    if (interstitialAd) {
        interstitialAd->ShowAd(std::move(closeEvt), std::move(notReadyEvt));
    }
}

void AdSdk::ShowRewardAd(AdIdCallback rewardAction, AdAction notReadyEvt, AdAction startEvt) {
    if (rewardAd) {
        rewardAd->ShowAd(std::move(rewardAction), std::move(notReadyEvt), std::move(startEvt));
    }
}

bool AdSdk::RewardedIsLoaded(const std::string& scene, const std::string& subPortal) {
    return rewardAd && rewardAd->IsLoad(scene, subPortal);
}

bool AdSdk::InterstitialIsLoaded(const std::string& scene) {
    return interstitialAd && interstitialAd->IsLoad(scene);
}

// Empty hooks called around a show; a network subclass overrides them to add its own reporting, as
// TembryAdSdk does for rewarded videos.
void AdSdk::PlayIntersVideoAction(const std::string&, const std::string&, const std::string&) {}
void AdSdk::PlayVideoAction(const std::string&, const std::string&, const std::string&) {}

void AdSdk::RewardedLoaded() {
    if (rewardAd) {
        rewardAd->LoadAd();
    }
}

void AdSdk::InterstitialLoaded() {
    if (interstitialAd) {
        interstitialAd->LoadAd();
    }
}

// Looked up afresh on each call, because the hub, its manager or the manager's component may be
// absent or change between calls. Any missing link falls back to this component.
AdSdk& AdSdk::HubAdSdk() {
    StageSdkCenter* hub = StageSdkCenter::Instance();
    if (hub && hub->adMgr && hub->adMgr->adSdk) {
        return *hub->adMgr->adSdk;
    }
    return *this;
}

void AdSdk::PlayInterAdByLimit(const AdAction& adEvent, const std::string& level,
                               const std::string& rewardType, const std::string& scene,
                               const std::string& levelSmall, const AdAction& adNoReadyEvent) {
    std::optional<int> number = LevelNumber(level);
    if (!number) {  // no level to pace by: the game goes straight on
        Call(adEvent);
        return;
    }
    // Stored before the pacing rules, so the level is remembered even when no ad plays. Text that
    // is not a number leaves the old value.
    m_level = *number;
    if (*number < startLv) {
        Call(adEvent);
    } else if (interstitialNum <= 0) {
        // The time road takes no adNoReadyEvent: if nothing is loaded there, adEvent runs instead.
        PlayInterAdByTime(adEvent, level, levelSmall, rewardType, scene);
    } else if ((*number - startLv) % interstitialNum == 0) {
        PlayInterstitialAd(scene, adEvent, level, levelSmall, adNoReadyEvent, rewardType);
    } else {
        Call(adEvent);
    }
}

void AdSdk::PlayInterAdByTime(const AdAction& adEvent, const std::string& level,
                              const std::string& levelSmall, const std::string& rewardType,
                              const std::string& scene) {
    // The wait must be strictly exceeded: with 15 seconds and a last ad at 100, a request at 115
    // goes straight on and one at 116 may show. The timestamp starts at 0, so the first ad also
    // waits until game time passes 15.
    if (!(Engine::Time::GameTime() - m_recordTime > interstitialTime) || !Engine::Application::IsMobile()) {
        Call(adEvent);
        return;
    }
    if (!InterstitialIsLoaded(scene)) {
        PostAdRecord(kInterstitialAction, level, levelSmall, kMissing, rewardType);
        Call(adEvent);
        return;
    }
    Engine::Ref<AdSdk> self(this);
    ShowInterstitialAd(
        [self, adEvent, level, levelSmall, rewardType](const std::string& adId) {
            // The game continues first and the bookkeeping follows. adEvent may destroy this
            // component, which is why self is tested after the call and not before.
            Call(adEvent);
            if (self) {
                self->RecordInterAdTime();
                self->PostAdRecord(kInterstitialAction, level, levelSmall, kShown, rewardType);
                self->TrackAdClick(adId, rewardType, "interstitial_ad", level, levelSmall);
            }
        },
        [adEvent] { Call(adEvent); });
    HubAdSdk().PlayIntersVideoAction(rewardType, level, levelSmall);
}

void AdSdk::PlayInterstitialAd(const std::string& scene, const AdAction& adEvent, const std::string& level,
                               const std::string& levelSmall, const AdAction& adNoReadyEvent,
                               const std::string& rewardType) {
    if (!Engine::Application::IsMobile()) {
        Call(adEvent);
        return;
    }
    if (!InterstitialIsLoaded(scene)) {
        PostAdRecord(kInterstitialAction, level, levelSmall, kMissing, rewardType);
        // Callers that need to tell a missing ad from a closed one pass adNoReadyEvent; for the
        // others adEvent runs, so the game is never left waiting.
        Call(adNoReadyEvent ? adNoReadyEvent : adEvent);
        return;
    }
    // The scene has to reach the part before ShowInterstitialAd below, so that it is in place for
    // this show.
    if (BaseInterstitialAd* part = HubAdSdk().interstitialAd.Get()) {
        part->SetInterstitialAdScene(scene);
    }
    Engine::Ref<AdSdk> self(this);
    ShowInterstitialAd(
        [self, adEvent, level, levelSmall, rewardType](const std::string&) {
            Call(adEvent);
            if (self) {
                self->PostAdRecord(kInterstitialAction, level, levelSmall, kShown, rewardType);
            }
        },
        [adEvent] { Call(adEvent); });
}

void AdSdk::PlayInterAdRewardNoReady(const AdAction& adEvent, const std::string& level,
                                     const std::string& rewardType, const std::string& scene,
                                     const std::string& levelSmall, const AdAction& adNoReadyEvent) {
    PlayInterstitialAd(scene, adEvent, level, levelSmall, adNoReadyEvent, rewardType);
}

// Tries the cheap answers first: a grant off mobile or with the toggle off, then a refusal without
// a network. Only then does it look for a loaded video, next for an interstitial, and at last it
// shows the video and waits for its callback.
void AdSdk::SameLoadRewarded(const AdResultCallback& adEvent, const std::string& level,
                             const std::string& rewardType, const std::string& levelSmall,
                             const std::string& scene, const std::string& subPortal) {
    AdSdk& hub = HubAdSdk();
    BaseRewardAd* part = hub.rewardAd.Get();
    // A missing part does not count as switched off: it passes this test and ends up on the
    // fallback path, because RewardedIsLoaded is false without a part.
    if (!Engine::Application::IsMobile() || (part && !part->toggle)) {
        Call(adEvent, 1);
        return;
    }
    if (!DeviceInfo::NetAvailable() && adEvent) {
        adEvent(0);
        return;
    }
    if (!hub.RewardedIsLoaded(scene, subPortal)) {
        PostAdRecord(kRewardAction, level, levelSmall, kMissing, rewardType);
        // Closing the fallback interstitial earns the reward (1); if no interstitial is loaded
        // either, the answer is 0. The missing video is recorded before this, so one request can
        // leave two records.
        PlayInterstitialAd(
            scene, [adEvent] { Call(adEvent, 1); }, level, levelSmall, [adEvent] { Call(adEvent, 0); },
            rewardType);
        return;
    }
    // Must precede the show: an override installs its start and end handlers here, and the start
    // handler can run as soon as the ad opens.
    hub.PlayVideoAction(rewardType, level, levelSmall);
    Engine::Ref<AdSdk> self(this);
    auto rewarded = [self, adEvent, level, levelSmall, rewardType](const std::string& adId) {
        if (self) {
            // Stamped before adEvent, so a timed interstitial requested from inside that callback
            // already sees the new time and is held back.
            self->RecordInterAdTime();
        }
        Call(adEvent, 1);
        // Tested again because adEvent may have destroyed the component; the reports below need it
        // alive.
        if (!self) {
            return;
        }
        // The hub is looked up again, not captured, since the game's callback may have changed it.
        // With the toggle now off, the reward stands but nothing is reported.
        AdSdk& current = self->HubAdSdk();
        if (current.rewardAd && current.rewardAd->toggle) {
            self->PostAdRecord(kRewardAction, level, levelSmall, kShown, rewardType);
            StageSdkCenter* center = StageSdkCenter::Instance();
            if (center && center->analysisMgr) {
                // The three values travel as one text: type "coin", level "12" and small level "3"
                // give "coin|12|3".
                center->analysisMgr->RewardVideoEnd(
                    {{"reward_type", rewardType + "|" + level + "|" + levelSmall}});
            }
            self->TrackAdClick(adId, rewardType, "reward_ad", level, levelSmall);
        }
    };
    AdIdCallback rewardCallback(rewarded);
    AdAction notReady([adEvent] { Call(adEvent, 0); });
    StageSdkCenter* center = StageSdkCenter::Instance();
    // Goes through the facade when there is one, so the ad opens on the hub's component; otherwise
    // this component shows it. The empty start callback means nobody is told of the start here.
    if (center && center->adMgr) {
        center->adMgr->ShowRewardAd(rewardCallback, notReady, {});
    } else {
        ShowRewardAd(rewardCallback, notReady, {});
    }
}

void AdSdk::RecordInterAdTime() {
    Log::OLA("===AAA重置插屏广告时间  " + std::to_string(Engine::Time::GameTime()));
    m_recordTime = Engine::Time::GameTime();
}

void AdSdk::PostAdRecord(const std::string& actionId, const std::string& level, const std::string& levelSmall,
                         const std::string& outcome, const std::string& reward, bool withLevelId) const {
    AnalysisRecord record{{"actionId", actionId}, {"moduleId", kAdModule}, {"parama", level},
                          {"paramb", levelSmall}, {"paramc", outcome},     {"paramd", reward}};
    // The level id is an extra last field; TembryAdSdk leaves it out of its start and end records
    // by passing false.
    if (withLevelId) {
        record.emplace_back("parame", OstraneAnalysis::LevelParam(level));
    }
    // Without a poster the record is dropped, not queued.
    if (AnalysisMgr* poster = AnalysisMgr::Instance()) {
        poster->SendDataToServer(std::move(record));
    }
}

void AdSdk::TrackAdClick(const std::string& adId, const std::string& rewardType, const std::string& adType,
                         const std::string& level, const std::string& levelSmall) {
    StageSdkCenter* center = StageSdkCenter::Instance();
    if (!center || !center->analysisMgr) {
        return;
    }
    // Level and small level are joined with a dash here, so "12" and "3" give "12-3", unlike the
    // bars in the reward report.
    center->analysisMgr->TrackWithArgs("ad_click", {{"ad_id", Engine::Value(adId)},
                                                    {"view_reason", Engine::Value(rewardType)},
                                                    {"ad_type", Engine::Value(adType)},
                                                    {"lv", Engine::Value(level + "-" + levelSmall)}});
}

void AdSdk::Describe(Engine::TypeBuilder<AdSdk>& type) {
    type.Field("interstitialAd", &AdSdk::interstitialAd)
        .Field("rewardAd", &AdSdk::rewardAd)
        .Field("bannerAd", &AdSdk::bannerAd)
        .Field("interstitialTime", &AdSdk::interstitialTime)
        .Field("interstitialNum", &AdSdk::interstitialNum)
        .Field("startLv", &AdSdk::startLv)
        .Field("retryNum", &AdSdk::retryNum);
}

void EmptyAdSdk::Describe(Engine::TypeBuilder<EmptyAdSdk>& type) {
    type.Base<AdSdk>();
}

void TembryAdSdk::Init() {
    Log::OLA("===AAA初始化SDK");
    // Each part is optional, so a scene may place only some of them and the rest still start.
    if (interstitialAd) {
        interstitialAd->Init();
    }
    if (rewardAd) {
        rewardAd->Init();
    }
    if (bannerAd) {
        bannerAd->Init();
    }
}

// Called before each rewarded show, so the handlers carry that request's type and level; they
// replace the previous ones instead of adding to them.
void TembryAdSdk::PlayVideoAction(const std::string& actId, const std::string& level,
                                  const std::string& levelSmall) {
    if (!rewardAd) {
        return;
    }
    Engine::Ref<TembryAdSdk> self(this);
    // The log line needs no component and is written even when self is gone; only the record
    // depends on it.
    auto report = [self, actId, level, levelSmall](const char* action, const char* line) {
        if (self) {
            self->PostAdRecord(action, level, levelSmall, kShown, actId, false);
        }
        Log::OLA(std::string(line) + actId);
    };
    rewardAd->SetRewardHandler(AdIdCallback([report](const std::string&) {
                                   report(kVideoStartAction, "=======  激励广告开始播放  ");
                               }),
                               AdIdCallback([report](const std::string&) {
                                   report(kVideoEndAction, "=======  激励广告结束播放  ");
                               }),
                               AdIdCallback([](const std::string&) {}));
}

void TembryAdSdk::Describe(Engine::TypeBuilder<TembryAdSdk>& type) {
    type.Base<AdSdk>();
}

}  // namespace Oru
