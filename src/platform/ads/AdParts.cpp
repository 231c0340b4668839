/*
 * Registers the settings of the ad parts for reflection: their toggles, unit ids and the rewarded
 * part's isFinish flag. The callbacks and handlers are not registered, so they have to be set from
 * C++.
 */
#include "platform/ads/AdParts.h"

namespace Oru {

void BaseInterstitialAd::Describe(Engine::TypeBuilder<BaseInterstitialAd>& type) {
    type.Field("toggle", &BaseInterstitialAd::toggle)
        .Field("INTERSTITIAL_UNIT_ID", &BaseInterstitialAd::INTERSTITIAL_UNIT_ID);
}

void BaseRewardAd::Describe(Engine::TypeBuilder<BaseRewardAd>& type) {
    type.Field("toggle", &BaseRewardAd::toggle)
        .Field("REWARD_UNIT_ID", &BaseRewardAd::REWARD_UNIT_ID)
        .Field("isFinish", &BaseRewardAd::isFinish);
}

void BaseBannerAd::Describe(Engine::TypeBuilder<BaseBannerAd>& type) {
    type.Field("toggle", &BaseBannerAd::toggle).Field("BANNER_UNIT_ID", &BaseBannerAd::BANNER_UNIT_ID);
}

}  // namespace Oru
