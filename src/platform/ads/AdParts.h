/*
 * Defines the contract between the ad component and a network's interstitial, rewarded and banner
 * parts, plus the strings that name where an ad was asked for. AdSdk asks IsLoad first, hands over
 * the callbacks with ShowAd, and the part later answers through them. Handlers are separate from
 * those callbacks: they observe the start, end and click of an ad and do not decide what the game
 * does next.
 */
#pragma once

#include <string>

#include "engine/base/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Oru {

/// Callbacks of the ad layer. An id callback gets the ad's id.
using AdIdCallback = Engine::Delegate<void(const std::string& adId)>;
using AdAction = Engine::Action;
/// The rewarded road's outcome: 1 rewarded, 0 not.
using AdResultCallback = Engine::Delegate<void(int rewarded)>;

/// One ad network's interstitial. A part calls its close callback once when
/// the ad ends well and its not-ready callback when it cannot be shown; both
/// on the main thread.
class BaseInterstitialAd : public Engine::Component {
public:
    // Belongs to the show in progress: LocalInterstitialAd stores it in ShowAd and empties it as
    // it runs, so a second finish has nothing left to call.
    AdIdCallback closeAction;
    AdAction notReadyAction;
    // Unlike closeAction, the handlers stay set from one show to the next, until
    // SetInterstitialHandler replaces them.
    AdIdCallback startHandler;
    AdIdCallback endHandler;
    AdIdCallback clickHandler;
    bool toggle = true;
    std::string INTERSTITIAL_UNIT_ID;

    virtual void Init() = 0;
    virtual void ShowAd(AdIdCallback closeEvt, AdAction notReadyEvt) = 0;
    virtual void LoadAd() = 0;
    virtual void SetInterstitialHandler(AdIdCallback startAction, AdIdCallback endAction,
                                        AdIdCallback clickAction) = 0;
    // AdSdk asks this before ShowAd and, on false, records a missing ad and never reaches the
    // show.
    virtual bool IsLoad(const std::string& scene) = 0;
    // PlayInterstitialAd calls this between the load check and ShowAd, on the part that the hub
    // holds.
    virtual void SetInterstitialAdScene(const std::string& scene) = 0;

    static void Describe(Engine::TypeBuilder<BaseInterstitialAd>& type);
};

/// One ad network's rewarded video: the reward callback runs once when the
/// player earned it.
class BaseRewardAd : public Engine::Component {
public:
    // Holds the reward callback despite its name: LocalRewardAd runs it when the video is finished
    // and drops it uncalled when the card is dismissed.
    AdIdCallback closeAction;
    // Also serves as the "no reward" answer: LocalRewardAd calls it when a shown ad is closed
    // early.
    AdAction notReadyAction;
    AdIdCallback startHandler;
    AdIdCallback endHandler;
    AdIdCallback clickHandler;
    // When this is off on the hub's part, SameLoadRewarded grants the reward at once without
    // showing a video.
    bool toggle = true;
    std::string REWARD_UNIT_ID;
    // Describes the latest show: LocalRewardAd clears it in ShowAd and sets it before the end
    // handler runs.
    bool isFinish = false;

    virtual void Init() = 0;
    // startEvt is separate from the start handler: it belongs to this one show and may be empty,
    // as it is when SameLoadRewarded asks.
    virtual void ShowAd(AdIdCallback rewardAction, AdAction notReadyAction, AdAction startEvt) = 0;
    virtual void LoadAd() = 0;
    virtual void SetRewardHandler(AdIdCallback startAction, AdIdCallback endAction,
                                  AdIdCallback clickAction) = 0;
    virtual bool IsLoad(const std::string& scene, const std::string& subPortal) = 0;
    virtual void ShowRewardedBadgeView(const std::string& scene, const std::string& subPortal) = 0;
    virtual void SetRewardAdScene(const std::string& scene) = 0;

    static void Describe(Engine::TypeBuilder<BaseRewardAd>& type);
};

// A banner has no callbacks, so a caller gets no answer about whether it appeared.
class BaseBannerAd : public Engine::Component {
public:
    bool toggle = true;
    std::string BANNER_UNIT_ID;

    virtual void Init() = 0;
    virtual void ShowBanner(bool visible) = 0;
    virtual void LoadAd() = 0;

    static void Describe(Engine::TypeBuilder<BaseBannerAd>& type);
};

/// Scene names of interstitials.
struct InterstitialSceneType {
    static constexpr const char* RESULT_VIEW = "resultView";
    static constexpr const char* REPLAY_VIEW = "replayView";
    static constexpr const char* LEVEL_VIEW = "levelView";
    static constexpr const char* FAILED_VIEW = "failedView";
    static constexpr const char* REWARD_VIEW = "rewardView";
};

// Repeats the interstitial scene strings and adds more. The overlap matters in SameLoadRewarded,
// which passes one scene string to the rewarded check and then to the fallback interstitial.
struct RewardSceneType {
    static constexpr const char* FAILED_VIEW = "failedView";
    static constexpr const char* LOGIN_VIEW = "loginView";
    static constexpr const char* RESULT_VIEW = "resultView";
    static constexpr const char* REPLAY_VIEW = "replayView";
    static constexpr const char* LEVEL_VIEW = "levelView";
    static constexpr const char* TOP_REWARD_VIEW = "topRewardView";
    static constexpr const char* SHOP_VIEW = "shopView";
    static constexpr const char* LUCKY_BOX_VIEW = "luckyBoxView";
    static constexpr const char* SKIN_VIEW = "skinView";
    static constexpr const char* RECOVERY_BOX_VIEW = "recoveryBoxView";
    static constexpr const char* REWARD_VIEW = "rewardView";
};

// The second key of a rewarded request, next to the scene. It goes into the rewarded load check
// but not to the fallback interstitial, which is asked for by scene alone.
struct RewardSubPortalType {
    static constexpr const char* BTN_REWARD = "btn_reward";
    static constexpr const char* BTN_FREE = "btn_free";
    static constexpr const char* BTN_HINT = "btn_hint";
    static constexpr const char* BTN_KEY = "btn_key";
    static constexpr const char* BTN_COIN = "btn_coin";
    static constexpr const char* BTN_CAR_SKIN = "btn_car_skin";
    static constexpr const char* BTN_GOLD = "btn_gold";
    static constexpr const char* BTN_GIFT = "btn_gift";
    static constexpr const char* BTN_SKIP = "btn_skip";
    static constexpr const char* BTN_HP = "btn_hp";
    static constexpr const char* BTN_SPEED = "btn_speed";
    static constexpr const char* BTN_GET = "btn_get";
    static constexpr const char* BTN_CONTINUE = "btn_continue";
    static constexpr const char* BTN_TRY_AGAIN = "btn_try_again";
};

// The strings equal those of the same names in InterstitialSceneType, so the text alone does not
// tell which set it came from.
struct MediationInterstitialSceneType {
    static constexpr const char* RESULT_VIEW = "resultView";
    static constexpr const char* REPLAY_VIEW = "replayView";
    static constexpr const char* LEVEL_VIEW = "levelView";
    static constexpr const char* FAILED_VIEW = "failedView";
};

struct MediationRewardSceneType {
    static constexpr const char* RESULT_VIEW = "resultView";
    static constexpr const char* REPLAY_VIEW = "replayView";
};

struct MediationRewardSubPortalType {
    static constexpr const char* BTN_REWARD = "btn_reward";
    static constexpr const char* BTN_FREE = "btn_free";
};

// These differ from the "reward_ad" and "interstitial_ad" texts that AdSdk sends as ad_type, so
// the two sets cannot be swapped.
struct AdType {
    static constexpr const char* REWARD_AD = "REWARD_AD";
    static constexpr const char* INTER_AD = "INTER_AD";
};

struct AdEvent {
    static constexpr const char* LEVEL_RESULT_COIN_AD = "LEVEL_RESULT_COIN_AD";
    static constexpr const char* GET_NEW_CAR_SKIN_AD = "GET_NEW_CAR_SKIN_AD";
    static constexpr const char* LEVEL_GUIDE_AD = "LEVEL_GUIDE_AD";
    static constexpr const char* LEVEL_SKIP_AD = "LEVEL_SKIP_AD";
    static constexpr const char* GET_KEY_AD = "GET_KEY_AD";
    static constexpr const char* SHOP_COIN_AD = "SHOP_COIN_AD";
    static constexpr const char* LEVEL_NEXT_AD = "LEVEL_NEXT_AD";
    static constexpr const char* TIME_PLAY_AD = "TIME_PLAY_AD";
    static constexpr const char* LUCKY_BOX_AD = "LUCKY_BOX_AD";
};

}  // namespace Oru
