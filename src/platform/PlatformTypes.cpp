#include "platform/PlatformTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "platform/StageSdkCenter.h"
#include "platform/ads/AdManager.h"
#include "platform/ads/LocalAds.h"
#include "platform/analytics/AnalysisManager.h"
#include "platform/analytics/AnalysisMgr.h"
#include "platform/haptics/ShakeMgr.h"

namespace Oru {

void RegisterPlatformTypes() {
    Engine::Types::Register<StageSdkCenter>("StageSdkCenter");
    Engine::Types::Register<AdManager>("AdManager");
    Engine::Types::Register<BaseInterstitialAd>("BaseInterstitialAd");
    Engine::Types::Register<BaseRewardAd>("BaseRewardAd");
    Engine::Types::Register<BaseBannerAd>("BaseBannerAd");
    Engine::Types::Register<AdSdk>("AdSdk");
    Engine::Types::Register<EmptyAdSdk>("EmptyAdSdk");
    Engine::Types::Register<TembryAdSdk>("TembryAdSdk");
    Engine::Types::Register<LocalInterstitialAd>("LocalInterstitialAd");
    Engine::Types::Register<LocalRewardAd>("LocalRewardAd");
    Engine::Types::Register<LocalBannerAd>("LocalBannerAd");
    Engine::Types::Register<AnalysisManager>("AnalysisManager");
    Engine::Types::Register<AnalysisMgr>("AnalysisMgr");
    Engine::Types::Register<OstraneAnalysis>("OstraneAnalysis");
    Engine::Types::Register<ShakeMgr>("Oru.ShakeMgr");
}

}  // namespace Oru
