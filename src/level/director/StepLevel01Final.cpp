/*
 * Carries the finished book from the desk to the show scene. ShowFinalResult freezes the loose
 * parts, moves the book and the light into place and publishes NextStep when the turn ends. The
 * pendant choice then either opens the pendant buttons, leaving the finish button to lead on, or
 * goes straight to ShowSuccessfulResult, which keeps the book alive across the scene change and
 * announces the show scene. Tweens started here go into m_tweenList, so that OnDestroy can stop
 * them.
 */
#include "core/events/EventBuses.h"
#include "data/saves/SaveCtrl.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/PendantCtrl.h"
#include "level/director/StepLevel01.h"
#include "level/result/ShowCanvas.h"
#include "level/steps/StepManager.h"

// The last two book actions: the presentation of the finished book (8), the
// pendant and cover choice (9) and the success result that hands the book
// to the show scene.

namespace Oru {

namespace {

constexpr const char* kPendantParent = "pendantParent";
constexpr int kOpenPendantChoice = 1;
constexpr int kShowSuccess = 2;

void Publish(const char* event, const Engine::Value& payload) {
    CrossCtxEvtManager::PubEvt(event, payload);
}

}  // namespace

// Walks the tree below the node, freezing bodies and disabling colliders so that physics cannot
// disturb the book while tweens move it. The starting node's own components are not touched.
void StepLevel01::LockChildRigidbody(Engine::Node& node) {
    // The walk stops at the pendant's parent, so whatever hangs below it keeps its physics. That
    // node itself has already been handled by the loop of its own parent.
    if (node.ChildCount() == 0 || node.Name() == kPendantParent) {
        return;
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        Engine::Node& child = *node.Child(i);
        if (auto* body = child.GetComponent<Engine::Rigidbody>()) {
            body->constraints = Engine::kFreezeAll;
        }
        if (auto* collider = child.GetComponent<Engine::Collider>()) {
            collider->SetEnabled(false);
        }
        LockChildRigidbody(child);
    }
}

void StepLevel01::ShowFinalResult() {
    Engine::Node& book = bookAniCtrl->GetNode();
    LockChildRigidbody(book);
    if (showCanvas) {
        showCanvas->GetNode().SetActive(true);
        showCanvas->FadeIn();
    }
    // The wait runs alongside the move below: with the defaults of 0.5 and 1 second, the show
    // animation starts when the book is halfway there.
    m_tweenList.push_back(Engine::Tweens::After(delayTime,
                                                Engine::Action(this, "PlayShow",
                                                               [this] {
                                                                   bookAniCtrl->PlayShow();
                                                                   Publish("HideLevelShow", Engine::Value());
                                                               }),
                                                true));
    if (finalStatusTran) {
        Engine::Tween move = Engine::Tweens::Move(book, finalStatusTran->Position(), finalStatusTime);
        move.SetEasing(Engine::Ease::Linear);
        Engine::Tween turn =
            Engine::Tweens::LocalRotate(book, finalStatusTran->LocalEulerAngles(), finalStatusTime);
        turn.SetEasing(Engine::Ease::Linear);
        // Move and turn share finalStatusTime, so the end of the turn also marks the book's
        // arrival. NextStep hangs on it, which means the scene has to set finalStatusTran.
        turn.OnComplete(
            Engine::Action(this, "Presented", [] { CrossCtxEvtManager::PubNoArgEvt(StepMacro::NEXT_STEP); }));
        m_tweenList.push_back(move);
        m_tweenList.push_back(turn);
    }
    if (lightTran && lightReferTran) {
        Engine::Tween move = Engine::Tweens::Move(*lightTran, lightReferTran->Position(), lightMoveTime);
        move.SetEasing(Engine::Ease::Linear);
        m_tweenList.push_back(move);
        m_tweenList.push_back(
            Engine::Tweens::LocalRotate(*lightTran, lightReferTran->LocalEulerAngles(), lightMoveTime));
    }
}

void StepLevel01::ShowPendant() {
    // This only asks for the choice; the answer arrives as a separate event in
    // SelectFinalResultCallback.
    Publish("SelectFinalMake", Engine::Value());
}

void StepLevel01::SetPendantButtons(bool show) {
    Publish("ShowPendantSelect", show);
}

void StepLevel01::SelectFinalResultCallback(const Engine::Value& payload) {
    switch (payload.AsInt()) {
        // The action stays open after this choice. The finish button ends it through the kPendant
        // case of FinishStep, which reaches the success result after an ad.
        case kOpenPendantChoice:
            SetPendantButtons(true);
            bookAniCtrl->isRot = true;
            Publish("FinishBtnStates", true);
            break;
        case kShowSuccess:
            ShowSuccessfulResult();
            break;
        default:
            break;
    }
}

// Reached from FinishStep after the cover ad, or directly from choice 2.
void StepLevel01::ShowSuccessfulResult() {
    UpdateStep();
    if (showCanvas) {
        showCanvas->ShowResult(Engine::Action(this, "HideScenery", [this] {
            if (sceneObj) {
                sceneObj->SetActive(false);
            }
        }));
    }
    Publish("setTotalStep", 0);
    // The handover waits showTime seconds, which leaves the result screen time to appear before
    // the show scene is announced.
    m_tweenList.push_back(Engine::Tweens::After(
        showTime,
        Engine::Action(this, "HandOverBook",
                       [this] {
                           if (bookAniCtrl->m_pendant) {
                               if (auto* pendant = bookAniCtrl->m_pendant->GetComponent<PendantCtrl>();
                                   pendant && pendant->ropeSolver) {
                                   // The rope solver is kept alive in its own right, in addition
                                   // to the book.
                                   Engine::DontDestroyOnLoad(pendant->ropeSolver.Get());
                               }
                           }
                           Engine::Node* book = &bookAniCtrl->GetNode();
                           Engine::DontDestroyOnLoad(book);
                           // The book is marked to survive loading and stored in the save before
                           // the event goes out, so whoever answers the event can already find it
                           // there.
                           SaveCtrl::Instance().bookPrefab = book;
                           Publish("ShowSceneEvent", true);
                       }),
        true));
    // This runs at once, ahead of the delayed handover written above it, so the book's position
    // has been reset before it is passed on.
    bookAniCtrl->BookResetPos();
}

}  // namespace Oru
