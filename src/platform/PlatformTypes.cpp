/*
 * Enters the platform layer's classes in the engine's type registry under string names, in one
 * flat, unconditional list.
 */
#include "platform/PlatformTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "platform/ServicesShowcase.h"
#include "platform/StageSdkCenter.h"
#include "platform/ads/AdManager.h"
#include "platform/ads/LocalAds.h"
#include "platform/analytics/AnalysisManager.h"
#include "platform/analytics/AnalysisMgr.h"
#include "platform/analytics/PavAnalysis.h"
#include "platform/haptics/ShakeMgr.h"
#include "platform/haptics/ShakeTest.h"
#include "platform/sdk/SdkController.h"
#include "platform/sdk/ServerManager.h"
#include "platform/sdk/local/LocalCard.h"
#include "platform/sdk/screens/AgianPlayAd.h"
#include "platform/sdk/screens/DebugPanels.h"
#include "platform/sdk/screens/QuestionH5Manager.h"
#include "platform/sdk/screens/SDKUseUI.h"
#include "platform/sdk/screens/SdkWidgets.h"

namespace Oru {

// The template argument picks the class and the string is the name it is registered under. The
// compiler does not compare the two, so a mistyped or swapped name still builds. A class added
// here also needs its header included above. Nothing guards against a second call, which would run
// every registration again.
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
    // AnalysisManager, AnalysisMgr and AnalyzeMgr are three separate classes with nearly the same
    // name, so compare both the template argument and the string when editing these lines.
    Engine::Types::Register<AnalyzeMgr>("AnalyzeMgr");
    Engine::Types::Register<BaseAnalysis>("BaseAnalysis");
    Engine::Types::Register<OstraneAnalysis>("OstraneAnalysis");
    Engine::Types::Register<PavAnalysis>("PavAnalysis");
    Engine::Types::Register<DefineMng>("DefineMng");
    // The one name here with a namespace prefix; the other types are registered under their bare
    // class names, although this function also sits in Oru.
    Engine::Types::Register<ShakeMgr>("Oru.ShakeMgr");
    Engine::Types::Register<ShakeTest>("ShakeTest");
    Engine::Types::Register<LocalCard>("LocalCard");
    Engine::Types::Register<SdkController>("SdkController");
    Engine::Types::Register<SDKUseUI>("SDKUseUI");
    Engine::Types::Register<AgianPlayAd>("AgianPlayAd");
    Engine::Types::Register<AgainPlayInfo>("AgainPlayInfo");
    Engine::Types::Register<ServerManager>("ServerManager");
    Engine::Types::Register<QuestionH5Manager>("QuestionH5Manager");
    Engine::Types::Register<UserAndPrivacyButton>("UserAndPrivacyButton");
    // The string repeats the spelling of the class exactly. Correcting the spelling in the string
    // alone would change the registered name.
    Engine::Types::Register<ADAndEvendCtrl>("ADAndEvendCtrl");
    Engine::Types::Register<UsersTapCtr>("UsersTapCtr");
    Engine::Types::Register<UpdateInfo>("UpdateInfo");
    Engine::Types::Register<DebugScript>("DebugScript");
    Engine::Types::Register<AddResourseCtr>("AddResourseCtr");
    // Only the type and its name are given here; its fields and methods are listed in its own
    // Describe.
    Engine::Types::Register<ServicesShowcase>("ServicesShowcase");
}

}  // namespace Oru
