#pragma once

#include <string>

#include "core/lifetime/Singleton.h"
#include "engine/base/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/ads/AdParts.h"

namespace Oru {

/// Owns the three ad parts, paces interstitials by level count or by time on
/// the game clock, runs rewarded ads with an interstitial as fallback and posts
/// the ad records. Every entry point ends by calling its caller's callback
/// once (the bare forwards ShowInterstitialAd and ShowRewardAd excepted, which
/// call nothing without their part). Main thread only.
class AdSdk : public Engine::Component {
public:
    Engine::Ref<BaseInterstitialAd> interstitialAd;
    Engine::Ref<BaseRewardAd> rewardAd;
    Engine::Ref<BaseBannerAd> bannerAd;
    float interstitialTime = 15;  ///< seconds of game time between two ads of the time road
    int interstitialNum = 2;      ///< an interstitial every so many levels; 0 or less: the time road
    int startLv = 0;
    int retryNum = 0;

    virtual void Init() = 0;
    virtual void ShowBanner(bool visible);
    virtual void ShowInterstitialAd(AdIdCallback closeEvt, AdAction notReadyEvt);
    virtual void ShowRewardAd(AdIdCallback rewardAction, AdAction notReadyEvt, AdAction startEvt);
    virtual bool RewardedIsLoaded(const std::string& scene, const std::string& subPortal);
    virtual bool InterstitialIsLoaded(const std::string& scene);
    virtual void ShowGDPR() {}
    virtual bool IsShowGDPR() { return false; }
    virtual void PlayIntersVideoAction(const std::string& actId, const std::string& level,
                                       const std::string& levelSmall);
    virtual void PlayVideoAction(const std::string& actId, const std::string& level,
                                 const std::string& levelSmall);
    virtual void RewardedLoaded();
    virtual void InterstitialLoaded();
    virtual void SetHasUserConsent(bool /*val*/) {}

    /// The level road: an interstitial every `interstitialNum` levels from `startLv`.
    void PlayInterAdByLimit(const AdAction& adEvent, const std::string& level, const std::string& rewardType,
                            const std::string& scene, const std::string& levelSmall,
                            const AdAction& adNoReadyEvent);
    /// The time road: an interstitial once `interstitialTime` has passed since the last ad.
    void PlayInterAdByTime(const AdAction& adEvent, const std::string& level, const std::string& levelSmall,
                           const std::string& rewardType, const std::string& scene);
    void PlayInterstitialAd(const std::string& scene, const AdAction& adEvent, const std::string& level,
                            const std::string& levelSmall, const AdAction& adNoReadyEvent,
                            const std::string& rewardType);
    void PlayInterAdRewardNoReady(const AdAction& adEvent, const std::string& level,
                                  const std::string& rewardType, const std::string& scene,
                                  const std::string& levelSmall, const AdAction& adNoReadyEvent);
    /// A rewarded ad; `adEvent` gets 1 when the reward is granted and 0 when not.
    void SameLoadRewarded(const AdResultCallback& adEvent, const std::string& level,
                          const std::string& rewardType, const std::string& levelSmall,
                          const std::string& scene, const std::string& subPortal);
    void RecordInterAdTime();

    int LimitLevel() const { return m_limitLv; }
    int LastLevel() const { return m_level; }
    double RecordTime() const { return m_recordTime; }

    static void Describe(Engine::TypeBuilder<AdSdk>& type);

protected:
    void Awake() override;
    void OnDestroy() override;

    /// An ad record as the analytics server takes it.
    void PostAdRecord(const std::string& actionId, const std::string& level, const std::string& levelSmall,
                      const std::string& outcome, const std::string& reward, bool withLevelId = true) const;

private:
    /// The ad component that the hub holds; this one when there is no hub.
    AdSdk& HubAdSdk();
    void TrackAdClick(const std::string& adId, const std::string& rewardType, const std::string& adType,
                      const std::string& level, const std::string& levelSmall);
    void OnLimitLevel(const Engine::Value& payload);
    void OnCurLevel(const Engine::Value& payload);

    double m_recordTime = 0;
    int m_limitLv = 0;
    int m_level = 0;
};

/// No ad network: every ad counts as not loaded unless the scene gives parts.
class EmptyAdSdk : public AdSdk {
public:
    float m_recordTimes = 0;
    float m_recordInterTime = 0;

    void Init() override {}
    void InitSDK() {}

    static void Describe(Engine::TypeBuilder<EmptyAdSdk>& type);
};

/// A network that reports when a rewarded video starts and ends.
class TembryAdSdk : public AdSdk {
public:
    void Init() override;
    void PlayVideoAction(const std::string& actId, const std::string& level,
                         const std::string& levelSmall) override;

    static void Describe(Engine::TypeBuilder<TembryAdSdk>& type);
};

/// A stand-by for another publisher's network; it never shows anything.
class VantrelAdSdk : public Singleton<VantrelAdSdk> {
public:
    void ShowInterstitialAd(const std::string& /*location*/) {}
    void ShowRVAd(const std::string& /*location*/, const Engine::Delegate<void(bool)>& /*rewardAction*/) {}
    bool IsRVReady() const { return false; }
};

}  // namespace Oru
