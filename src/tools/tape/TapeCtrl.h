#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "tools/tape/TapeTypes.h"

namespace Engine {
class MeshRenderer;
class Node;
}  // namespace Engine
class HierarchyCtrl;

/// The tape of the composite step. The player presses on the page, holds the
/// finger still for `waitTime` to fix the start, and drags: the first move
/// past `judgeDis` decides whether the strip runs along x, along z or freely.
/// Axis-bound strips snap to a grid of the strip's width and turn by 90
/// degrees, into a new strip from the corner, when the finger drifts 0.2
/// sideways. Every strip is a page item of the layering service; the next
/// strip waits hidden until its press.
///
/// The page lies flat in the world's x-z plane. The tool subscribes to its
/// choice while enabled; "FinishStepEvent" ends it for good. Main thread only.
class TapeCtrl : public Engine::Component {
public:
    static constexpr const char* kBtnStatusEvent = "TapeBtnStatus";
    static constexpr const char* kIconEvent = "TapeIconEvent";
    static constexpr const char* kRayPointEvent = "TapeRayPoint";
    static constexpr const char* kBarValueEvent = "TapeBarValue";
    static constexpr const char* kShowTipsEvent = "ShowTipsEvent";
    static constexpr const char* kPatternGroup = "Common";
    static constexpr const char* kStripGroup = "Prop";
    static constexpr const char* kStripTemplate = "packaging_tape_plane_00";
    /// Where the pointer may fix a start, in world x and z.
    static constexpr float kClampMinX = -0.2f;
    static constexpr float kClampMaxX = 0.78f;
    static constexpr float kClampMinZ = -0.7f;
    static constexpr float kClampMaxZ = 0.5f;
    /// The sideways drift that turns an axis-bound strip.
    static constexpr float kTurnDistance = 0.2f;
    /// How near a grid column or point must be to snap to it.
    static constexpr float kSnapReach = 1;

    Engine::Ref<HierarchyCtrl> hierarchyCtrl;
    Engine::Ref<Engine::Node> tapeParent;  ///< the dispenser group; only its x and z change
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshrendererList;  ///< one dispenser model per shape
    float sensitivity = 0.01f;  ///< screen pixels below which the finger counts as still
    float rotVal = 200;         ///< degrees of roll per unit of strip
    float waitTime = 0.5f;      ///< seconds of stillness that fix the start
    float limitAngle = 15;      ///< half-width in degrees of the direction classes
    float judgeDis = 0.05f;     ///< distance from the fixed point that starts a strip

    Engine::Ref<Engine::MeshRenderer> m_tapeRenderer;      ///< the strip laid, or the one waiting hidden
    Engine::Ref<Engine::MeshRenderer> m_tapeTranRenderer;  ///< the shown dispenser model
    std::shared_ptr<TapeSelectInfo> m_tapeSelectInfo;
    float m_curVal = 0;
    bool m_isFixedPoint = false;
    bool m_isBegin = false;
    bool m_isCanMove = false;
    bool m_isEnd = false;
    bool m_isTip = false;
    EnumTapeDir m_enumTapeDir = EnumTapeDir::kHorizontal;
    Engine::Vector3 m_initPos{0.0f};
    Engine::Vector3 m_preHitPos{0.0f};
    Engine::Vector3 m_prePos{0.0f};
    float m_initLength = 0;
    float m_tapeVal = 10;
    float m_space = 0.1f;
    int m_count = 0;
    float m_pageWith = 0;
    float m_pageHeight = 0;
    Engine::Vector3 m_initTapeHorizontalPos{0.0f};
    Engine::Vector3 m_initTapeVerticalPos{0.0f};
    /// Snap grids: columns by x, in building order.
    using Grid = std::vector<std::pair<float, std::vector<Engine::Vector3>>>;
    Grid m_posHorizontalDic;
    Grid m_posVerticalDic;
    Engine::Vector3 m_disTouchPos{-0.15f, 0, 0.1f};  ///< ray hit to pointer point
    Engine::Vector3 m_disPos{-0.15f, 0, 0};          ///< pointer point to marker and start

    void SetIconCallback(const Engine::Value& payload);
    void FinishStep(const Engine::Value& payload);
    /// Makes the next strip, hidden; a strip still waiting is replaced.
    void CreateTape();
    /// Puts the chosen pattern on the dispenser and the strip.
    void TapeInfo();
    void SetInitPos(Engine::Vector3 start);
    /// Stretches the current strip to `end`.
    void ActionTape(Engine::Vector3 end);
    void PullTape(Engine::Vector3 point);
    /// Begins the perpendicular strip after a turn.
    void RestartTape(Engine::Vector3 point);
    /// The snap point nearest `point` in the current direction's grid.
    Engine::Vector3 GetTargetPos(Engine::Vector3 point) const;

    static void Describe(Engine::TypeBuilder<TapeCtrl>& type);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Press();
    void Drag();
    void Release();
    void HoldStill(const Engine::Vector3& point);
    void StartStrip(Engine::Vector3 point);
    /// The ray hit through the pointer plus the touch offset, clamped to the
    /// reachable area until the start is fixed; none without a hit.
    std::optional<Engine::Vector3> PointerPoint();
    void ReadPage();
    void BuildGrids();
    bool AxisBound() const { return m_enumTapeDir != EnumTapeDir::kRandom; }
    EnumTapeDir Classify(Engine::Vector3 move) const;
    Engine::Vector3 ClampToPage(Engine::Vector3 point) const;
    void ResetDispenserRoll();
    void SetStripQueue(int queue);
    void ShowDispenser(std::size_t index);
    static void SetWorldScale(Engine::Node& strip, Engine::Vector3 scale);
    Engine::Node& StripParent() const;
};
