#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Node;
}
class HierarchyCtrl;
namespace Oru {
class StepLevel01;
}

/// One leg of the knife: where it ends and how the knife is turned for it.
struct PointInfo {
    Engine::Vector3 pos{0.0f};
    Engine::Vector3 rot{0.0f};  ///< Euler degrees of the tool's local rotation

    static void Describe(Engine::TypeBuilder<PointInfo>& type);
};

/// Trims the four edges of the decorated page. Once the choice of knife is
/// confirmed, pressing drives the knife along one leg per edge (left, top,
/// right, bottom: the director's cut order); the end of each leg asks the
/// director to cut that edge off, and a pointer still held chains into the
/// next leg. While the knife is in use the whole game runs at
/// `curTimeScale`; the time scale goes back to 1 after the last leg, and also
/// whenever the knife is switched off or destroyed with its speed still in
/// force, so the game never stays fast. Main thread only.
class KnifeCtrl : public Engine::Component {
public:
    static constexpr const char* kKnifeSound = "knife";
    /// Progress per leg: four legs fill the bar.
    static constexpr float kLegProgress = 0.25f;
    static constexpr float kProgressTime = 0.3f;
    /// How far the knife steps round a corner before a leg.
    static constexpr float kCornerStep = 0.5f;

    std::vector<std::shared_ptr<PointInfo>> pointInfoList;
    float speed = 1;       ///< world units per second of scaled time
    float rotTime = 0.5f;  ///< seconds of the corner step and turn before a leg
    float curTimeScale = 3;
    std::vector<Engine::Ref<Engine::Node>> m_objKnife;  ///< the knife models, by node name
    Engine::Ref<Oru::StepLevel01> stepLevel01;
    Engine::Ref<HierarchyCtrl> hierarchyCtrl;
    std::string strKnifeName;
    int m_index = 0;
    bool m_isCanMove = false;
    bool m_isMoveing = false;
    float m_preVal = 0;
    Engine::Tween m_moveTween;
    Engine::Tween m_rotTween;
    std::vector<Engine::Tween> m_lsTween;

    void StartMove();
    void SendProgress();
    /// The first knife model whose node is active itself; null when none is.
    Engine::Node* GetKnife() const;
    void OnShowKnife(const std::string& name);
    /// Shows exactly the models named `strKnifeName`.
    void OnRefreshKnife();
    void FinishStep(const Engine::Value& payload);
    void PlayEmojiFx(const std::string& name, Engine::Vector3 position);

    static void Describe(Engine::TypeBuilder<KnifeCtrl>& type);

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void StepRoundCorner();
    void Travel(Engine::Vector3 to);
    void EndLeg();
    void PlayModel(const std::string& state, bool fromStart);
    void RestoreTimeScale();

    bool m_started = false;
};
