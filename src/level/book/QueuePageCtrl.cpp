/*
 * Shows one paper in front and the others in a row of seats, cycles them both ways, and hands the
 * chosen page on to the book. CreatePage fills m_showPageItem and m_pageQueue, where queue
 * position k belongs to seat k. A tap brings the head of the queue forward through MoveTopToShow,
 * and the preview event brings its tail forward through MovePreviewTopToShow. Both are chains of
 * tweens that end in the action from MoveFinished, and m_isCtrl stays true until it runs.
 * FinishCallback ends the choice and switches the picker off.
 */
#include "level/book/QueuePageCtrl.h"

#include <algorithm>
#include <filesystem>

#include "core/events/EventBuses.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/HierarchyCtrl.h"
#include "level/service/LvMgr.h"
#include "ui/input/GameInputManager.h"

using Engine::Node;
using Engine::Ref;
using Engine::Vector3;
using Oru::CrossCtxEvtManager;
using Oru::LvMgr;

namespace {

using Tutorial = LvMgr::TutorialType;

/// A material's name: its file's stem ("materials/paper_grid.mat" is "paper_grid").
std::string MaterialName(const Engine::Material& material) {
    return std::filesystem::path(material.Path()).stem().string();
}

}  // namespace

void PaperInfo::Describe(Engine::TypeBuilder<PaperInfo>& type) {
    type.Constructor()
        .Field("isLock", &PaperInfo::isLock)
        .Field("isSelect", &PaperInfo::isSelect)
        .Field("materialName", &PaperInfo::materialName);
}

// Start and OnDestroy both walk this table, so an event added here is also removed again. The
// listeners are rebuilt on each call from the same object and methods.
std::vector<std::pair<const char*, Oru::ObjEvtListener>> QueuePageCtrl::Listeners() {
    return {
        {kCreateSelectPage, Oru::ObjEvtListener(this, &QueuePageCtrl::CreatePage)},
        {kPageColorShow, Oru::ObjEvtListener(this, &QueuePageCtrl::SetPageColor)},
        {kRevokeBtnEvent, Oru::ObjEvtListener(this, &QueuePageCtrl::BackDefaultColor)},
        {kFinishStepEvent, Oru::ObjEvtListener(this, &QueuePageCtrl::FinishCallback)},
        {kClickPreviewEvent, Oru::ObjEvtListener(this, &QueuePageCtrl::PreviewPageCallback)},
    };
}

void QueuePageCtrl::Start() {
    for (const auto& [event, listener] : Listeners()) {
        CrossCtxEvtManager::AddEvtListener(event, listener);
    }
    CrossCtxEvtManager::PubEvt(kPageColorEvent, true);
    CrossCtxEvtManager::PubEvt(kNextBtnStates, true);
}

void QueuePageCtrl::OnDestroy() {
    for (const auto& [event, listener] : Listeners()) {
        CrossCtxEvtManager::RemoveEvtListener(event, listener);
    }
}

void QueuePageCtrl::CreatePage(const Engine::Value& payload) {
    auto papers = payload.As<std::vector<std::shared_ptr<PaperInfo>>>();
    // The shortest list sets the number of pages: 6 papers, 8 materials and 5 seats give 5 pages,
    // one in front and four in seats 0 to 3. One seat more than the queue needs is thus present.
    std::size_t count = std::min(papers.size(), std::min(matList.size(), seatList.size()));
    for (std::size_t i = 0; i < count; ++i) {
        const PaperInfo& paper = Engine::Require(papers[i], "paper " + std::to_string(i) + " of the list");
        auto named = std::find_if(matList.begin(), matList.end(), [&](const auto& material) {
            return material && MaterialName(*material) == paper.materialName;
        });
        Node* node = Engine::Require(pageTemplate, "pageTemplate").Instantiate(&GetNode());
        node->SetName(std::to_string(i));
        auto* page = &Engine::RequireComponent<QueuePageItem>(*node);
        // The paper names its material, so the order of matList does not matter. An unknown name
        // falls back to the first material, which exists because count is at most matList.size().
        page->SetMaterial(named != matList.end() ? *named : matList.front());
        page->SetLockStatus(paper.isLock);
        page->SetSelectStatus(paper.isSelect);
        if (i == 0) {
            m_showPageItem = page;
            MovePageToShow(page, false, {});
        } else {
            m_pageQueue.emplace_back(page);
            // Page 0 is in front, so page i waits in seat i - 1.
            MovePageToSeat(page, static_cast<int>(i) - 1, false, 0, {});
        }
    }
    LvMgr::ShowTutorial(Tutorial::kTapPaper, false);
}

void QueuePageCtrl::Update() {
    if (m_isFinish) {
        return;
    }
    // A tap must both begin and end off the UI; pressing a button does not start one.
    if (Oru::GameInputManager::IsTouchBegin() && !Oru::GameInputManager::IsTouchedUI()) {
        m_isTap = true;
        LvMgr::HideTutorial(Tutorial::kTapPaper, true, LvMgr::TipType::kNone);
    }
    if (!m_isTap || !Oru::GameInputManager::IsTouchEnd() || Oru::GameInputManager::IsTouchedUI()) {
        return;
    }
    // Cleared before CanCycle is asked, so a refused tap is forgotten rather than carried out
    // later.
    m_isTap = false;
    if (!CanCycle()) {
        return;
    }
    m_isCtrl = true;
    CrossCtxEvtManager::PubEvt(kShowPreviewEvent, true);
    MoveTopToShow(MoveFinished());
    LvMgr::PlaySound(kSlideSound, false, true);
}

void QueuePageCtrl::PreviewPageCallback(const Engine::Value&) {
    // Drops a press that is still held, so its release does not also cycle the pages forward.
    m_isTap = false;
    if (!CanCycle()) {
        return;
    }
    m_isCtrl = true;
    MovePreviewTopToShow(MoveFinished());
    LvMgr::PlaySound(kSlideSound, false, true);
}

// The front page is read when the action runs, not when it is built. By then the cycle has
// replaced m_showPageItem, so the colour sent is that of the page that arrived.
Engine::Action QueuePageCtrl::MoveFinished() {
    return Later("move finished", [this] {
        CrossCtxEvtManager::PubEvt(kRevokePageColor,
                                   Engine::Value(Engine::Vector4(m_showPageItem->CurColor)));
        m_isCtrl = false;
    });
}

void QueuePageCtrl::AnnounceFront() const {
    CrossCtxEvtManager::PubEvt(kNextBtnStates, !m_showPageItem->IsLock());
    CrossCtxEvtManager::PubEvt(kPageColorEvent, m_showPageItem->IsSelectColor() == 1);
}

// Cycles forward and needs a non-empty queue. With A in front and B, C, D waiting, B moves to the
// front. On its arrival C goes to seat 0 at once and D to seat 1 after one pageDelay. After two
// delays A grows in seat 2, and the queue reads C, D, A.
void QueuePageCtrl::MoveTopToShow(const Engine::Action& onComplete) {
    Ref<QueuePageItem> leaving = m_showPageItem;
    leaving->GetNode().SetParent(&GetNode(), true);
    leaving->GetNode().SetLocalPosition({0, kParkedDepth, 0});
    m_showPageItem = m_pageQueue.front();
    m_pageQueue.pop_front();
    AnnounceFront();
    MovePageToShow(
        m_showPageItem.Get(), true, Later("front arrived", [this, leaving, onComplete] {
            // Counted before the leaving page is appended, so that page is not moved up with the
            // others.
            int moved = static_cast<int>(m_pageQueue.size());
            for (int k = 0; k < moved; ++k) {
                MovePageToSeat(m_pageQueue[k].Get(), k, true, static_cast<float>(k) * pageDelay, {});
            }
            m_pageQueue.push_back(leaving);
            leaving->GetNode().SetActive(false);
            Engine::Tweens::After(
                static_cast<float>(moved) * pageDelay, Later("back seated", [this, leaving, onComplete] {
                    int seat = static_cast<int>(m_pageQueue.size()) - 1;
                    Node& node = leaving->GetNode();
                    node.SetParent(seatList[seat].Get(), true);
                    // Scale zero lets the page grow in its seat. It is placed while still
                    // inactive, so it does not show at its parked position.
                    node.SetLocalPlacement(Vector3(0.0f), Engine::Math::kIdentity, Vector3(0.0f));
                    node.SetActive(true);
                    // This tween starts after the other seat moves and lasts as long as they do,
                    // so its end can stand for the end of the whole cycle.
                    MovePageToSeat(leaving.Get(), seat, true, 0, onComplete);
                }));
        }));
}

// Cycles backward and needs a non-empty queue. With A in front and B, C, D waiting, D becomes the
// front page. C goes to seat 2 at once and B to seat 1 one pageDelay later. After two delays A
// takes seat 0, and the queue reads A, B, C. With a single waiting page the loop is skipped and
// the two pages trade places.
void QueuePageCtrl::MovePreviewTopToShow(const Engine::Action& onComplete) {
    Ref<QueuePageItem> leaving = m_showPageItem;
    std::vector<Ref<QueuePageItem>> waiting(m_pageQueue.begin(), m_pageQueue.end());
    m_showPageItem = waiting.back();
    Node& front = m_showPageItem->GetNode();
    front.SetParent(showPoint.Get(), true);
    // The new front page waits at kParkedDepth in full size and takes its final position when the
    // leaving page is seated.
    front.SetLocalPlacement({0, kParkedDepth, 0}, Engine::Math::kIdentity, Vector3(1.0f));
    m_pageQueue.clear();
    int last = static_cast<int>(waiting.size()) - 1;
    // Runs from the back so that a seat's page starts to leave before the next page sets out for
    // it.
    for (int e = last - 1; e >= 0; --e) {
        MovePageToSeat(waiting[e].Get(), e + 1, true, static_cast<float>(last - 1 - e) * pageDelay, {});
    }
    Engine::Tweens::After(
        static_cast<float>(last) * pageDelay, Later("preview seated", [this, leaving, waiting, onComplete] {
            MovePreviewPageToShow(
                leaving.Get(), true, Later("preview arrived", [this, leaving, waiting, onComplete] {
                    m_pageQueue.assign(1, leaving);
                    // The last entry is left out because it is now the front page.
                    m_pageQueue.insert(m_pageQueue.end(), waiting.begin(), waiting.end() - 1);
                    m_showPageItem->GetNode().SetLocalPosition(Vector3(0.0f));
                    onComplete();
                }));
        }));
    AnnounceFront();
}

void QueuePageCtrl::MoveTo(QueuePageItem& page, Node* target, bool isTweening, float delay,
                           Engine::Action onComplete) {
    Node& node = page.GetNode();
    // Keeping the world placement makes the tweens to local zero start from where the page is now.
    node.SetParent(target, true);
    if (!isTweening) {
        node.SetLocalPlacement(Vector3(0.0f), Engine::Math::kIdentity, Vector3(1.0f));
        onComplete();
        return;
    }
    Engine::Tweens::LocalRotate(node, Vector3(0.0f), moveDuration).SetDelay(delay);
    Engine::Tweens::Scale(node, Vector3(1.0f), moveDuration).SetDelay(delay);
    // The three tweens share duration and delay, so the completion hangs on this one alone and
    // runs once.
    Engine::Tweens::LocalMove(node, Vector3(0.0f), moveDuration)
        .SetDelay(delay)
        .OnComplete(std::move(onComplete));
}

void QueuePageCtrl::MovePageToShow(QueuePageItem* page, bool isTweening, Engine::Action onComplete) {
    page->SeatIndex = 0;
    if (isTweening) {
        // A seat tween still running on this node would pull against the new one.
        Engine::Tweens::Kill(page->GetNode());
    }
    MoveTo(*page, showPoint.Get(), isTweening, 0, std::move(onComplete));
}

void QueuePageCtrl::MovePageToSeat(QueuePageItem* page, int index, bool isTweening, float tweenDelay,
                                   Engine::Action onComplete) {
    // An index without a seat returns without running onComplete, so a caller that waits for the
    // action must pass a valid seat.
    if (index < 0 || index >= static_cast<int>(seatList.size())) {
        return;
    }
    page->SeatIndex = index;
    MoveTo(*page, seatList[index].Get(), isTweening, tweenDelay, std::move(onComplete));
}

// The target is the first seat, not showPoint: this is where the backward cycle puts the page that
// leaves the front.
void QueuePageCtrl::MovePreviewPageToShow(QueuePageItem* page, bool isTweening, Engine::Action onComplete) {
    page->SeatIndex = 0;
    if (isTweening) {
        Engine::Tweens::Kill(page->GetNode());
    }
    MoveTo(*page, seatList.empty() ? nullptr : seatList.front().Get(), isTweening, 0, std::move(onComplete));
}

void QueuePageCtrl::SetPageColor(const Engine::Value& payload) {
    if (m_showPageItem) {
        m_showPageItem->SetColor(payload.AsVector4());
    }
}

void QueuePageCtrl::BackDefaultColor(const Engine::Value&) {
    // Once FinishCallback has switched the picker off, a revoke event no longer resets the page's
    // colour here.
    if (!GetNode().ActiveInHierarchy() || !m_showPageItem) {
        return;
    }
    m_showPageItem->SetDefaultColor();
    CrossCtxEvtManager::PubEvt(kRevokeBtnReset, Engine::Value());
}

void QueuePageCtrl::FinishCallback(const Engine::Value&) {
    if (!GetNode().ActiveInHierarchy() || !m_showPageItem) {
        return;
    }
    // Stops Update from starting another cycle.
    m_isFinish = true;
    LvMgr::HideTutorial(Tutorial::kTapPaper, false, LvMgr::TipType::kNone);
    for (const Ref<QueuePageItem>& waiting : m_pageQueue) {
        if (waiting) {
            waiting->GetNode().SetActive(false);
        }
    }
    QueuePageItem& chosen = *m_showPageItem;
    chosen.SetEnabled(false);
    // Done before the picker is switched off below, so the chosen page no longer belongs to its
    // subtree and can stay visible while it glides to pageNode.
    chosen.GetNode().SetParent(pageNode.Get(), true);
    Engine::Tweens::LocalMove(chosen.GetNode(), Vector3(0.0f), kCommitTime);
    if (hierarchyCtrl && chosen.meshRenderer) {
        // From here on MoveItemParent attaches the placed items to this mesh node, so they follow
        // the chosen paper.
        hierarchyCtrl->page = &chosen.meshRenderer->GetNode();
    }
    if (bookAniCtrl) {
        // The book gets the holes of the chosen page in place of those it held before.
        bookAniCtrl->holeTranList = chosen.holeTranList;
    }
    GetNode().SetActive(false);
}

// Gives the mesh node of the front page, the same node FinishCallback hands to the layering
// service, or null without a page or renderer.
Node* QueuePageCtrl::GetSelectNewPage() const {
    return m_showPageItem && m_showPageItem->meshRenderer ? &m_showPageItem->meshRenderer->GetNode()
                                                          : nullptr;
}

void QueuePageCtrl::Describe(Engine::TypeBuilder<QueuePageCtrl>& type) {
    // m_pageQueue is not among the fields, so reflection sees the front page and the flags but not
    // the waiting order.
    type.Base<Engine::Component>()
        .Field("pageTemplate", &QueuePageCtrl::pageTemplate)
        .Field("matList", &QueuePageCtrl::matList)
        .Field("seatList", &QueuePageCtrl::seatList)
        .Field("showPoint", &QueuePageCtrl::showPoint)
        .Field("moveDuration", &QueuePageCtrl::moveDuration)
        .Field("pageDelay", &QueuePageCtrl::pageDelay)
        .Field("pageNode", &QueuePageCtrl::pageNode)
        .Field("hierarchyCtrl", &QueuePageCtrl::hierarchyCtrl)
        .Field("bookAniCtrl", &QueuePageCtrl::bookAniCtrl)
        .Field("m_showPageItem", &QueuePageCtrl::m_showPageItem)
        .Field("m_isTap", &QueuePageCtrl::m_isTap)
        .Field("m_isCtrl", &QueuePageCtrl::m_isCtrl)
        .Field("m_isFinish", &QueuePageCtrl::m_isFinish)
        .Method("CreatePage", &QueuePageCtrl::CreatePage)
        .Method("PreviewPageCallback", &QueuePageCtrl::PreviewPageCallback)
        .Method("SetPageColor", &QueuePageCtrl::SetPageColor)
        .Method("BackDefaultColor", &QueuePageCtrl::BackDefaultColor)
        .Method("FinishCallback", &QueuePageCtrl::FinishCallback)
        .Method("GetSelectNewPage", &QueuePageCtrl::GetSelectNewPage);
}
