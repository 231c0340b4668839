#pragma once

#include <functional>
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "platform/ads/AdParts.h"
#include "platform/sdk/local/LocalCard.h"

namespace Oru {

/// The one card a local ad part's show puts up. It stays until the player
/// (or code) finishes or dismisses it, or its part goes.
class LocalAdShow {
public:
    using Answer = std::function<void(bool watched)>;

    bool Showing() const { return m_showing; }
    void Open(const CardText& text, Answer answer);
    /// Takes the card down; false when none was up.
    bool End();

private:
    bool m_showing = false;
    Engine::Ref<LocalCard> m_card;
};

/// The interstitial of a machine without an ad network: whether it has ads
/// comes from the settings ("adsLoad", off by default); one show calls back once.
class LocalInterstitialAd : public BaseInterstitialAd {
public:
    bool loaded = false;  ///< read from the settings when the part wakes

    void Init() override {}
    void ShowAd(AdIdCallback closeEvt, AdAction notReadyEvt) override;
    void LoadAd() override {}
    void SetInterstitialHandler(AdIdCallback startAction, AdIdCallback endAction,
                                AdIdCallback clickAction) override;
    bool IsLoad(const std::string& /*scene*/) override { return loaded && toggle && !m_show.Showing(); }
    void SetInterstitialAdScene(const std::string& scene) override { m_scene = scene; }

    bool Showing() const { return m_show.Showing(); }
    /// The player watched it to the end; an interstitial also closes when dismissed.
    void Finish();
    void Dismiss() { Finish(); }

    static void Describe(Engine::TypeBuilder<LocalInterstitialAd>& type);

private:
    void Awake() override;
    void OnDestroy() override { m_show.End(); }

    LocalAdShow m_show;
    std::string m_scene;
};

/// The rewarded video of a machine without an ad network, loaded likewise.
class LocalRewardAd : public BaseRewardAd {
public:
    bool loaded = false;  ///< read from the settings when the part wakes

    void Init() override {}
    void ShowAd(AdIdCallback rewardAction, AdAction notReadyEvt, AdAction startEvt) override;
    void LoadAd() override {}
    void SetRewardHandler(AdIdCallback startAction, AdIdCallback endAction,
                          AdIdCallback clickAction) override;
    bool IsLoad(const std::string& /*scene*/, const std::string& /*subPortal*/) override {
        return loaded && toggle && !m_show.Showing();
    }
    void ShowRewardedBadgeView(const std::string& /*scene*/, const std::string& /*subPortal*/) override {}
    void SetRewardAdScene(const std::string& scene) override { m_scene = scene; }

    bool Showing() const { return m_show.Showing(); }
    /// Watched to the end: the reward is granted.
    void Finish();
    /// Closed early: no reward (the not-ready callback tells the caller).
    void Dismiss();

    static void Describe(Engine::TypeBuilder<LocalRewardAd>& type);

private:
    void Awake() override;
    void OnDestroy() override { m_show.End(); }
    bool End();

    LocalAdShow m_show;
    std::string m_scene;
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
