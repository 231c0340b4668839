/*
 * Stages the finished book and ends the scene on a timer. Start places the book and schedules
 * MoveCamera, whose arrival schedules the closing event; with the default times that comes 1 + 1 +
 * 2 = 4 seconds after Start. Every tween goes into m_tweenList, which OnDestroy relies on to stop
 * whatever is still pending.
 */
#include "level/result/ShowSceneCtrl.h"

#include "core/events/EventBuses.h"
#include "data/saves/SaveCtrl.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"
#include "level/book/BookAniCtrl.h"

namespace Oru {

void ShowSceneCtrl::Start() {
    Engine::Node* book = SaveCtrl::Instance().bookPrefab.Get();
    if (!book) {
        return;  // the scripts open this scene only after a level kept its book
    }
    Engine::Node* solver = Engine::FindNode(kRopeSolverName);
    if (solver) {
        // The solver hangs under the book while the book is moved, so it is carried along. It is
        // released only after the book is in place.
        solver->SetParent(book);
    }
    if (auto* ctrl = book->GetComponent<BookAniCtrl>()) {
        // The animator and the controller are switched off so that they no longer drive the book
        // placed here.
        if (ctrl->animator) {
            ctrl->animator->SetEnabled(false);
        }
        ctrl->SetEnabled(false);
    }
    if (bookNode) {
        book->SetParent(bookNode.Get(), false);
        book->SetLocalPosition(Engine::Vector3(0.0f));
        book->SetLocalScale(Engine::Vector3(1.0f));
    }
    m_tweenList.push_back(Engine::Tweens::After(
        initDelayTime, Engine::Action(this, "MoveCamera", [this] { MoveCamera(); }), true));
    if (solver) {
        solver->SetParent(nullptr);
        // Undoes any scale picked up under the book.
        solver->SetLocalScale(Engine::Vector3(1.0f));
    }
}

void ShowSceneCtrl::MoveCamera() {
    if (!targetCamera) {
        return;
    }
    Engine::Tween move = Engine::Tweens::Move(*targetCamera, targetPos, moveTime);
    move.SetEasing(Engine::Ease::Linear);
    Engine::Tween turn = Engine::Tweens::LocalRotate(*targetCamera, targetRot, moveTime);
    turn.SetEasing(Engine::Ease::Linear);
    // Both tweens are linear and last moveTime, so the end of the turn also marks the end of the
    // move. The closing event depends on it and is not sent without a camera.
    turn.OnComplete(Engine::Action(this, "Arrived", [this] {
        m_tweenList.push_back(Engine::Tweens::After(
            showDelayTime,
            Engine::Action(this, "GameOver", [] { CrossCtxEvtManager::PubEvt(kGameOverEvent, true); }),
            true));
    }));
    m_tweenList.push_back(move);
    m_tweenList.push_back(turn);
}

void ShowSceneCtrl::OnDestroy() {
    for (Engine::Tween& tween : m_tweenList) {
        // The pending actions capture this object, so they must not run after it is gone.
        tween.Kill();
    }
    m_tweenList.clear();
}

void ShowSceneCtrl::Describe(Engine::TypeBuilder<ShowSceneCtrl>& type) {
    type.Base<Engine::Component>()
        .Field("targetPos", &ShowSceneCtrl::targetPos)
        .Field("targetRot", &ShowSceneCtrl::targetRot)
        .Field("moveTime", &ShowSceneCtrl::moveTime)
        .Field("targetCamera", &ShowSceneCtrl::targetCamera)
        .Field("initDelayTime", &ShowSceneCtrl::initDelayTime)
        .Field("showDelayTime", &ShowSceneCtrl::showDelayTime)
        .Field("bookNode", &ShowSceneCtrl::bookNode);
}

}  // namespace Oru
