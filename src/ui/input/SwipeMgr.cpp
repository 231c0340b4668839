/*
 * Reports swipes by comparing the pointer's current position with an anchor. Update feeds touches
 * or the mouse into Press, which sets the anchor, and MoveTo, which measures from it through
 * CheckSwipe. Report tells swipeAction and moves the anchor up, so one long drag can report
 * several times.
 */
#include "ui/input/SwipeMgr.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/os/Application.h"
#include "engine/reflect/TypeBuilder.h"
#include "ui/input/GameInputManager.h"

namespace Oru {

void SwipeMgr::Update() {
    if (Engine::Application::IsMobile()) {
        FollowTouches();
    } else {
        FollowPointer();
    }
}

void SwipeMgr::FollowTouches() {
    for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
        const Engine::Touch& touch = Engine::Input::GetTouch(i);
        // A new finger restarts the measurement, since one pair of positions serves all touches.
        // Stationary and canceled touches change nothing.
        if (touch.phase == Engine::TouchPhase::Began) {
            Press(touch.position);
        } else if (touch.phase == Engine::TouchPhase::Moved && !detectSwipeOnlyAfterRelease) {
            MoveTo(touch.position);
        } else if (touch.phase == Engine::TouchPhase::Ended) {
            MoveTo(touch.position);
        }
    }
}

void SwipeMgr::FollowPointer() {
    Engine::Vector2 position(Engine::Input::MousePosition());
    // The press comes first, so a move in the same frame is measured from the new anchor.
    if (GameInputManager::IsTouchBegin()) {
        Press(position);
    }
    // Being over the UI holds back only the checks during a move; press and release are still
    // followed.
    if (GameInputManager::IsTouchMoveing() && !GameInputManager::IsTouchedUI() &&
        !detectSwipeOnlyAfterRelease) {
        MoveTo(position);
    }
    if (GameInputManager::IsTouchEnd()) {
        MoveTo(position);
    }
}

void SwipeMgr::Press(Engine::Vector2 position) {
    // Here fingerUpPos is the anchor and m_fingerDownPos the latest position; making them equal
    // starts at distance zero.
    fingerUpPos = position;
    m_fingerDownPos = position;
}

void SwipeMgr::MoveTo(Engine::Vector2 position) {
    m_fingerDownPos = position;
    CheckSwipe();
}

void SwipeMgr::CheckSwipe() {
    float vertical = std::abs(m_fingerDownPos.y - fingerUpPos.y);
    float horizontal = std::abs(m_fingerDownPos.x - fingerUpPos.x);
    // Both tests are strict: an exact diagonal reports nothing, nor does a distance equal to the
    // threshold. With threshold 20, a move of (5, 30) reports kUp with 30.
    if (vertical > horizontal && vertical > threshold) {
        Report(m_fingerDownPos.y > fingerUpPos.y ? ESwipeDir::kUp : ESwipeDir::kDown, vertical);
    } else if (horizontal > vertical && horizontal > threshold) {
        Report(m_fingerDownPos.x > fingerUpPos.x ? ESwipeDir::kRight : ESwipeDir::kLeft, horizontal);
    }
}

void SwipeMgr::Report(ESwipeDir direction, float distance) {
    if (swipeAction) {
        swipeAction(direction, distance);
    }
    // Done even without an action. After a report at 30, the next one needs more than the
    // threshold measured from there.
    fingerUpPos = m_fingerDownPos;
}

void SwipeMgr::Describe(Engine::TypeBuilder<SwipeMgr>& type) {
    type.Base<Engine::Component>()
        .Field("m_fingerDownPos", &SwipeMgr::m_fingerDownPos)
        .Field("fingerUpPos", &SwipeMgr::fingerUpPos)
        .Field("detectSwipeOnlyAfterRelease", &SwipeMgr::detectSwipeOnlyAfterRelease)
        .Field("threshold", &SwipeMgr::threshold);
}

}  // namespace Oru
