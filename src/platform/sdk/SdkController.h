#pragma once

#include <array>
#include <chrono>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Routine.h"

namespace Oru {

/// The distribution channels whose rules the bridge knows.
enum class channelType : int { none = 0, oppo = 1, vivo = 2, csj = 3, common = 4, sucai = 5 };

/// The game's side of the publisher's channel SDK: the channel and the ad
/// rules that follow from it, rewarded videos and interstitials by place
/// name, the banner, native ads, and the publisher's pages. The test channel
/// ("sucai") and the common channels ("common", "bh") ask the SDK for no ad.
/// Main thread only.
class SdkController {
public:
    /// A rewarded video's outcome: whether it succeeded, and whether the
    /// player chose to play again.
    using VideoCallback = Engine::Delegate<void(bool issuccessBack, bool isPlayAgainBack)>;

    /// Build settings: the publisher's test projects, the customer-service
    /// chat number shown on the oppo channels.
    static constexpr std::array<const char*, 4> kTestProjectIds = {"folio-test-1", "folio-test-2",
                                                                   "folio-test-3", "folio-test-4"};
    static constexpr const char* kServiceChatNumber = "800800800";
    static constexpr const char* kNotLoadedTip = "广告未加载......";

    static inline bool isAd = true;  ///< ads on; the debug panel switches it
    static inline bool isShowAd = false;
    static inline bool isYsAdOpen = false;
    static inline bool isOpenAdWhenRead = false;
    static inline bool isOpenHt = false;
    static inline bool isshowAttionText = false;
    static inline bool user_iswatchAd = false;
    static inline std::chrono::system_clock::time_point last_time{};

    static bool GetchannelType(channelType type);
    static bool IsChannel();
    static bool IsCommon();
    static bool IsTest();
    static bool adReady(const std::string& parm);

    /// A rewarded video at the place; the callback runs once.
    static void creatVideoAd(const std::string& videoParm, VideoCallback videoCallBack);
    /// An interstitial at the place. Above level 1 on the test and common
    /// channels, with ads off or while one shows, it ends without running
    /// `callback`: callers must not wait for it there.
    static void creatCPAd(const std::string& place, int level, const Engine::Action& callback);
    static void showcAdBanner(bool isshow);
    static void closeAd(const std::string& adPositioname);
    static void creatYsAD(bool isOpen);
    static void OpenYsAdWhenRead(bool isVis, bool isexit);
    /// Waits `time` seconds of real time, then an interstitial on the oppo
    /// channels, else just `callback`.
    static Engine::Routine invokShowAd(std::string parms, Engine::Action callback, float time);
    static void VedioEvent(const std::string& parm);

    static void MoreSplendid_op();
    static void UserAgreementBy();
    static void PrivacyPolicy();
    static std::string GetVivoEmail();
    static void OnClickOpenDaemonScreenDebugDialog();

    static void Describe(Engine::TypeBuilder<SdkController>& type);

private:
    static bool SkipsAds() { return IsChannel() || IsCommon(); }
    static bool IsOppo() { return GetchannelType(channelType::oppo); }
};

}  // namespace Oru
