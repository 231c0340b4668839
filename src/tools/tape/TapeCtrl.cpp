/*
 * Lays strips of tape on the page: picking an icon readies a hidden strip and its dispenser,
 * holding still fixes the spot, and pulling from there stretches the strip. Update passes the
 * touch phases to Press, Drag and Release; Drag runs the hold timer, then StartStrip or PullTape,
 * which leads to ActionTape. Pulls close to an axis snap to one of two grids and can turn a
 * corner, which leaves one strip lying and starts the next. m_isFixedPoint marks a completed hold
 * and m_isBegin a strip being pulled; CreateTape uses m_isBegin to tell a waiting strip from a
 * laid one.
 */
#include "tools/tape/TapeCtrl.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/events/EventBuses.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "level/book/HierarchyCtrl.h"
#include "level/service/LvMgr.h"
#include "tools/ToolKit.h"
#include "ui/input/GameInputManager.h"

using Engine::Vector3;
using Oru::CrossCtxEvtManager;
using Oru::GameInputManager;
using Oru::LvMgr;
using Tutorial = Oru::BaseStep::EnumTutorialType;
using Tip = Oru::BaseStep::EnumTipType;

namespace {

constexpr int kLayHaptic = 101;
constexpr int kReleaseHaptic = 102;
constexpr const char* kTapeSound = "tape_out";
/// Leaves the last snap column a hair inside the page edge.
constexpr float kColumnSlack = 0.01f;

Vector3 Flat(Vector3 point) {
    return {point.x, 0, point.z};
}

/// The yaw that turns local +x onto the flat direction of `d`.
float YawOf(Vector3 d) {
    Vector3 flat = Flat(d);
    if (glm::length(flat) < Engine::Math::kEpsilon) {
        return 0;
    }
    // Angle doesn't tell the side, so the sign comes from z: (0, 0, 1) gives -90 and (0, 0, -1)
    // gives 90.
    float yaw = Engine::Math::Angle(Engine::Math::kRight, flat);
    return flat.z > 0 ? -yaw : yaw;
}

/// Among entries strictly nearer than `reach`, the nearest; ties keep the first.
template <class Items, class Distance>
auto Nearest(const Items& items, float reach, Distance distance) -> decltype(&*items.begin()) {
    decltype(&*items.begin()) best = nullptr;
    float bestDistance = reach;
    for (const auto& item : items) {
        float d = distance(item);
        if (d < bestDistance) {
            best = &item;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

void TapeCtrl::Awake() {
    m_tapeTranRenderer = meshrendererList.at(0);
    m_tapeTranRenderer->GetNode().SetActive(false);
    ReadPage();
}

// Keeps two opposite corners of the page: m_initTapeHorizontalPos at the smallest x and largest z,
// m_initTapeVerticalPos across from it. A 10 × 10 mesh at scale 0.5 on the origin gives (-2.5, 0,
// 2.5) and (2.5, 0, -2.5). Without a mesh the sizes already in the fields are used.
void TapeCtrl::ReadPage() {
    Engine::Node& page = *hierarchyCtrl->page;
    auto* filter = page.GetComponent<Engine::MeshFilter>();
    if (filter && filter->sharedMesh) {
        Vector3 size = filter->sharedMesh->GetBounds().Size();
        m_pageWith = size.x;
        m_pageHeight = size.z;
    }
    Vector3 half = page.LocalScale() * Vector3(m_pageWith, 0, m_pageHeight) * 0.5f;
    m_initTapeHorizontalPos = page.Position() + Vector3(-half.x, 0, half.z);
    m_initTapeVerticalPos = page.Position() + Vector3(half.x, 0, -half.z);
}

void TapeCtrl::OnEnable() {
    CrossCtxEvtManager::AddEvtListener(ToolKit::kFinishStepEvent, {this, &TapeCtrl::FinishStep});
    CrossCtxEvtManager::AddEvtListener(kIconEvent, {this, &TapeCtrl::SetIconCallback});
    CrossCtxEvtManager::PubEvt(kBtnStatusEvent, true);
}

void TapeCtrl::OnDisable() {
    CrossCtxEvtManager::RemoveEvtListener(ToolKit::kFinishStepEvent, {this, &TapeCtrl::FinishStep});
    CrossCtxEvtManager::RemoveEvtListener(kIconEvent, {this, &TapeCtrl::SetIconCallback});
    LvMgr::HideTutorial(Tutorial::kDragPaste, false, Tip::kNone);
}

void TapeCtrl::SetIconCallback(const Engine::Value& payload) {
    auto info = payload.AsRecord<TapeSelectInfo>();
    if (!info) {
        throw Engine::BadValueCast("\"TapeIconEvent\" wants a TapeSelectInfo");
    }
    m_tapeSelectInfo = info;
    CreateTape();
    // Shapes count from 1, so "3" picks index 2; "0" wraps to a huge index and at() throws.
    std::size_t index = static_cast<std::size_t>(std::stoi(info->shape) - 1);
    m_tapeTranRenderer = meshrendererList.at(index);
    // CreateTape has put the pattern on the previous dispenser, so this has to run again once
    // m_tapeTranRenderer points to the new one.
    TapeInfo();
    ShowDispenser(index);
}

void TapeCtrl::ShowDispenser(std::size_t index) {
    for (std::size_t i = 0; i < meshrendererList.size(); ++i) {
        if (Engine::MeshRenderer* model = meshrendererList[i].Get()) {
            model->GetNode().SetActive(i == index);
        }
    }
}

void TapeCtrl::FinishStep(const Engine::Value&) {
    CrossCtxEvtManager::PubEvt(kBtnStatusEvent, false);
    m_isEnd = true;
    GetNode().SetActive(false);
}

// The page adopts a strip as soon as it touches it, under the page's scaled
// mesh; the strip's size is meant in the world, whoever its parent is.
void TapeCtrl::SetWorldScale(Engine::Node& strip, Vector3 scale) {
    Engine::Node* parent = strip.Parent();
    Vector3 parentScale = parent ? parent->LossyScale() : Vector3(1.0f);
    // A wanted scale of 3 under a parent of scale 2 becomes a local 1.5. The parent's scale must
    // not be zero on an axis.
    strip.SetLocalScale(scale / parentScale);
}

Engine::Node& TapeCtrl::StripParent() const {
    return hierarchyCtrl->GetNode();
}

void TapeCtrl::CreateTape() {
    // A strip not yet pulled is thrown away and its number reused; with m_isBegin set the strip
    // stays on the page and is merely let go.
    if (m_tapeRenderer && !m_isBegin) {
        Engine::Destroy(&m_tapeRenderer->GetNode());
        --m_count;
    }
    m_tapeRenderer = nullptr;
    std::string name =
        kStripTemplate +
        std::to_string(std::stoi(Engine::Require(m_tapeSelectInfo, "the selected tape").shape));
    std::shared_ptr<const Engine::Template> strip = ToolKit::LoadTemplate(kStripGroup, name);
    if (!strip) {
        return;
    }
    Engine::Node* node = strip->Instantiate(&StripParent());
    m_tapeRenderer = node->GetComponent<Engine::MeshRenderer>();
    Vector3 size = m_tapeRenderer->WorldBounds().value_or(Engine::Bounds{}).Size();
    // Scale per unit of length: a strip 4 wide gives 0.25, so a pull of 6 needs a scale of 1.5. A
    // size of zero keeps the former value.
    m_tapeVal = size.x > 0 ? 1 / size.x : m_tapeVal;
    ++m_count;
    node->SetName("Tape" + std::to_string(m_count));
    node->SetLocalScale(Vector3(1.0f));
    node->SetActive(false);
    TapeInfo();
    m_space = size.z > 0 ? size.z : m_space;
    BuildGrids();
}

// A strip runs along the middle of a row or column of cells and starts and ends on cell edges,
// hence two grids. On a 6 × 4 page with step 2 the horizontal columns lie 0, 2, 4 and 6 from the
// left with points 1 and 3 down; the vertical ones lie at 1, 3 and 5 with points 0, 2 and 4 down.
// The step divides, so it must be above zero.
void TapeCtrl::BuildGrids() {
    const float s = m_space;
    const float x0 = m_initTapeHorizontalPos.x;
    const float z0 = m_initTapeHorizontalPos.z;
    // The grid spans the page as it lies in the world, so that on a scaled
    // page no snap point falls beyond its edges.
    const float width = m_initTapeVerticalPos.x - m_initTapeHorizontalPos.x;
    const float depth = m_initTapeHorizontalPos.z - m_initTapeVerticalPos.z;
    // Without the slack, a width that rounding leaves just above a multiple of the step would add
    // a whole column.
    const int cols = static_cast<int>(std::ceil((width - kColumnSlack) / s));
    const int rows = static_cast<int>(std::ceil(depth / s));
    m_posHorizontalDic.clear();
    m_posVerticalDic.clear();
    for (int i = 0; i <= cols; ++i) {
        auto& column = m_posHorizontalDic.emplace_back(x0 + s * i, std::vector<Vector3>()).second;
        for (int j = 0; j < rows; ++j) {
            column.emplace_back(x0 + s * i, 0, z0 - s / 2 - s * j);
        }
    }
    for (int i = 0; i < cols; ++i) {
        float x = x0 + s / 2 + s * i;
        auto& column = m_posVerticalDic.emplace_back(x, std::vector<Vector3>()).second;
        for (int k = 0; k <= rows; ++k) {
            column.emplace_back(x, 0, z0 - s * k);
        }
    }
}

void TapeCtrl::TapeInfo() {
    std::shared_ptr<Engine::Texture> pattern;
    if (m_tapeSelectInfo) {
        pattern = ToolKit::LoadTexture(kPatternGroup, m_tapeSelectInfo->icon);
    }
    for (Engine::MeshRenderer* renderer : {m_tapeTranRenderer.Get(), m_tapeRenderer.Get()}) {
        if (auto material = renderer ? renderer->material() : nullptr) {
            material->SetTexture(ToolKit::kMainTexture, pattern);
        }
    }
}

void TapeCtrl::Update() {
    if (m_isEnd) {
        return;
    }
    // A press on the UI or without a strip leaves m_isCanMove false, so the moves that follow are
    // ignored too.
    if (GameInputManager::IsTouchBegin() && m_tapeRenderer && !GameInputManager::IsTouchedUI()) {
        Press();
    }
    if (GameInputManager::IsTouchMoveing() && m_tapeRenderer && m_isCanMove) {
        Drag();
    }
    if (GameInputManager::IsTouchEnd()) {
        Release();
    }
}

// Besides returning the page point, this carries the dispenser along until the hold is complete;
// from then on ActionTape moves it to the strip's end. The clamp comes before m_disTouchPos is
// added, so the result may lie outside it by that offset.
std::optional<Vector3> TapeCtrl::PointerPoint() {
    std::optional<Engine::RaycastHit> hit = ToolKit::PointerHit();
    if (!hit) {
        return std::nullopt;
    }
    Vector3 point = hit->point;
    if (!m_isFixedPoint) {
        point.x = std::clamp(point.x, kClampMinX, kClampMaxX);
        point.z = std::clamp(point.z, kClampMinZ, kClampMaxZ);
    }
    point += m_disTouchPos;
    if (!m_isFixedPoint) {
        if (Engine::Node* parent = tapeParent.Get()) {
            parent->SetPosition({point.x, parent->Position().y, point.z});
        }
        CrossCtxEvtManager::PubEvt(kRayPointEvent, point + m_disPos);
    }
    return point;
}

void TapeCtrl::Press() {
    m_isCanMove = true;
    m_prePos = GameInputManager::TouchPostion();
    // Called for its side effect: the dispenser goes to the finger at once.
    PointerPoint();
}

void TapeCtrl::Drag() {
    if (GameInputManager::IsTouchMoved()) {
        LvMgr::HideTutorial(Tutorial::kDragPaste, true, Tip::kNone);
    }
    std::optional<Vector3> point = PointerPoint();
    if (!point) {
        return;
    }
    if (!m_isFixedPoint) {
        HoldStill(*point);
    }
    Vector3 q = Flat(*point);
    // Tested again because HoldStill may just have set it. On that frame q equals m_preHitPos, so
    // no strip starts until the finger has moved on by more than judgeDis.
    if (!m_isFixedPoint) {
        return;
    }
    if (m_isBegin) {
        PullTape(q);
    } else if (glm::distance(q, m_preHitPos) > judgeDis) {
        StartStrip(q);
    }
}

// Compares with the previous frame, not with the press, so a slow drift under sensitivity still
// counts as resting. A larger movement starts the wait over. Capping m_curVal at waitTime ends the
// bar at exactly 1; waitTime must not be zero.
void TapeCtrl::HoldStill(const Vector3& point) {
    Vector3 screen = GameInputManager::TouchPostion();
    if (glm::distance(screen, m_prePos) < sensitivity) {
        m_curVal += Engine::Time::DeltaTime();
        if (m_curVal > waitTime) {
            m_isFixedPoint = true;
            m_curVal = waitTime;
            m_preHitPos = Flat(point);
        }
        CrossCtxEvtManager::PubEvt(kBarValueEvent, m_curVal / waitTime);
    } else {
        m_curVal = 0;
    }
    m_prePos = screen;
}

void TapeCtrl::Release() {
    m_isCanMove = false;
    if (m_isBegin) {
        LvMgr::PlaySound("", false, false);
        LvMgr::DoVantrelShake(kReleaseHaptic, LvMgr::kMediumImpact, false);
        std::optional<Vector3> point = PointerPoint();
        // An axis-bound strip ends on the grid; a free one keeps the end of its last pull.
        if (point && AxisBound()) {
            ActionTape(GetTargetPos(Flat(*point)));
        }
        if (Engine::MeshRenderer* strip = m_tapeRenderer.Get()) {
            hierarchyCtrl->RecordTemplate(&strip->GetNode(), m_tapeSelectInfo->icon);
        }
        CrossCtxEvtManager::PubEvt(ToolKit::kFinishTemplateEvent, Engine::Value());
        // The laid strip is let go before CreateTape runs: with m_isBegin false it would be taken
        // for a waiting one and destroyed.
        m_tapeRenderer = nullptr;
        m_isBegin = false;
        CreateTape();
        ResetDispenserRoll();
    }
    m_curVal = 0;
    m_isFixedPoint = false;
    CrossCtxEvtManager::PubEvt(kBarValueEvent, 1.0f);
}

void TapeCtrl::ResetDispenserRoll() {
    if (Engine::MeshRenderer* dispenser = m_tapeTranRenderer.Get()) {
        dispenser->GetNode().SetLocalRotation(Engine::Math::kIdentity);
    }
}

// Turns the heading into 0 to 360 degrees, with 0 at +x, 90 at -z and 270 at +z. With limitAngle
// 15, 350 is horizontal, 100 vertical and 45 free. Horizontal is tested first and wins where the
// ranges overlap.
EnumTapeDir TapeCtrl::Classify(Vector3 move) const {
    float a = Engine::Math::Angle(Engine::Math::kRight, Flat(move));
    if (move.z > 0) {
        a = 360 - a;
    }
    const float l = limitAngle;
    if (std::abs(a) < l || std::abs(a - 360) < l || std::abs(a - 180) < l) {
        return EnumTapeDir::kHorizontal;
    }
    if (std::abs(a - 90) < l || std::abs(a - 270) < l) {
        return EnumTapeDir::kVertical;
    }
    return EnumTapeDir::kRandom;
}

Vector3 TapeCtrl::ClampToPage(Vector3 point) const {
    auto [minX, maxX] = std::minmax(m_initTapeHorizontalPos.x, m_initTapeVerticalPos.x);
    auto [minZ, maxZ] = std::minmax(m_initTapeHorizontalPos.z, m_initTapeVerticalPos.z);
    point.x = std::clamp(point.x, minX, maxX);
    point.z = std::clamp(point.z, minZ, maxZ);
    return point;
}

void TapeCtrl::StartStrip(Vector3 point) {
    m_isBegin = true;
    LvMgr::PlaySound(kTapeSound, false, false);
    // The direction has to be set first, because GetTargetPos picks its grid by it.
    m_enumTapeDir = Classify(point - m_preHitPos);
    Vector3 start = AxisBound() ? GetTargetPos(m_preHitPos + m_disPos) : ClampToPage(m_preHitPos + m_disPos);
    start.y = hierarchyCtrl->GetPosY();
    SetInitPos(start);
    SetStripQueue(hierarchyCtrl->GetRenderQueue());
}

void TapeCtrl::SetStripQueue(int queue) {
    Engine::MeshRenderer* strip = m_tapeRenderer.Get();
    if (auto material = strip ? strip->material() : nullptr) {
        material->SetRenderQueue(queue);
    }
}

void TapeCtrl::SetInitPos(Vector3 start) {
    Engine::MeshRenderer* strip = m_tapeRenderer.Get();
    if (!strip) {
        return;
    }
    Engine::Node& node = strip->GetNode();
    node.SetActive(true);
    // The strip appears with zero length; ActionTape then stretches it from m_initPos, which stays
    // put during the pull.
    SetWorldScale(node, {0, 1, 1});
    m_initPos = start;
    node.SetPosition(start);
    hierarchyCtrl->AddItem(&node);
    hierarchyCtrl->AddSecond(&node);
    if (!m_isTip) {
        m_isTip = true;
        CrossCtxEvtManager::PubEvt(kShowTipsEvent, true);
    }
}

// The live end follows the finger unsnapped; the grid comes in at a corner or on release. A corner
// is taken once the finger strays kTurnDistance sideways from m_preHitPos.
void TapeCtrl::PullTape(Vector3 point) {
    if (AxisBound()) {
        Vector3 target = GetTargetPos(point);
        bool horizontal = m_enumTapeDir == EnumTapeDir::kHorizontal;
        float sideways = horizontal ? std::abs(point.z - m_preHitPos.z) : std::abs(point.x - m_preHitPos.x);
        if (sideways >= kTurnDistance) {
            // The old strip must be finished before the direction changes, since ActionTape locks
            // the end by it; RestartTape then needs the new one.
            ActionTape(target);
            m_preHitPos = point;
            m_enumTapeDir = horizontal ? EnumTapeDir::kVertical : EnumTapeDir::kHorizontal;
            RestartTape(point);
            return;
        }
    }
    ActionTape(point);
}

void TapeCtrl::ActionTape(Vector3 end) {
    Engine::MeshRenderer* strip = m_tapeRenderer.Get();
    if (!strip) {
        return;
    }
    if (GameInputManager::IsTouchMoved()) {
        LvMgr::DoVantrelShake(kLayHaptic, LvMgr::kLightImpact, true);
    }
    auto [minX, maxX] = std::minmax(m_initTapeHorizontalPos.x, m_initTapeVerticalPos.x);
    auto [minZ, maxZ] = std::minmax(m_initTapeHorizontalPos.z, m_initTapeVerticalPos.z);
    Vector3 e = end;
    // An axis-bound end keeps the start's other coordinate, so the strip stays straight, and it
    // stops at the page edge. A free end is taken as it is.
    if (m_enumTapeDir == EnumTapeDir::kHorizontal) {
        e = {std::clamp(end.x, minX, maxX), m_initPos.y, m_initPos.z};
    } else if (m_enumTapeDir == EnumTapeDir::kVertical) {
        e = {m_initPos.x, m_initPos.y, std::clamp(end.z, minZ, maxZ)};
    }
    if (Engine::Node* parent = tapeParent.Get()) {
        parent->SetPosition({e.x, parent->Position().y, e.z});
    }
    Vector3 d = e - m_initPos;
    float length = glm::length(d);
    Engine::Node& node = strip->GetNode();
    SetWorldScale(node, {length * m_tapeVal, 1, 1});
    // Tiling grows with the scale so that the pattern repeats instead of stretching: a scale of
    // 1.5 shows it 1.5 times. The offset in z and w is kept.
    if (auto material = strip->material()) {
        Engine::Vector4 tiling = material->GetTextureTransform(ToolKit::kMainTexture);
        material->SetTextureTransform(ToolKit::kMainTexture, {length * m_tapeVal, 1, tiling.z, tiling.w});
    }
    Engine::Quaternion yaw = Engine::Math::Euler(0, YawOf(d), 0);
    node.SetRotation(yaw);
    if (d.x == 0 && d.z == 0) {
        m_initLength = length;
    }
    if (Engine::MeshRenderer* dispenser = m_tapeTranRenderer.Get()) {
        Engine::Node& model = dispenser->GetNode();
        model.SetRotation(yaw);
        Vector3 euler = model.LocalEulerAngles();
        // Replaces z alone, so the yaw survives: with rotVal 90, 2 units of tape roll the
        // dispenser by 180 degrees.
        model.SetLocalEulerAngles({euler.x, euler.y, (length - m_initLength) * rotVal});
    }
}

// Starts the next strip at the corner, moved back against the new direction by half the
// dispenser's width so that it overlaps the old one. Turning horizontal with m_initPos.x 1,
// target.x 3 and width 0.5, it starts at x = 0.75.
void TapeCtrl::RestartTape(Vector3 point) {
    Vector3 target = GetTargetPos(point);
    Vector3 corner;
    Vector3 away;
    if (m_enumTapeDir == EnumTapeDir::kHorizontal) {
        corner = {m_initPos.x, 0, target.z};
        away = {m_initPos.x - target.x, 0, 0};
    } else {
        corner = {target.x, 0, m_initPos.z};
        away = {0, 0, m_initPos.z - target.z};
    }
    Vector3 u = glm::length(away) > 0 ? glm::normalize(away) : Vector3(0.0f);
    m_tapeRenderer = nullptr;
    CreateTape();
    // The rotation is cleared before measuring, because a turned model has a different extent
    // along z.
    ResetDispenserRoll();
    float width = 0;
    if (Engine::MeshRenderer* dispenser = m_tapeTranRenderer.Get()) {
        width = dispenser->WorldBounds().value_or(Engine::Bounds{}).Size().z;
    }
    Vector3 start = Vector3(corner.x, hierarchyCtrl->GetPosY(), corner.z) + u * (width / 2);
    SetInitPos(start);
    SetStripQueue(hierarchyCtrl->GetRenderQueue());
}

// Snaps in two steps, the column by x and then the point by z. With horizontal columns at -3, -1,
// 1 and 3 and points at z 1 and -1, (0.6, 0, -0.4) lands on (1, 0, -1) if kSnapReach allows. The
// result has y 0, so the height has to come from the caller.
Vector3 TapeCtrl::GetTargetPos(Vector3 point) const {
    const Grid& grid = m_enumTapeDir == EnumTapeDir::kHorizontal ? m_posHorizontalDic : m_posVerticalDic;
    const auto* column =
        Nearest(grid, kSnapReach, [&](const auto& entry) { return std::abs(entry.first - point.x); });
    if (!column) {
        // Off the grid along x the strip follows the finger rather than jump to the origin.
        return Flat(point);
    }
    const Vector3* snapped =
        Nearest(column->second, kSnapReach, [&](const Vector3& p) { return std::abs(p.z - point.z); });
    return snapped ? *snapped : Vector3(0.0f);
}

// Registers running state beside the settings, so the hold timer and the pull direction are known
// by name too.
void TapeCtrl::Describe(Engine::TypeBuilder<TapeCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("hierarchyCtrl", &TapeCtrl::hierarchyCtrl)
        .Field("tapeParent", &TapeCtrl::tapeParent)
        .Field("meshrendererList", &TapeCtrl::meshrendererList)
        .Field("sensitivity", &TapeCtrl::sensitivity)
        .Field("rotVal", &TapeCtrl::rotVal)
        .Field("waitTime", &TapeCtrl::waitTime)
        .Field("limitAngle", &TapeCtrl::limitAngle)
        .Field("judgeDis", &TapeCtrl::judgeDis)
        .Field("m_tapeRenderer", &TapeCtrl::m_tapeRenderer)
        .Field("m_tapeTranRenderer", &TapeCtrl::m_tapeTranRenderer)
        .Field("m_tapeSelectInfo", &TapeCtrl::m_tapeSelectInfo)
        .Field("m_curVal", &TapeCtrl::m_curVal)
        .Field("m_isFixedPoint", &TapeCtrl::m_isFixedPoint)
        .Field("m_isBegin", &TapeCtrl::m_isBegin)
        .Field("m_isCanMove", &TapeCtrl::m_isCanMove)
        .Field("m_isEnd", &TapeCtrl::m_isEnd)
        .Field("m_isTip", &TapeCtrl::m_isTip)
        .Field("m_enumTapeDir", &TapeCtrl::m_enumTapeDir)
        .Field("m_count", &TapeCtrl::m_count)
        .Field("m_disTouchPos", &TapeCtrl::m_disTouchPos)
        .Field("m_disPos", &TapeCtrl::m_disPos)
        .Method("SetIconCallback", &TapeCtrl::SetIconCallback)
        .Method("FinishStep", &TapeCtrl::FinishStep)
        .Method("CreateTape", &TapeCtrl::CreateTape)
        .Method("TapeInfo", &TapeCtrl::TapeInfo)
        .Method("SetInitPos", &TapeCtrl::SetInitPos)
        .Method("ActionTape", &TapeCtrl::ActionTape)
        .Method("PullTape", &TapeCtrl::PullTape)
        .Method("RestartTape", &TapeCtrl::RestartTape)
        .Method("GetTargetPos", &TapeCtrl::GetTargetPos);
}
