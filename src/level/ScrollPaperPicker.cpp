/*
 * Lets the player pick a paper by dragging a row of them sideways, then hands the choice to the
 * book. An event carrying a count makes the papers; from then on touches slide the carousel node,
 * and each paper works out its own height and scale from where the slide has put it. A release
 * starts a tween to a slot, whose completion publishes the current paper's colour state. Colour,
 * undo and finish arrive as events and act on the paper GetTopScrollPageItem returns. Finishing is
 * final, as Update does nothing afterwards.
 */
#include "level/ScrollPaperPicker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/events/EventBuses.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"
#include "engine/tween/Tweens.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/HierarchyCtrl.h"
#include "ui/input/GameInputManager.h"

using namespace Engine;
using Oru::CrossCtxEvtManager;
using Oru::GameInputManager;

namespace {

// ScrollPageCtrl listens for the first four of these events; the other five are published from
// here.
constexpr const char* kCreateSelectPage = "CreateSelectPage";
constexpr const char* kFinishStepEvent = "FinishStepEvent";
constexpr const char* kRevokeBtnEvent = "RevokeBtnEvent";
constexpr const char* kPageColorShow = "PageColorShow";
constexpr const char* kPageColorEvent = "PageColorEvent";
constexpr const char* kFinishBtnStates = "FinishBtnStates";
constexpr const char* kRevokePageColor = "RevokePageColor";
constexpr const char* kRevokeBtnStatus = "RevokeBtnStatus";
constexpr const char* kRevokeBtnReset = "RevokeBtnReset";
/// A paper this low or lower is never the current one.
constexpr float kLowestTop = -1;

}  // namespace

void ScrollPageItem::SetMaterial(std::shared_ptr<Material> material) {
    // Read before the pointer is moved from below, and kept even without a renderer, so that undo
    // has a colour to go back to.
    m_defaultColor = Engine::Require(material, "the paper's material").color();
    if (meshRenderer) {
        meshRenderer->SetSharedMaterial(std::move(material));
    }
}

void ScrollPageItem::SetColor(Color color) {
    if (meshRenderer) {
        meshRenderer->material()->SetColor(color);
    }
    curColor = color;
    m_isSelfColor = false;
    CrossCtxEvtManager::PubEvt(kRevokeBtnStatus, true);
}

void ScrollPageItem::SetDefaultColor() {
    // SetColor marks the paper as tinted and publishes true, so the flag and the event must be put
    // right after it, not before.
    SetColor(m_defaultColor);
    m_isSelfColor = true;
    CrossCtxEvtManager::PubEvt(kRevokeBtnStatus, false);
}

void ScrollPageItem::Update() {
    Node* carousel = node()->Parent();
    if (!carousel) {
        return;
    }
    // Distance is measured in world x from a fixed centre, so sliding the carousel is enough to
    // change it. With paramY 0.1 and paramScale 0.05, a paper 2 units away sits 0.2 above the
    // carousel at scale 0.9; from 10 units on the scale stays at kSmallest.
    Vector3 at = node()->Position();
    float d = std::abs(at.x - initPosX);
    node()->SetPosition({at.x, carousel->Position().y + d * paramY, at.z});
    node()->SetLocalScale(Vector3(std::max(1 - d * paramScale, kSmallest)));
}

void ScrollPageItem::Describe(TypeBuilder<ScrollPageItem>& type) {
    type.Base<Component>()
        .Field("meshRenderer", &ScrollPageItem::meshRenderer)
        .Field("holeTranList", &ScrollPageItem::holeTranList)
        .Field("curColor", &ScrollPageItem::curColor)
        .Method("SetMaterial", &ScrollPageItem::SetMaterial)
        .Method("SetColor", &ScrollPageItem::SetColor)
        .Method("SetDefaultColor", &ScrollPageItem::SetDefaultColor)
        .Method("IsSelfColor", &ScrollPageItem::IsSelfColor);
}

ScrollPageCtrl::~ScrollPageCtrl() {
    // OnDestroy may have killed this tween already; the handle is then stale and cannot reach a
    // newer one.
    m_tween.Kill();
}

void ScrollPageCtrl::Start() {
    CrossCtxEvtManager::AddEvtListener(kCreateSelectPage,
                                       Oru::ObjEvtListener(this, &ScrollPageCtrl::CreatePage));
    CrossCtxEvtManager::AddEvtListener(kFinishStepEvent,
                                       Oru::ObjEvtListener(this, &ScrollPageCtrl::FinishCallback));
    CrossCtxEvtManager::AddEvtListener(kRevokeBtnEvent,
                                       Oru::ObjEvtListener(this, &ScrollPageCtrl::BackDefaultColor));
    CrossCtxEvtManager::AddEvtListener(kPageColorShow,
                                       Oru::ObjEvtListener(this, &ScrollPageCtrl::SetPageColor));
    CrossCtxEvtManager::PubEvt(kPageColorEvent, true);
    CrossCtxEvtManager::PubEvt(kFinishBtnStates, true);
}

void ScrollPageCtrl::OnDestroy() {
    // Each listener is built anew from the same object and method as in Start, so the two lists
    // have to be changed together.
    CrossCtxEvtManager::RemoveEvtListener(kCreateSelectPage,
                                          Oru::ObjEvtListener(this, &ScrollPageCtrl::CreatePage));
    CrossCtxEvtManager::RemoveEvtListener(kFinishStepEvent,
                                          Oru::ObjEvtListener(this, &ScrollPageCtrl::FinishCallback));
    CrossCtxEvtManager::RemoveEvtListener(kRevokeBtnEvent,
                                          Oru::ObjEvtListener(this, &ScrollPageCtrl::BackDefaultColor));
    CrossCtxEvtManager::RemoveEvtListener(kPageColorShow,
                                          Oru::ObjEvtListener(this, &ScrollPageCtrl::SetPageColor));
    m_tween.Kill();
}

void ScrollPageCtrl::CreatePage(const Value& payload) {
    if (!pageTemplate) {
        return;
    }
    // More papers than materials would leave the carousel slots it cannot fill.
    m_unlockNum = std::min(static_cast<int>(payload.AsInt()), static_cast<int>(matList.size()));
    // Taken once, before any drag: this is the centre the papers measure from while the carousel
    // itself moves.
    m_initPosX = node()->Position().x;
    const int count = m_unlockNum;
    for (int i = 0; i < count; ++i) {
        Node* paper = Engine::Require(pageTemplate, "pageTemplate").Instantiate(node());
        paper->SetName(std::to_string(i));
        paper->SetLocalPosition({radiusX * static_cast<float>(i), radiusY * static_cast<float>(i), 0});
        paper->SetLocalRotation(Quaternion(1, 0, 0, 0));
        auto* item = paper->GetComponent<ScrollPageItem>();
        if (!item) {
            // Such a paper stays in the scene and keeps its slot, but it can never become the
            // current one.
            continue;
        }
        item->initPosX = m_initPosX;
        // Dividing by the slot width makes a paper one slot from the centre rise by exactly
        // radiusY and shrink by exactly param. This needs a radiusX other than 0, as does
        // SettleTarget.
        item->paramY = radiusY / radiusX;
        item->paramScale = param / radiusX;
        item->SetMaterial(matList[i]);
        scrollPageItemList.push_back(item);
    }
}

// Picks the paper with the greatest local y, the earlier one on a tie. When none lies above
// kLowestTop the previous choice stands, so the result is null only if there is no such choice or
// it is gone.
ScrollPageItem* ScrollPageCtrl::GetTopScrollPageItem() {
    float highest = kLowestTop;
    ScrollPageItem* top = nullptr;
    for (const auto& item : scrollPageItemList) {
        if (item && item->GetNode().LocalPosition().y > highest) {
            highest = item->GetNode().LocalPosition().y;
            top = item.Get();
        }
    }
    if (top) {
        m_scrollPageItem = top;
    }
    return m_scrollPageItem.Get();
}

void ScrollPageCtrl::SetPageColor(const Value& payload) {
    if (ScrollPageItem* current = GetTopScrollPageItem()) {
        current->SetColor(payload.AsVector4());
    }
}

void ScrollPageCtrl::BackDefaultColor(const Value&) {
    // The listeners stay registered after FinishCallback has switched this node off, so late undo
    // events still arrive and are dropped here.
    if (!node()->ActiveInHierarchy()) {
        return;
    }
    if (ScrollPageItem* current = GetTopScrollPageItem()) {
        current->SetDefaultColor();
    }
    CrossCtxEvtManager::PubEvt(kRevokeBtnReset, nullptr);
}

void ScrollPageCtrl::FinishCallback(const Value&) {
    if (!node()->ActiveInHierarchy()) {
        return;
    }
    // Stops Update for good, so touches no longer move the carousel.
    m_isFinish = true;
    ScrollPageItem* chosen = GetTopScrollPageItem();
    if (chosen) {
        // The paper's own Update sets its position every frame and would fight the move to
        // pageNode.
        chosen->SetEnabled(false);
        // The paper has to leave the carousel before the carousel is switched off at the end, or
        // it would vanish with it. The move then runs to the local origin of its new parent.
        chosen->GetNode().SetParent(pageNode.Get(), true);
        Tweens::LocalMove(chosen->GetNode(), Vector3(0.0f), kCommitTime);
    }
    for (const auto& item : scrollPageItemList) {
        if (item && item.Get() != chosen) {
            item->GetNode().SetActive(false);
        }
    }
    if (chosen && hierarchyCtrl && chosen->meshRenderer) {
        hierarchyCtrl->page = &chosen->meshRenderer->GetNode();
    }
    if (chosen && bookAniCtrl) {
        // Replaces whatever holes the book had gathered with those of the chosen paper.
        bookAniCtrl->holeTranList = chosen->holeTranList;
    }
    node()->SetActive(false);
}

// Returns the choice last stored by GetTopScrollPageItem without looking again, so it is null
// until that has found a paper.
Node* ScrollPageCtrl::GetSelectNewPage() const {
    return m_scrollPageItem && m_scrollPageItem->meshRenderer ? &m_scrollPageItem->meshRenderer->GetNode()
                                                              : nullptr;
}

Vector3 ScrollPageCtrl::WorldAtDepth(Vector3 screen) const {
    // Not checked here: Update returns early when there is no main camera. Using the carousel's
    // own depth makes a drag in pixels match the same distance on the carousel, so the papers keep
    // up with the finger.
    Camera* camera = Camera::main();
    float depth = camera->GetNode().InverseTransformPoint(node()->Position()).z;
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

void ScrollPageCtrl::Update() {
    if (m_isFinish || !Camera::main()) {
        return;
    }
    // A touch that begins on the UI never sets m_isCtrl, so its later moves and its release are
    // ignored. Killing the tween lets the finger catch a carousel that is still settling.
    if (GameInputManager::IsTouchBegin() && !GameInputManager::IsTouchedUI()) {
        m_prePos = GameInputManager::TouchPostion();
        m_tween.Kill();
        m_isCtrl = true;
    }
    Vector3 pointer = GameInputManager::TouchPostion();
    // Smaller moves leave m_prePos alone, so a slow drag adds up until it passes the threshold
    // instead of being lost.
    if (GameInputManager::IsTouchMoveing() && m_isCtrl && glm::distance(pointer, m_prePos) > kLeastMove) {
        float dx = WorldAtDepth(pointer).x - WorldAtDepth(m_prePos).x;
        node()->SetPosition(node()->Position() + Vector3(dx, 0, 0));
        m_prePos = pointer;
    }
    if (GameInputManager::IsTouchEnd() && m_isCtrl) {
        // The flick is only the travel since m_prePos was last set, not the length of the whole
        // drag.
        m_downPos = pointer - m_prePos;
        Settle();
        m_isCtrl = false;
    }
}

float ScrollPageCtrl::SettleTarget(float x, float flick) const {
    float target = 0;
    // Without a flick the nearest slot wins. With radiusX 1, x -2.3 gives r 0.3 and goes to -2,
    // while x -2.7 gives r 0.7 and goes to -3. NaN counts as no flick, or it would spread into the
    // target.
    if (flick == 0 || std::isnan(flick)) {
        float r = std::fmod(std::abs(x), radiusX);
        target = r <= radiusX / 2 ? x + r : x - (radiusX - r);
    } else {
        // A flick first shifts x, then rounds in its own direction. With scrollParam 100 and
        // radiusX 1, x -2.2 and a flick of -50 give y -2.7 and settle at -3; a flick of 50 gives y
        // -1.7 and settles at -1.
        float y = x + flick / scrollParam;
        float r = std::fmod(std::abs(y), radiusX);
        target = flick > 0 ? y + r : y - (radiusX - r);
    }
    // Paper i is centred when the carousel is at -i slots, so four papers of width 1 allow -3 to
    // 0.
    return std::clamp(target, radiusX * static_cast<float>(1 - m_unlockNum), 0.0f);
}

void ScrollPageCtrl::Settle() {
    float target = SettleTarget(node()->Position().x, m_downPos.x);
    // An older settle must not go on pulling the carousel towards another slot.
    m_tween.Kill();
    m_tween = Tweens::MoveX(GetNode(), target, kSettleTime)
                  .SetEasing(curve)
                  .SetOwner(this)
                  .OnComplete(Action(this, &ScrollPageCtrl::PublishCurrentColour));
}

void ScrollPageCtrl::PublishCurrentColour() {
    if (ScrollPageItem* current = GetTopScrollPageItem()) {
        CrossCtxEvtManager::PubEvt(kRevokePageColor, current->curColor);
        // True while the paper is tinted, the same meaning SetColor and SetDefaultColor give this
        // event.
        CrossCtxEvtManager::PubEvt(kRevokeBtnStatus, !current->IsSelfColor());
    }
}

void ScrollPageCtrl::Describe(TypeBuilder<ScrollPageCtrl>& type) {
    // The list scrollPageItemList is left out, since CreatePage fills it at run time.
    type.Base<Component>()
        .Field("radiusX", &ScrollPageCtrl::radiusX)
        .Field("radiusY", &ScrollPageCtrl::radiusY)
        .Field("pageTemplate", &ScrollPageCtrl::pageTemplate)
        .Field("matList", &ScrollPageCtrl::matList)
        .Field("param", &ScrollPageCtrl::param)
        .Field("scrollParam", &ScrollPageCtrl::scrollParam)
        .Field("curve", &ScrollPageCtrl::curve)
        .Field("pageNode", &ScrollPageCtrl::pageNode)
        .Field("hierarchyCtrl", &ScrollPageCtrl::hierarchyCtrl)
        .Field("bookAniCtrl", &ScrollPageCtrl::bookAniCtrl)
        .Method("CreatePage", &ScrollPageCtrl::CreatePage)
        .Method("SetPageColor", &ScrollPageCtrl::SetPageColor)
        .Method("BackDefaultColor", &ScrollPageCtrl::BackDefaultColor)
        .Method("FinishCallback", &ScrollPageCtrl::FinishCallback)
        .Method("GetSelectNewPage", &ScrollPageCtrl::GetSelectNewPage);
}

void RegisterScrollPaperPicker() {
    Types::Register<ScrollPageItem>("ScrollPageItem");
    Types::Register<ScrollPageCtrl>("ScrollPageCtrl");
}
