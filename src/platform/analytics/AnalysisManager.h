#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "platform/ads/AdParts.h"
#include "platform/analytics/AnalysisRecord.h"

namespace Oru {

enum class EnumSameClassType : int { kOne = 1, kTwo = 2, kThree = 3 };
enum class LevelRandomType : int { kNormal = 0, kRandom = 1 };

/// One analytics provider; `toggle` is its switch.
class BaseAnalysis : public Engine::Component {
public:
    bool toggle = true;

    virtual void Init() {}
    virtual void Track(const std::string& evt) = 0;
    virtual void TrackWithArgs(const std::string& evt, const AnalysisArgs& args) = 0;
    virtual void LevelStart(const std::string& level) = 0;
    virtual void LevelComplete(const std::string& level) = 0;
    virtual void LevelFailed(const std::string& level) = 0;
    virtual void RewardVideoEnd(const AnalysisArgs& args) = 0;
    virtual void TkUser(const std::string& method, const AnalysisArgs& args) = 0;
    virtual void RecordToOstrane(const std::string& className, EnumSameClassType sameClassType,
                                 const AnalysisArgs& args) = 0;
    virtual void PaypalHomepage() {}
    virtual void PaypalImpression() {}
    virtual void PaypalPayPalClick() {}
    virtual void PaypalRewardSuccess() {}
    virtual void PaypalImpressionFree() {}
    virtual void PaypalPayPalClickFree() {}
    virtual void PaypalRewardSuccessFree() {}
    virtual void CustomEvent(const std::string& /*name*/, const AnalysisArgs& /*args*/) {}

    static void Describe(Engine::TypeBuilder<BaseAnalysis>& type);
};

/// Hands each analytics call to every provider of its list, in order; a
/// provider that throws stops the fan-out and the exception reaches the caller.
class AnalysisManager : public Engine::Component {
public:
    std::vector<Engine::Ref<BaseAnalysis>> analysesList;

    void Init();
    void TrackEvt(const std::string& evt);
    void TrackWithArgs(const std::string& evt, const AnalysisArgs& args);
    /// Level texts "a-b" and "a_b" become a × 100 + b; a text split into more
    /// than two parts is dropped; a part that is no whole number throws.
    void LevelStart(const std::string& level);
    void LevelStart(int level);
    void LevelComplete(const std::string& level);
    void LevelComplete(int level);
    void LevelFailed(const std::string& level);
    void LevelFailed(int level);
    void RewardVideoEnd(const AnalysisArgs& args);
    void TkUser(const std::string& /*method*/, const AnalysisArgs& /*args*/) {}
    void RecordToOstrane(const std::string& className, EnumSameClassType sameClassType,
                         const AnalysisArgs& args);
    LevelRandomType ToggleLevelRandom(bool toggle);
    void PaypalHomepage();
    void PaypalImpression();
    void PaypalPayPalClick();
    void PaypalRewardSuccess();
    void PaypalImpressionFree();
    void PaypalPayPalClickFree();
    void PaypalRewardSuccessFree();
    void CustomEvent(const std::string& name, const AnalysisArgs& args);

    /// The level text as providers get it; none when the call is dropped.
    static std::optional<std::string> ConvertLevel(const std::string& level);

    static void Describe(Engine::TypeBuilder<AnalysisManager>& type);

private:
    template <class F>
    void ForEach(F&& call);
};

/// The provider for the game's own analytics server, with the record and ad
/// helpers that the script package calls.
class OstraneAnalysis : public BaseAnalysis {
public:
    static constexpr const char* MISSION_KEY = "qmv_mission_id";
    LevelRandomType IsRandomLevel = LevelRandomType::kRandom;
    static inline int LevelId = 0;
    static inline int s_missionId = 0;
    static inline int s_miniMissionId = 1;
    static inline std::string s_miniMissionName = "step";
    static inline int s_vipId = 0;
    static inline bool s_isVipLevel = false;

    void Track(const std::string& /*evt*/) override {}
    void TrackWithArgs(const std::string& /*evt*/, const AnalysisArgs& /*args*/) override {}
    void LevelStart(const std::string& /*level*/) override {}
    void LevelComplete(const std::string& /*level*/) override {}
    void LevelFailed(const std::string& /*level*/) override {}
    void RewardVideoEnd(const AnalysisArgs& /*args*/) override {}
    void TkUser(const std::string& /*method*/, const AnalysisArgs& /*args*/) override {}
    void RecordToOstrane(const std::string& className, EnumSameClassType sameClassType,
                         const AnalysisArgs& args) override;

    /// The mission id, read once from the preferences while it is below 1.
    static int MissionId();
    static int LastMissionId() { return MissionId(); }
    static int MiniMissionId() { return s_miniMissionId; }
    static std::string MiniMissionName() { return s_miniMissionName; }
    static int VipId() { return s_vipId; }

    static void LoginInit();
    static void LoginClick(const std::string& bigLv, const std::string& smaLv);
    static void StartLevel(const std::string& bigLv, const std::string& smaLv);
    static void FinishLevel(const std::string& bigLv, const std::string& smaLv, const std::string& success);
    static void RewardAdDone(const std::string& bigLv, const std::string& smaLv, const std::string& pageType,
                             const std::string& btnType);
    static void InterstitialAdDone(const std::string& bigLv, const std::string& smaLv,
                                   const std::string& pageType, const std::string& btnType);
    static void StartVIP(int vipId);
    static void FinishVIP();
    static void StartMission(int missionId);
    static void FinishMission();
    static void StartMiniLevel(int miniMissionId, const std::string& miniMissionName);
    static void FinishMiniLevel();
    static void StartMiniStep() {}
    static void FinishMiniStep() {}
    static void AdRewardIn(const std::string& bigLv, const std::string& smaLv, const std::string& pageType,
                           const std::string& btnType);
    static void AdRewardClick(const std::string& bigLv, const std::string& smaLv, const std::string& pageType,
                              const std::string& btnType);
    static void InMinorSystem(const std::string& systemID, const std::string& wall, const std::string& floor,
                              const std::string& interior);
    /// An interstitial through the level road; `callback` runs once it is over.
    static void PlayInsertAd(const AdAction& callback, const std::string& bigLv, const std::string& smaLv,
                             const std::string& pageType, const std::string& rewardType);
    /// A rewarded ad; `callback` runs once whatever the outcome.
    static void PlayRewardAd(AdAction callback, const std::string& bigLv, const std::string& smaLv,
                             const std::string& pageType, const std::string& btnType,
                             const std::string& rewardType);
    /// "parame": LevelId when set, else the big level.
    static std::string LevelParam(const std::string& bigLv);

    static void Describe(Engine::TypeBuilder<OstraneAnalysis>& type);
};

/// Switches of the analytics build; both do nothing.
class DefineMng : public Engine::Component {
public:
    static void DisableAnalyzeMgrDefine() {}
    void EnableAnalyzeMgrDefine() {}

    static void Describe(Engine::TypeBuilder<DefineMng>& type);
};

}  // namespace Oru
