/*
 * Plays the book's part of a level: opening, sliding aside while the torn page is laid down,
 * taking the page back, closing, and swapping pendants and covers. The longer actions are chains
 * in which the completion of one clip or tween starts the next, and the last link usually
 * publishes kNextStep. Awake records the page's resting pose and parent, which LayPageBack needs
 * to undo MoveOutBook. Events keep holeTranList current and change the pendant or cover, while
 * Update turns the book by touch as long as isRot is set.
 */
#include "level/book/BookAniCtrl.h"

#include <algorithm>

#include "core/events/EventBuses.h"
#include "core/scene/AniWrapper.h"
#include "data/assets/AssetBundleManager.h"
#include "data/saves/SaveCtrl.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Required.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tweens.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/PendantCtrl.h"
#include "level/book/QueuePageCtrl.h"
#include "level/book/TearControl.h"
#include "level/service/LvMgr.h"
#include "level/steps/StepManager.h"
#include "ui/input/GameInputManager.h"

using Engine::Node;
using Engine::Vector3;
using Oru::CrossCtxEvtManager;
using Oru::LvMgr;
using Oru::ObjEvtListener;

namespace {

constexpr int kPutBackShakeFlag = 901;
constexpr int kShowShakeFlag = 902;
constexpr int kPendantShakeFlag = 1001;

}  // namespace

void BookAniCtrl::Awake() {
    if (pageTran) {
        // Recorded before anything moves the page. Position and rotation are local, so they hold
        // good only under the parent saved with them.
        m_pageInitPos = pageTran->LocalPosition();
        m_pageInitRot = pageTran->LocalEulerAngles();
        m_initParent = pageTran->Parent();
    }
    if (tearControl) {
        // PagePutDown and PlaceDefaultPage return the torn page here when they hide it.
        m_initPagePos = tearControl->GetNode().LocalPosition();
    }
    CrossCtxEvtManager::AddEvtListener(kHoleTriggerEvent, ObjEvtListener(this, &BookAniCtrl::OnHoleTrigger));
    CrossCtxEvtManager::AddEvtListener(kHoleExitEvent, ObjEvtListener(this, &BookAniCtrl::OnHoleExit));
    CrossCtxEvtManager::AddEvtListener(kSetPendantShow, ObjEvtListener(this, &BookAniCtrl::OnSetPendantShow));
    CrossCtxEvtManager::AddEvtListener(kSelectCoverShow,
                                       ObjEvtListener(this, &BookAniCtrl::OnSelectCoverShow));
}

void BookAniCtrl::Start() {
    if (aniWrapper) {
        aniWrapper->Play("open_idle", {});
    }
}

void BookAniCtrl::OnDestroy() {
    CrossCtxEvtManager::RemoveEvtListener(kHoleTriggerEvent,
                                          ObjEvtListener(this, &BookAniCtrl::OnHoleTrigger));
    CrossCtxEvtManager::RemoveEvtListener(kHoleExitEvent, ObjEvtListener(this, &BookAniCtrl::OnHoleExit));
    CrossCtxEvtManager::RemoveEvtListener(kSetPendantShow,
                                          ObjEvtListener(this, &BookAniCtrl::OnSetPendantShow));
    CrossCtxEvtManager::RemoveEvtListener(kSelectCoverShow,
                                          ObjEvtListener(this, &BookAniCtrl::OnSelectCoverShow));
    // Their completion callbacks use this component, so they must not outlive it.
    for (Engine::Tween& tween : m_tweenList) {
        tween.Kill();
    }
    m_tweenList.clear();
}

void BookAniCtrl::OpenBookPlay() {
    animator->SetEnabled(true);
    LvMgr::PlaySound("knot_on", false, false);
    // Three clips in a row, each started by the callback of the one before. The next step is
    // published only from the callback of open_loop, so a chain that breaks off leaves the step
    // waiting.
    aniWrapper->Play("open_button", Later("opened button", [this] {
                         aniWrapper->Play("open_book", Later("opened book", [this] {
                                              aniWrapper->Play("open_loop", Later("open", PublishNextStep));
                                          }));
                     }));
}

void BookAniCtrl::MoveOutBook() {
    // Done before the slide starts, so that a page hanging under the book is not carried along
    // with it.
    pageTran->SetParent(putPageNode.Get(), true);
    Track(Engine::Tweens::MoveX(GetNode(), GetNode().Position().x + moveDis, moveTime).SetEasing(moveCurve));
    // Runs alongside the slide and does not wait for it. The next step hangs on the page alone, so
    // it can be published while the book is still moving if putDownTime is shorter than moveTime.
    PagePutDown();
}

void BookAniCtrl::PagePutDown() {
    Node& page = tearControl->GetNode();
    page.SetLocalRotation(Engine::Math::kIdentity);
    Vector3 picker = queuePageCtrl->GetNode().Position();
    // Below selectPageLevel no picker is used and a default page takes the torn page's place. The
    // comparison is strict: with selectPageLevel 3, level 2 takes this branch and level 3 goes on
    // to the picker.
    if (SaveCtrl::Instance().curLevel < SaveCtrl::Instance().selectPageLevel) {
        // No callback is needed, because PlaceDefaultPage resets and hides the torn page once the
        // move is over.
        tearControl->PutDownPage({});
        Track(Engine::Tweens::Move(page, {picker.x, 0, picker.z}, putDownTime)
                  .SetEasing(putDownCurve)
                  .OnComplete(Later("default page", [this] { PlaceDefaultPage(); })));
        return;
    }
    // Two callbacks share the work here: this one puts the torn page away, and the end of the move
    // publishes the next step.
    tearControl->PutDownPage(Later("page flat", [this] {
        Node& flat = tearControl->GetNode();
        flat.SetLocalPosition(m_initPagePos);
        flat.SetActive(false);
    }));
    Track(Engine::Tweens::Move(page, picker, putDownTime)
              .SetEasing(putDownCurve)
              .OnComplete(Later("page down", PublishNextStep)));
}

// Does without the player what ScrollPageCtrl::FinishCallback does with a chosen paper: it
// switches the item off, passes its renderer's node to the layering service and its holes to the
// book.
void BookAniCtrl::PlaceDefaultPage() {
    Node& torn = tearControl->GetNode();
    torn.SetLocalPosition(m_initPagePos);
    torn.SetActive(false);
    Node* page = Engine::Require(queuePageCtrl->pageTemplate, "pageTemplate").Instantiate(putPageNode.Get());
    page->SetLocalPosition(Vector3(0.0f));
    auto* item = &Engine::RequireComponent<QueuePageItem>(*page);
    // A disabled item no longer runs its own updates, so the page stays at the local origin set
    // above.
    item->SetEnabled(false);
    if (queuePageCtrl->hierarchyCtrl && item->meshRenderer) {
        queuePageCtrl->hierarchyCtrl->page = &item->meshRenderer->GetNode();
    }
    holeTranList = item->holeTranList;
    // The skip has to be asked for before kNextStep goes out, or the step manager would hear of
    // the advance first.
    stepManager->Skip(1);
    PublishNextStep();
}

// Lifts the page, slides the book back, then lays the page in. The rise is relative to the page's
// present height, while the book goes to the world origin and not to a recorded start, so the
// origin has to be its resting place.
void BookAniCtrl::PutBackBook() {
    Node& page = *pageTran;
    Engine::Tweens::MoveY(page, page.Position().y + needUpY, needUpTme)
        .SetEasing(needUpCurve)
        .OnComplete(Later("page up", [this] {
            Engine::Tweens::Move(GetNode(), Vector3(0.0f), moveTime)
                .SetEasing(moveCurve)
                .OnComplete(Later("book back", [this] { LayPageBack(); }));
        }));
}

void BookAniCtrl::LayPageBack() {
    Node& page = *pageTran;
    // The saved pose is local to the first parent; without this step the tweens below would aim at
    // a spot measured from putPageNode.
    page.SetParent(m_initParent.Get(), true);
    // Turns over the same time as the move below, so only the move carries the callback that goes
    // on to the shake and the closing clip.
    Engine::Tweens::LocalRotate(page, m_pageInitRot, putBackTime).SetEasing(putBackCurve);
    Engine::Tweens::LocalMove(page, m_pageInitPos, putBackTime)
        .SetEasing(putBackCurve)
        .OnComplete(Later("page in", [this] {
            LvMgr::DoVantrelShake(kPutBackShakeFlag, LvMgr::kMediumImpact, false);
            aniWrapper->Play("close_loop", Later("closed", PublishNextStep));
        }));
}

// Unlike the other chains this one ends with a shake and publishes no next step, so a step must
// not wait on kNextStep from here.
void BookAniCtrl::PlayShow() {
    aniWrapper->Play("close_book", Later("shown", [this] {
                         aniWrapper->Play("close_button", Later("buttoned", [] {
                                              LvMgr::DoVantrelShake(kShowShakeFlag, LvMgr::kMediumImpact,
                                                                    false);
                                          }));
                     }));
}

void BookAniCtrl::Update() {
    if (!isRot || !aniWrapper || Oru::GameInputManager::IsTouchedUI()) {
        return;
    }
    Vector3 touch = Oru::GameInputManager::TouchPostion();
    if (Oru::GameInputManager::IsTouchBegin()) {
        // Without a fresh start point the first move would turn the book by the gap between two
        // separate touches.
        m_prePos = touch;
    }
    if (Oru::GameInputManager::IsTouchMoveing()) {
        // The angle is summed here and not read back from the node, so it can count past a full
        // turn. With rotModulus 0.5, a drag of 20 pixels to the right turns the book by -10
        // degrees.
        m_curRotVal -= (touch.x - m_prePos.x) * rotModulus;
        Node& turned = aniWrapper->GetNode();
        Vector3 euler = turned.LocalEulerAngles();
        turned.SetLocalEulerAngles({euler.x, euler.y, m_curRotVal});
        m_prePos = touch;
    }
}

void BookAniCtrl::BookResetPos() {
    // The next drag adds to this value, so it has to match the upright pose the tween ends in.
    m_curRotVal = 0;
    Node& turned = aniWrapper->GetNode();
    Vector3 euler = turned.LocalEulerAngles();
    Track(Engine::Tweens::LocalRotate(turned, {euler.x, euler.y, 0}, kResetTime)
              .SetEasing(Engine::Ease::Linear));
    // Update would otherwise go on writing the angle on each touch move and fight the tween.
    isRot = false;
}

void BookAniCtrl::UpdatePendant(const std::string& name) {
    if (m_pendant) {
        // The solver is reached through the old pendant, so it has to be destroyed before the
        // pendant is.
        if (auto* old = m_pendant->GetComponent<PendantCtrl>(); old && old->ropeSolver) {
            Engine::Destroy(old->ropeSolver.Get());
        }
        Engine::Destroy(m_pendant.Get());
        m_pendant = nullptr;
    }
    LvMgr::DoVantrelShake(kPendantShakeFlag, LvMgr::kMediumImpact, true);
    Node* pendant = Engine::Require(pendantObj, "pendantObj").Instantiate(pendantNode.Get());
    pendant->SetLocalPosition(Vector3(0.0f));
    m_pendant = pendant;
    // The effects appear at the mount, whether or not the new pendant carries a PendantCtrl to
    // take the name.
    PlayChangeEffects(pendantNode->Position());
    if (auto* ctrl = pendant->GetComponent<PendantCtrl>()) {
        ctrl->ShowPendant(name);
    }
}

// Gives the pendant's node, not its PendantCtrl; null when there is none.
Node* BookAniCtrl::PendantCtrlObj() const {
    return m_pendant.Get();
}

void BookAniCtrl::PlayEmojiFx(const std::string& name, Vector3 position) {
    auto effect = Oru::AssetBundleManager::LoadObject<Engine::Template>(kEffectGroup, name);
    // An effect that cannot be loaded is passed over silently, so a wrong name shows nothing and
    // stops nothing.
    if (!effect) {
        return;
    }
    Node* instance = effect->Instantiate();
    instance->SetPosition(position);
    instance->SetLocalScale(Vector3(1.0f));
}

void BookAniCtrl::PlayChangeEffects(Vector3 from) {
    for (const char* effect : kChangeEffects) {
        // The offset is subtracted, and every effect of the list starts at the same point.
        PlayEmojiFx(effect, from - kEffectOffset);
    }
}

void BookAniCtrl::OnHoleTrigger(const Engine::Value& payload) {
    // Added without a check for duplicates. OnHoleExit removes one match at a time, so a hole
    // entered twice needs two exits: A, B, A becomes B, A after the first.
    holeTranList.push_back(payload.As<Engine::Ref<Node>>());
}

void BookAniCtrl::OnHoleExit(const Engine::Value& payload) {
    auto hole = payload.As<Engine::Ref<Node>>();
    if (auto it = std::find(holeTranList.begin(), holeTranList.end(), hole); it != holeTranList.end()) {
        holeTranList.erase(it);
    }
}

void BookAniCtrl::OnSetPendantShow(const Engine::Value& payload) {
    // Both colliders are already on when UpdatePendant makes the new pendant.
    if (bookCollider) {
        bookCollider->SetEnabled(true);
    }
    if (ropeCollider) {
        ropeCollider->SetEnabled(true);
    }
    UpdatePendant(payload.AsString());
}

void BookAniCtrl::OnSelectCoverShow(const Engine::Value& payload) {
    const std::string& cover = payload.AsString();
    for (const Engine::Ref<Node>& node : coverPendantList) {
        if (node) {
            // Exactly the covers whose node name equals the payload are shown; a name that matches
            // none hides them all, and the effects play even so.
            node->SetActive(node->Name() == cover);
        }
    }
    PlayChangeEffects(GetNode().Position());
}

// Passed by its bare name as a callback above, so it has to stay usable without an object.
void BookAniCtrl::PublishNextStep() {
    CrossCtxEvtManager::PubNoArgEvt(kNextStep);
}

void BookAniCtrl::Describe(Engine::TypeBuilder<BookAniCtrl>& type) {
    // The strings repeat the members' spelling, needUpTme included, and do not follow when a
    // member is renamed.
    type.Base<Engine::Component>()
        .Field("animator", &BookAniCtrl::animator)
        .Field("aniWrapper", &BookAniCtrl::aniWrapper)
        .Field("pageTran", &BookAniCtrl::pageTran)
        .Field("tearControl", &BookAniCtrl::tearControl)
        .Field("putPageNode", &BookAniCtrl::putPageNode)
        .Field("moveCurve", &BookAniCtrl::moveCurve)
        .Field("moveTime", &BookAniCtrl::moveTime)
        .Field("moveDis", &BookAniCtrl::moveDis)
        .Field("putDownCurve", &BookAniCtrl::putDownCurve)
        .Field("putDownTime", &BookAniCtrl::putDownTime)
        .Field("putBackCurve", &BookAniCtrl::putBackCurve)
        .Field("putBackTime", &BookAniCtrl::putBackTime)
        .Field("needUpCurve", &BookAniCtrl::needUpCurve)
        .Field("needUpTme", &BookAniCtrl::needUpTme)
        .Field("needUpY", &BookAniCtrl::needUpY)
        .Field("holeTranList", &BookAniCtrl::holeTranList)
        .Field("pendantObj", &BookAniCtrl::pendantObj)
        .Field("pendantNode", &BookAniCtrl::pendantNode)
        .Field("m_pendant", &BookAniCtrl::m_pendant)
        .Field("bookCollider", &BookAniCtrl::bookCollider)
        .Field("ropeCollider", &BookAniCtrl::ropeCollider)
        .Field("isRot", &BookAniCtrl::isRot)
        .Field("rotModulus", &BookAniCtrl::rotModulus)
        .Field("m_curRotVal", &BookAniCtrl::m_curRotVal)
        .Field("coverPendantList", &BookAniCtrl::coverPendantList)
        .Field("queuePageCtrl", &BookAniCtrl::queuePageCtrl)
        .Field("stepManager", &BookAniCtrl::stepManager)
        .Method("OpenBookPlay", &BookAniCtrl::OpenBookPlay)
        .Method("MoveOutBook", &BookAniCtrl::MoveOutBook)
        .Method("PagePutDown", &BookAniCtrl::PagePutDown)
        .Method("PutBackBook", &BookAniCtrl::PutBackBook)
        .Method("PlayShow", &BookAniCtrl::PlayShow)
        .Method("BookResetPos", &BookAniCtrl::BookResetPos)
        .Method("UpdatePendant", &BookAniCtrl::UpdatePendant)
        .Method("PendantCtrlObj", &BookAniCtrl::PendantCtrlObj)
        .Method("PlayEmojiFx", &BookAniCtrl::PlayEmojiFx);
}
