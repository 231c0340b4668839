#include "platform/ads/LocalAds.h"

#include "core/settings/AppSettings.h"

namespace Oru {
namespace {

constexpr const char* kInterstitialId = "local-interstitial";
constexpr const char* kRewardId = "local-reward";

const CardText kInterstitialCard{"Advertisement",
                                 "No ad network is connected on this machine:\nthis card stands in for "
                                 "the ad.\n\nClose it to go on.",
                                 "Close", ""};
const CardText kRewardCard{"Rewarded ad",
                           "No ad network is connected on this machine:\nthis card stands in for the ad.\n\n"
                           "Finish it to earn the reward,\nor close it early without one.",
                           "Finish", "Close"};

void CloseCard(Engine::Ref<LocalCard>& card) {
    if (LocalCard* open = card.Get()) {
        open->Close();
    }
    card = nullptr;
}

/// Calls and forgets: a part's callback runs once per show.
template <class Callback, class... Args>
void Take(Callback& callback, Args&&... args) {
    Callback taken = std::move(callback);
    callback = {};
    if (taken) {
        taken(std::forward<Args>(args)...);
    }
}

}  // namespace

void LocalInterstitialAd::Awake() {
    loaded = AppSettings::Current().adsLoad;
}

void LocalInterstitialAd::OnDestroy() {
    CloseCard(m_card);
}

void LocalInterstitialAd::ShowAd(AdIdCallback closeEvt, AdAction notReadyEvt) {
    if (!loaded || !toggle || m_showing) {
        Take(notReadyEvt);
        return;
    }
    closeAction = std::move(closeEvt);
    notReadyAction = {};
    m_showing = true;
    Engine::Ref<LocalInterstitialAd> self(this);
    m_card = LocalCard::Open(kInterstitialCard, [self](bool) {
        if (self) {
            self->Finish();
        }
    });
    if (startHandler) {
        startHandler(kInterstitialId);
    }
}

void LocalInterstitialAd::SetInterstitialHandler(AdIdCallback startAction, AdIdCallback endAction,
                                                 AdIdCallback clickAction) {
    startHandler = std::move(startAction);
    endHandler = std::move(endAction);
    clickHandler = std::move(clickAction);
}

bool LocalInterstitialAd::IsLoad(const std::string&) {
    return loaded && toggle && !m_showing;
}

void LocalInterstitialAd::Finish() {
    if (!m_showing) {
        return;
    }
    m_showing = false;
    CloseCard(m_card);
    if (endHandler) {
        endHandler(kInterstitialId);
    }
    Take(closeAction, std::string(kInterstitialId));
}

void LocalInterstitialAd::Describe(Engine::TypeBuilder<LocalInterstitialAd>& type) {
    type.Base<BaseInterstitialAd>()
        .Method("Finish", &LocalInterstitialAd::Finish)
        .Method("Dismiss", &LocalInterstitialAd::Dismiss);
}

void LocalRewardAd::Awake() {
    loaded = AppSettings::Current().adsLoad;
}

void LocalRewardAd::OnDestroy() {
    CloseCard(m_card);
}

void LocalRewardAd::ShowAd(AdIdCallback rewardAction, AdAction notReadyEvt, AdAction startEvt) {
    if (!loaded || !toggle || m_showing) {
        Take(notReadyEvt);
        return;
    }
    closeAction = std::move(rewardAction);
    notReadyAction = std::move(notReadyEvt);
    m_showing = true;
    isFinish = false;
    Engine::Ref<LocalRewardAd> self(this);
    m_card = LocalCard::Open(kRewardCard, [self](bool watched) {
        if (self && watched) {
            self->Finish();
        } else if (self) {
            self->Dismiss();
        }
    });
    Take(startEvt);
    if (startHandler) {
        startHandler(kRewardId);
    }
}

void LocalRewardAd::SetRewardHandler(AdIdCallback startAction, AdIdCallback endAction,
                                     AdIdCallback clickAction) {
    startHandler = std::move(startAction);
    endHandler = std::move(endAction);
    clickHandler = std::move(clickAction);
}

bool LocalRewardAd::IsLoad(const std::string&, const std::string&) {
    return loaded && toggle && !m_showing;
}

void LocalRewardAd::End() {
    m_showing = false;
    CloseCard(m_card);
    if (endHandler) {
        endHandler(kRewardId);
    }
}

void LocalRewardAd::Finish() {
    if (!m_showing) {
        return;
    }
    isFinish = true;
    End();
    notReadyAction = {};
    Take(closeAction, std::string(kRewardId));
}

void LocalRewardAd::Dismiss() {
    if (!m_showing) {
        return;
    }
    End();
    closeAction = {};
    Take(notReadyAction);
}

void LocalRewardAd::Describe(Engine::TypeBuilder<LocalRewardAd>& type) {
    type.Base<BaseRewardAd>()
        .Method("Finish", &LocalRewardAd::Finish)
        .Method("Dismiss", &LocalRewardAd::Dismiss);
}

void LocalBannerAd::Describe(Engine::TypeBuilder<LocalBannerAd>& type) {
    type.Base<BaseBannerAd>();
}

}  // namespace Oru
