/*
 * Gathers event names as compile-time strings, so that the sending and the receiving side can
 * share one spelling.
 */
#pragma once

namespace Oru {

/// Names of the events between the script package and the platform services.
struct SdkConst {
    // These are plain character pointers: == between two of them compares addresses, so compare
    // through std::string or strcmp.
    static constexpr const char* SET_CHANNEL = "SetChannel";
    static constexpr const char* SET_ANALYSIS_HTTP = "SetAnalysisHttp";
    static constexpr const char* CUR_SMALL_LV_CHANGE = "curSmallLvChange";
    static constexpr const char* LEVEL_FINISH = "levelFinish";
    static constexpr const char* RESULT_VIEW_CALLBACK = "resultViewCallback";
    static constexpr const char* AD_NOT_READY = "adNotReady";
    static constexpr const char* EVENT_START_LEVEL = "event_start_level";
    static constexpr const char* EVENT_PASS_LEVEL = "event_pass_level";
    static constexpr const char* EVENT_PLAY_REWARD = "event_play_reward";
    // The text is not always the constant's name in another case: this one has no "event_" prefix,
    // unlike the three above, so look the value up.
    static constexpr const char* EVENT_REWARD_TYPE = "reward_type";
    static constexpr const char* RANDOM_REWARD_EVENT = "randomRewardEvent";
    static constexpr const char* INIT_LEVEL_DATA = "InitLevelData";
    static constexpr const char* AUTO_CLICK_SELECT = "AutoClickSelect";
    static constexpr const char* INTERSTITIAL_LIMIT_LV = "InterstitialLimitLv";
    static constexpr const char* CUR_LEVEL = "CurLevel";
    static constexpr const char* INIT_SDK_EVENT = "InitSdkEvent";
};

}  // namespace Oru
