#pragma once

#include <string>

#include "core/lifetime/SingletonComponents.h"
#include "engine/base/Delegate.h"
#include "engine/base/Value.h"
#include "engine/reflect/TypeBuilder.h"
#include "level/service/PhotoCamera.h"
#include "level/steps/BaseStep.h"

namespace Oru {

/// The per-level service every tool and the director call: step hints (a hint
/// hidden with listening comes back after the player has been idle), the one
/// current level sound, haptics with a de-duplicating flag, the interstitial
/// hook between steps and the key reward hand-off to the scripts. It also
/// holds the level's photo camera for the scripts.
///
/// The hint state, the level sound and the last haptic flag are static: they
/// live for the whole process and a new level starts from what the last one
/// left. Main thread only.
class LvMgr : public SingletonCompBehavior<LvMgr> {
public:
    using TutorialType = BaseStep::EnumTutorialType;
    using TipType = BaseStep::EnumTipType;

    /// The haptic kinds of VantrelShake.
    enum HapticType : int {
        kSuccess = 0,
        kFailure = 1,
        kSelection = 2,
        kWarning = 3,
        kLightImpact = 4,
        kMediumImpact = 5,
        kHeavyImpact = 6,
    };

    static constexpr const char* kShowTutorialEvent =
        "tutorial_hide_step";  ///< shows a hint, despite its name
    static constexpr const char* kHideTutorialEvent = "tutorial_hidestep";
    static constexpr const char* kShowTipEvent = "show_step_tip";
    static constexpr const char* kGetKeyEvent = "GetKeyEvent";
    static constexpr const char* kGetKeyFinishEvent = "GetKeyFinish";

    Engine::Action m_onKeyFinish;
    float tutorialReshowInterval = 2;  ///< idle seconds before a listened hint comes back
    Engine::Ref<PhotoCamera> photoCamera;

    static void ShowTutorial(TutorialType tutorialType, bool isNeedRefresh);
    static void HideTutorial(TutorialType tutorialType, bool isNeedListen, TipType tipType);
    static void UpdateTutorial();

    /// An empty name stops the current level sound. Another name becomes the
    /// current one and plays (the one before is only forgotten); the current
    /// name plays again only with `force`.
    static void PlaySound(const std::string& audio, bool loop, bool force);
    static void StopSound(const std::string& audio);

    /// Plays `type` when `flag` differs from the last one played, or with `force`.
    static void DoVantrelShake(int flag, int type, bool force);
    static void VantrelShake(int type);
    static void SelectFlowVantrelShake() { VantrelShake(kSelection); }
    static void OpenBoxVantrelShake() { VantrelShake(kSuccess); }
    static void UndoVantrelShake() { VantrelShake(kSelection); }

    /// Keeps the continuation and asks the scripts for the key reward; it runs
    /// on every "GetKeyFinish" from then on.
    void ShowGetKey(Engine::Action callback);
    /// Where the level may hand over to an advert; runs the continuation at once.
    void ShowInterstitialAd(const std::string& location, bool show, const Engine::Action& callback);

    static TutorialType ShownTutorial() { return s_showTutorialType; }
    static TutorialType ListenedTutorial() { return s_listenTutorialType; }
    static const std::string& CurrentSound() { return s_audio; }

    static void Describe(Engine::TypeBuilder<LvMgr>& type);

protected:
    void Init() override;

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnFingerDrag(const Engine::Value& payload);
    void OnFingersPinch(const Engine::Value& payload);
    void OnFingersTwist(const Engine::Value& payload);
    void OnGetKeyFinish(const Engine::Value& payload);

    static inline TutorialType s_showTutorialType = TutorialType::kNone;
    static inline TutorialType s_listenTutorialType = TutorialType::kNone;
    static inline TipType s_listenTipType = TipType::kNone;
    static inline double s_listenTutorialTime = 0;
    static inline float s_listenTutorialInterval = 2;
    static inline std::string s_audio;
    static inline int s_lastShakeFlag = -1;
};

}  // namespace Oru
