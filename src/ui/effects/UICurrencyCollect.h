#pragma once

#include <vector>

#include "core/scene/Bezier2.h"
#include "engine/math/Curve.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

/// How a burst spreads the coins.
enum class CurrencyExpType : int {
    kStep = 0,  ///< one coin a frame, put at its burst point at once
    kExpo = 1,  ///< all together, moving out over `expTime`
};

/// How a coin's flight curve bends.
enum class EnumFlyType : int {
    kCommon = 1,  ///< through a random control point
    kLine = 2,    ///< through the world origin
};

/// The reward animation of collected coins: copies of `prefab` burst out
/// around a start point, wait, and fly along curves to a collect point,
/// scaling as they go; the completion runs when the play's last coin lands.
/// Disabling the component stops every flight and removes the coins.
class UICurrencyCollect : public Engine::Component {
public:
    static constexpr const char* kContainerName = "ParentOfCurrency";
    /// A landed coin is destroyed this many flight times later.
    static constexpr float kLandedLife = 10;

    float range = 0;
    float timeToStop = 0;
    float minTimeToCollect = 0;
    float maxTimeToCollect = 0;
    float randomBezierFac = 5;
    Engine::Ref<Engine::Node> prefab;
    Engine::Curve flyCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    std::vector<Engine::Tween> tweener;
    CurrencyExpType currencyExpType = CurrencyExpType::kStep;
    Engine::Curve expCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    float expTime = 0.5f;
    Engine::RoutineId ani;
    Engine::Ref<Engine::Node> parentOfCurrency;
    Engine::Vector3 m_startPos{0.0f};
    Engine::Action m_completeAction;
    EnumFlyType flyType = EnumFlyType::kCommon;
    float endScale = 0;
    int cnt = 0;
    int m_curLeftCnt = 0;
    Engine::Ref<Engine::Node> startTarget;
    Engine::Ref<Engine::Node> collectTarget;
    // Settings kept for stored scenes; no behaviour reads them.
    int maxIcon = 100;
    int minIcon = 10;
    int maxCurrency = 100;
    Engine::Curve sizeCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);

    Engine::Vector3 startPos() const { return m_startPos; }
    void SetStartPos(Engine::Vector3 position) { m_startPos = position; }

    /// Bursts `cnt` coins from `startTarget` to `collectTarget`; `complete` runs when the last lands.
    void PlayCurrencyFly(Engine::Action complete);
    /// A burst without completion bookkeeping.
    void Run(int count, Engine::Vector3 start, Engine::Vector3 end);
    bool isPlaying() const { return static_cast<bool>(ani); }
    Engine::Node* CreateCurrencyObj();
    void CreateParent(Engine::Vector3 pos);
    void FlySingle(Engine::Node* obj, int index, CommonUtility::Bezier2 bezier);

    static void Describe(Engine::TypeBuilder<UICurrencyCollect>& type);

private:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override { KillFlights(); }

    Engine::Routine BoombToCollectCurrency(int count, Engine::Vector3 from, Engine::Vector3 to, int burst);
    Engine::Routine ExporeOutSingle(int index);
    Engine::Vector3 ControlPoint(const Engine::Node& icon) const;
    void Land(Engine::Ref<Engine::Node> icon, float flightTime);
    void KillFlights();
    Engine::Vector3 TargetPosition(const Engine::Ref<Engine::Node>& target) const;

    int m_bursts = 0;         ///< bursts started
    int m_lastSpawnDone = 0;  ///< the latest burst that has started all its coins
};
