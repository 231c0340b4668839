/*
 * Turns the game's requests for ads and publisher pages into calls on ChannelSdk::Current(), after
 * applying the rules of the channel. The channel name is read again at each check, so a replaced
 * SDK counts from the next call on. What is showing is kept in static flags shared by the whole
 * process: isShowAd holds back a second interstitial until the first completes, and isYsAdOpen
 * makes repeated native ad requests do nothing. Native ads get their rectangle from SDKUseUI, or
 * an empty one while that screen does not exist.
 */
#include "platform/sdk/SdkController.h"

#include <algorithm>

#include "engine/gui/core/RectTransform.h"
#include "platform/analytics/EventContrl.h"
#include "platform/sdk/ChannelSdk.h"
#include "platform/sdk/screens/SDKUseUI.h"

namespace Oru {
namespace {

constexpr const char* kBannerPlace = "banner";
constexpr const char* kLoadMsgPlace = "load_msg";
constexpr const char* kMiniVideoPlace = "mini_video";
constexpr const char* kVideoReadyEvent = "ad_video_ready";
constexpr const char* kEmailLabel = "反馈邮箱:";
constexpr const char* kEmailKey = "Email";
constexpr const char* kDebugDialog = "screenDebugDialog";
constexpr int kInterstitialFloor = 1;  ///< levels up to this one never get an interstitial
// Stands in where the caller has no level to give; being above kInterstitialFloor, it gets past
// the early return in creatCPAd.
constexpr int kAnyLevel = 999;

std::string Channel() {
    return ChannelSdk::Current().ChannelName();
}

/// The screen rectangle of a placed UI rectangle; empty without one.
Engine::Rect ScreenRect(const Engine::Ref<Engine::RectTransform>& rect) {
    if (!rect) {
        return {};
    }
    // Two diagonal corners are enough: corner 0 is passed as the minimum and corner 2 as the
    // maximum.
    auto corners = rect->GetWorldCorners();
    return Engine::Rect::MinMax(Engine::Vector2(corners[0]), Engine::Vector2(corners[2]));
}

// Takes a pointer to member so that callers can name the field without having a SDKUseUI; it is
// only read once the instance is known to exist.
Engine::Rect UiRect(Engine::Ref<Engine::RectTransform> SDKUseUI::*field) {
    SDKUseUI* ui = SDKUseUI::Instance();
    return ui ? ScreenRect(ui->*field) : Engine::Rect{};
}

void Run(const Engine::Action& callback) {
    if (callback) {
        callback();
    }
}

}  // namespace

// Matches the SDK's channel name exactly, case included. oppo covers two names, so "oppoml" also
// answers true for it, while none and an unknown name answer false. "bh" is not matched by common
// here; only IsCommon counts it.
bool SdkController::GetchannelType(channelType type) {
    std::string name = Channel();
    switch (type) {
        case channelType::oppo:
            return name == "oppo" || name == "oppoml";
        case channelType::vivo:
            return name == "vivo";
        case channelType::csj:
            return name == "csj";
        case channelType::common:
            return name == "common";
        case channelType::sucai:
            return name == "sucai";
        case channelType::none:
            break;
    }
    return false;
}

bool SdkController::IsChannel() {
    return GetchannelType(channelType::sucai);
}

bool SdkController::IsCommon() {
    std::string name = Channel();
    return name == "common" || name == "bh";
}

bool SdkController::IsTest() {
    std::string project = ChannelSdk::Current().ProjectId();
    // The project is a std::string, so find compares text and not pointers. The "sucai" channel
    // counts as a test whatever its project.
    return std::find(kTestProjectIds.begin(), kTestProjectIds.end(), project) != kTestProjectIds.end() ||
           IsChannel();
}

bool SdkController::adReady(const std::string& parm) {
    // Channels that skip ads report ready, so that buttons depending on an ad stay usable;
    // creatVideoAd then grants the reward without one.
    return SkipsAds() || ChannelSdk::Current().AdReady(parm);
}

// Each path that ends without opening an ad answers before this method returns, so callers must be
// ready for the callback to run inside the call.
void SdkController::creatVideoAd(const std::string& videoParm, VideoCallback videoCallBack) {
    // Captures by reference, which holds only because it is called before the return; the
    // completion passed to OpenAd below may run later and copies what it needs.
    auto answer = [&videoCallBack](bool success, bool playAgain) {
        if (videoCallBack) {
            videoCallBack(success, playAgain);
        }
    };
    // Tested before the channel, so with ads off a test channel gets (true, true) and not the
    // (true, false) of the next case.
    if (!isAd) {
        return answer(true, true);
    }
    if (SkipsAds()) {
        return answer(true, false);
    }
    if (!adReady(videoParm)) {
        answer(false, false);
        if (SDKUseUI* ui = SDKUseUI::Instance()) {
            ui->creatShowTips(kNotLoadedTip);
        }
        return;
    }
    ChannelSdk::Current().OpenAd(videoParm,
                                 [videoParm, videoCallBack](SdkAdResult result, const SdkAdParams& params) {
                                     // The ready event is sent for a finished video only; NotReady
                                     // and Failed both reach the callback as false.
                                     if (result == SdkAdResult::Success) {
                                         EventContrl::Event(kVideoReadyEvent, {{"ad_pos", videoParm}});
                                     }
                                     if (videoCallBack) {
                                         videoCallBack(result == SdkAdResult::Success, params.playAgain);
                                     }
                                 });
}

void SdkController::creatCPAd(const std::string& place, int level, const Engine::Action& callback) {
    // Level 1 and below go straight on to the callback; level 2 is the first that can get an
    // interstitial.
    if (level <= kInterstitialFloor) {
        return Run(callback);
    }
    if (SkipsAds() || !isAd || isShowAd) {
        return;  // kept as the channels expect: the callback does not run
    }
    ChannelSdk& sdk = ChannelSdk::Current();
    // Unlike the case above, an ad that is not allowed or not loaded still runs the callback, so
    // the game goes on at once.
    if (!sdk.AdAllowedInLevel(place, level) || !adReady(place)) {
        return Run(callback);
    }
    // Set before OpenAd because the SDK may complete inside the call, as the local one does when a
    // card is already up. Set afterwards, the flag would stay true and block later interstitials.
    isShowAd = true;
    sdk.OpenAd(place, [callback](SdkAdResult, const SdkAdParams&) {
        // Cleared before the callback, so that the callback can itself ask for another
        // interstitial. The SDK's result does not matter here: the game goes on after a failure
        // too.
        isShowAd = false;
        Run(callback);
    });
}

void SdkController::showcAdBanner(bool isshow) {
    if (SkipsAds()) {
        return;
    }
    if (isshow) {
        ChannelSdk::Current().OpenAd(kBannerPlace, nullptr);
    } else {
        ChannelSdk::Current().CloseAd(kBannerPlace);
    }
    // Mirrors the request for the UI, not whether a banner really appeared. On channels that skip
    // ads the flag is left as it was.
    if (SDKUseUI* ui = SDKUseUI::Instance()) {
        ui->isshowBanner = isshow;
    }
}

void SdkController::closeAd(const std::string& adPositioname) {
    ChannelSdk::Current().CloseAd(adPositioname);
}

void SdkController::creatYsAD(bool isOpen) {
    // Only a change of state goes through. A first call with false does nothing, as the flag
    // starts false, and so does not bring up the banner either.
    if (SkipsAds() || isOpen == isYsAdOpen) {
        return;
    }
    isYsAdOpen = isOpen;
    if (isOpen) {
        // The native ad and the banner take turns: opening one closes the other, and closing the
        // native ad asks for the banner again.
        showcAdBanner(false);
        ChannelSdk::Current().OpenNativeAd(UiRect(&SDKUseUI::LoadMsgIMG), kLoadMsgPlace);
    } else {
        showcAdBanner(true);
        ChannelSdk::Current().CloseAd(kLoadMsgPlace);
    }
}

// Has no guard against repeats, so each call reaches the SDK. With isVis false and isexit true the
// ad is closed and isOpenAdWhenRead is false, but isOpenHt is true.
void SdkController::OpenYsAdWhenRead(bool isVis, bool isexit) {
    if (SkipsAds()) {
        return;
    }
    if (isVis) {
        ChannelSdk::Current().OpenNativeAdWhenReady(UiRect(&SDKUseUI::MiniVideoIMG), kMiniVideoPlace);
    } else {
        ChannelSdk::Current().CloseAd(kMiniVideoPlace);
    }
    isOpenAdWhenRead = isVis;
    isOpenHt = isVis || isexit;
}

// Takes its arguments by value because the routine goes on after the caller has returned;
// references could dangle across the wait. On the oppo channels creatCPAd decides whether the
// callback runs, so it is dropped with ads off or while another interstitial shows.
Engine::Routine SdkController::invokShowAd(std::string parms, Engine::Action callback, float time) {
    co_await Engine::RealSeconds{time};
    if (IsOppo()) {
        creatCPAd(parms, kAnyLevel, callback);
    } else {
        Run(callback);
    }
}

// Sends the same event as a successful creatVideoAd, so calling both for one video counts it
// twice.
void SdkController::VedioEvent(const std::string& parm) {
    EventContrl::Event(kVideoReadyEvent, {{"ad_pos", parm}});
}

void SdkController::MoreSplendid_op() {
    ChannelSdk::Current().OpenMoreGames();
}

void SdkController::UserAgreementBy() {
    ChannelSdk::Current().OpenUserAgreement();
}

void SdkController::PrivacyPolicy() {
    ChannelSdk::Current().OpenPrivacyPolicy();
}

// Without a configured address the result is the label alone.
std::string SdkController::GetVivoEmail() {
    return kEmailLabel + ChannelSdk::Current().ConfigValue(kEmailKey);
}

void SdkController::OnClickOpenDaemonScreenDebugDialog() {
    ChannelSdk::Current().CallActivityFunction(kDebugDialog);
}

namespace {
// This pair publishes the static isAd field as functions: it is read under the name "isAd" and
// written under "SetAd".
bool AdsOn() {
    return SdkController::isAd;
}
void SetAdsOn(bool on) {
    SdkController::isAd = on;
}
}  // namespace

void SdkController::Describe(Engine::TypeBuilder<SdkController>& type) {
    type.Static("GetchannelType", &SdkController::GetchannelType)
        .Static("IsChannel", &SdkController::IsChannel)
        .Static("IsCommon", &SdkController::IsCommon)
        .Static("IsTest", &SdkController::IsTest)
        .Static("adReady", &SdkController::adReady)
        .Static("creatVideoAd", &SdkController::creatVideoAd)
        .Static("creatCPAd", &SdkController::creatCPAd)
        .Static("showcAdBanner", &SdkController::showcAdBanner)
        .Static("closeAd", &SdkController::closeAd)
        .Static("creatYsAD", &SdkController::creatYsAD)
        .Static("OpenYsAdWhenRead", &SdkController::OpenYsAdWhenRead)
        .Static("VedioEvent", &SdkController::VedioEvent)
        .Static("MoreSplendid_op", &SdkController::MoreSplendid_op)
        .Static("UserAgreementBy", &SdkController::UserAgreementBy)
        .Static("PrivacyPolicy", &SdkController::PrivacyPolicy)
        .Static("GetVivoEmail", &SdkController::GetVivoEmail)
        .Static("OnClickOpenDaemonScreenDebugDialog", &SdkController::OnClickOpenDaemonScreenDebugDialog)
        .Static("isAd", &AdsOn)
        .Static("SetAd", &SetAdsOn);
}

}  // namespace Oru
