#pragma once

#include "engine/base/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/ads/AdSdk.h"

namespace Oru {

/// The ad facade: forwards to the ad component on a handset and answers at
/// once elsewhere (a close or reward callback gets "", so the reward is
/// granted on the desktop).
class AdManager : public Engine::Component {
public:
    Engine::Ref<AdSdk> adSdk;

    void Init();
    void ShowBanner(bool visible);
    void ShowInterstitialAd(AdIdCallback closeEvt, AdAction notReadyEvt);
    void ShowRewardAd(AdIdCallback rewardAction, AdAction notReadyEvt, AdAction startEvt);
    void SetIntToggle(bool value);
    void SetBannerToggle(bool value);
    void SetRewardToggle(bool value);

    static void Describe(Engine::TypeBuilder<AdManager>& type);
};

}  // namespace Oru
