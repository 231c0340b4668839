/*
 * Plays interstitial and rewarded ads as on-screen cards, so the whole callback flow runs without
 * an ad network. ShowAd stores the callbacks and opens a card through LocalAdShow; the card's
 * answer leads to Finish or Dismiss. LocalAdShow::End succeeds once per show, which keeps a
 * repeated finish or dismissal from running handlers twice. End handlers run before the game's own
 * callback.
 */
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

/// Calls and forgets: a part's callback runs once per show.
template <class Callback, class... Args>
void Take(Callback& callback, Args&&... args) {
    // The slot is emptied before the call, so a callback that shows the next ad can store a new
    // one there without losing it afterwards.
    Callback taken = std::move(callback);
    callback = {};
    if (taken) {
        taken(std::forward<Args>(args)...);
    }
}

}  // namespace

void LocalAdShow::Open(const CardText& text, Answer answer) {
    // Set before the card opens, so an answer given during Open would still find a show to end.
    m_showing = true;
    m_card = LocalCard::Open(text, std::move(answer));
}

bool LocalAdShow::End() {
    if (!m_showing) {
        return false;
    }
    // Cleared before Close, so a call that comes back here while the card is closing returns
    // false.
    m_showing = false;
    if (LocalCard* open = m_card.Get()) {
        open->Close();
    }
    m_card = nullptr;
    return true;
}

void LocalInterstitialAd::Awake() {
    // Read once at Awake; a later change of the setting does not reach this part through here.
    loaded = AppSettings::Current().adsLoad;
}

void LocalInterstitialAd::ShowAd(AdIdCallback closeEvt, AdAction notReadyEvt) {
    if (!IsLoad(m_scene)) {
        Take(notReadyEvt);
        return;
    }
    closeAction = std::move(closeEvt);
    // An opened interstitial has one way to end, so the not-ready callback is not kept and
    // notReadyEvt goes unused from here on.
    notReadyAction = {};
    Engine::Ref<LocalInterstitialAd> self(this);
    // The answer's value is ignored: whichever way the card is answered, the interstitial counts
    // as finished.
    m_show.Open(kInterstitialCard, [self](bool) {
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

void LocalInterstitialAd::Finish() {
    if (!m_show.End()) {
        return;
    }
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

void LocalRewardAd::ShowAd(AdIdCallback rewardAction, AdAction notReadyEvt, AdAction startEvt) {
    if (!IsLoad(m_scene, "")) {
        Take(notReadyEvt);
        return;
    }
    closeAction = std::move(rewardAction);
    // Kept, unlike in the interstitial, because closing the card early reports through it.
    notReadyAction = std::move(notReadyEvt);
    isFinish = false;
    Engine::Ref<LocalRewardAd> self(this);
    m_show.Open(kRewardCard, [self](bool watched) {
        if (self && watched) {
            self->Finish();
        } else if (self) {
            self->Dismiss();
        }
    });
    // The card is already open here, so a start callback that ends the ad at once finds a show to
    // end.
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

bool LocalRewardAd::End() {
    if (!m_show.End()) {
        return false;
    }
    if (endHandler) {
        endHandler(kRewardId);
    }
    return true;
}

void LocalRewardAd::Finish() {
    // Only looks at the state, as End would run the end handler before isFinish is set.
    if (!m_show.Showing()) {
        return;
    }
    isFinish = true;  // before the end handler, which may read it
    End();
    // Exactly one of the two callbacks answers a show: Finish drops this one and Dismiss drops
    // closeAction.
    notReadyAction = {};
    Take(closeAction, std::string(kRewardId));
}

void LocalRewardAd::Dismiss() {
    // After a Finish the show is over, so a late Dismiss stops here and cannot report a failure
    // for a reward already given.
    if (!End()) {
        return;
    }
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
