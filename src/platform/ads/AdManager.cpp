/*
 * Puts two tests in front of ad requests, a set adSdk and a mobile platform, and settles on the
 * spot those that have a callback to answer. Init needs only the component, and the toggle setters
 * write straight into its parts without asking for the platform.
 */
#include "platform/ads/AdManager.h"

#include "engine/os/Application.h"

namespace Oru {

void AdManager::Init() {
    if (adSdk) {
        adSdk->Init();
    }
}

void AdManager::ShowBanner(bool visible) {
    if (adSdk && Engine::Application::IsMobile()) {
        adSdk->ShowBanner(visible);
    }
}

// When either test fails, only closeEvt runs, with an empty id; notReadyEvt stays uncalled, so the
// caller carries on as if an ad had closed.
void AdManager::ShowInterstitialAd(AdIdCallback closeEvt, AdAction notReadyEvt) {
    if (adSdk && Engine::Application::IsMobile()) {
        adSdk->ShowInterstitialAd(std::move(closeEvt), std::move(notReadyEvt));
    } else if (closeEvt) {
        closeEvt("");
    }
}

void AdManager::ShowRewardAd(AdIdCallback rewardAction, AdAction notReadyEvt, AdAction startEvt) {
    if (adSdk && Engine::Application::IsMobile()) {
        adSdk->ShowRewardAd(std::move(rewardAction), std::move(notReadyEvt), std::move(startEvt));
    } else if (rewardAction) {
        rewardAction("");
    }
}

void AdManager::SetIntToggle(bool value) {
    // The value lives in the part itself: with no component or no part it is dropped, not kept for
    // later.
    if (adSdk && adSdk->interstitialAd) {
        adSdk->interstitialAd->toggle = value;
    }
}

void AdManager::SetBannerToggle(bool value) {
    if (adSdk && adSdk->bannerAd) {
        adSdk->bannerAd->toggle = value;
    }
}

void AdManager::SetRewardToggle(bool value) {
    if (adSdk && adSdk->rewardAd) {
        adSdk->rewardAd->toggle = value;
    }
}

void AdManager::Describe(Engine::TypeBuilder<AdManager>& type) {
    type.Field("adSdk", &AdManager::adSdk)
        .Method("Init", &AdManager::Init)
        .Method("ShowBanner", &AdManager::ShowBanner)
        .Method("SetIntToggle", &AdManager::SetIntToggle)
        .Method("SetBannerToggle", &AdManager::SetBannerToggle)
        .Method("SetRewardToggle", &AdManager::SetRewardToggle);
}

}  // namespace Oru
