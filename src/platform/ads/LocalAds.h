#pragma once

#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "platform/ads/AdParts.h"
#include "platform/sdk/local/LocalCard.h"

namespace Oru {

/// The ad network of a machine without one: whether it has ads comes from the
/// settings ("adsLoad", off by default). A shown ad is a full-screen card that
/// stays until the player (or code) finishes or dismisses it; one show calls
/// back once.
class LocalInterstitialAd : public BaseInterstitialAd {
public:
    bool loaded = false;  ///< read from the settings when the part wakes

    void Init() override {}
    void ShowAd(AdIdCallback closeEvt, AdAction notReadyEvt) override;
    void LoadAd() override {}
    void SetInterstitialHandler(AdIdCallback startAction, AdIdCallback endAction,
                                AdIdCallback clickAction) override;
    bool IsLoad(const std::string& scene) override;
    void SetInterstitialAdScene(const std::string& scene) override { m_scene = scene; }

    bool Showing() const { return m_showing; }
    /// The player watched it to the end; an interstitial also closes when dismissed.
    void Finish();
    void Dismiss() { Finish(); }

    static void Describe(Engine::TypeBuilder<LocalInterstitialAd>& type);

private:
    void Awake() override;
    void OnDestroy() override;

    bool m_showing = false;
    std::string m_scene;
    Engine::Ref<LocalCard> m_card;
};

class LocalRewardAd : public BaseRewardAd {
public:
    bool loaded = false;  ///< read from the settings when the part wakes

    void Init() override {}
    void ShowAd(AdIdCallback rewardAction, AdAction notReadyAction, AdAction startEvt) override;
    void LoadAd() override {}
    void SetRewardHandler(AdIdCallback startAction, AdIdCallback endAction,
                          AdIdCallback clickAction) override;
    bool IsLoad(const std::string& scene, const std::string& subPortal) override;
    void ShowRewardedBadgeView(const std::string& /*scene*/, const std::string& /*subPortal*/) override {}
    void SetRewardAdScene(const std::string& scene) override { m_scene = scene; }

    bool Showing() const { return m_showing; }
    /// Watched to the end: the reward is granted.
    void Finish();
    /// Closed early: no reward (the not-ready callback tells the caller).
    void Dismiss();

    static void Describe(Engine::TypeBuilder<LocalRewardAd>& type);

private:
    void Awake() override;
    void OnDestroy() override;
    void End();

    bool m_showing = false;
    std::string m_scene;
    Engine::Ref<LocalCard> m_card;
};

/// A banner with nowhere to show: it only remembers whether it is wanted.
class LocalBannerAd : public BaseBannerAd {
public:
    void Init() override {}
    void ShowBanner(bool visible) override { m_visible = visible; }
    void LoadAd() override {}
    bool Visible() const { return m_visible; }

    static void Describe(Engine::TypeBuilder<LocalBannerAd>& type);

private:
    bool m_visible = false;
};

}  // namespace Oru
