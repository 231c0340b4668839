#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Node;
}
class AniWrapper;
class BookAniCtrl;
namespace Oru {
class StepLevel01;
}

/// The shape and puncher the script package's panel chose: sent with "HoleShapeShow".
struct HoleInfo {
    std::string holeName;     ///< the hole shape
    std::string puncherName;  ///< node name of the puncher model

    static void Describe(Engine::TypeBuilder<HoleInfo>& type);
};

/// Punches the binding holes of the hole step. The page rises from the first
/// frame and the puncher travels to the first hole; once the finish button
/// confirmed the shape, every tap punches the hole under the puncher, which
/// then moves on. After the last hole it returns, passes the level's advert
/// hook and key reward, and publishes "NextStep". The holes are the book's
/// `holeTranList`, in punching order. Main thread only.
class HoleCtrl : public Engine::Component {
public:
    static constexpr const char* kShapeShowEvent = "HoleShapeShow";
    static constexpr const char* kShapeEvent = "HoleShapeEvent";
    static constexpr const char* kBarShowEvent = "setBarShow";
    static constexpr const char* kBarTextEvent = "setBarTxt";
    static constexpr const char* kNextStepEvent = "NextStep";
    static constexpr const char* kAdPlacement = "PuncherComleted";
    /// The puncher stops this far to the +x side of a hole.
    static constexpr float kHoleOffsetX = 0.02f;
    static constexpr float kProgressTime = 0.3f;

    Engine::Ref<Oru::StepLevel01> stepLevel;
    Engine::Ref<BookAniCtrl> bookAniCtrl;
    Engine::Ref<Engine::Node> bookPage;                  ///< rises for punching
    Engine::Ref<Engine::Node> puncher;                   ///< travels from hole to hole
    std::vector<Engine::Ref<Engine::Node>> pincherList;  ///< the puncher models, by node name
    float moveY = 0.2f;
    float moveTime = 0.5f;
    float moveToHoleTime = 0.4f;
    int m_index = 0;
    Engine::Vector3 m_initPos{0.0f};
    Engine::Ref<AniWrapper> m_aniWrapper;
    std::string m_holeName;
    bool m_isCanHole = false;
    bool m_isMayDown = false;
    float m_preVal = 0;
    std::vector<Engine::Tween> m_tweenList;

    void HoleSelectCallback(const Engine::Value& payload);
    void FinishStep(const Engine::Value& payload);
    /// Shows exactly the puncher models named `m_holeName`.
    void OnRefreshSelectHole();
    void PlayEmojiFx(const std::string& name, Engine::Vector3 position);
    /// Moves the puncher to the next hole, or home after the last.
    void MakeHole();

    static void Describe(Engine::TypeBuilder<HoleCtrl>& type);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int HoleCount() const;
    Engine::Node* Hole(int index) const;
    void LiftPage();
    /// The knife leaves the page as one merged mesh, drawn a little above the
    /// paper the holes belong to: once the page is up, each hole is lifted
    /// just clear of that mesh and of whatever lies on it, so that its guide
    /// and the punched shape show.
    void RaiseHoles();
    void Punch();
    void Punched();
    void ReturnHome();
    void Returned();
    void HandOverKey();
};
