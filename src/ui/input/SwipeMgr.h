#pragma once

#include <functional>

#include "core/lifetime/SingletonComponents.h"
#include "engine/base/Delegate.h"

namespace Oru {

/// Reports left, right, up and down swipes with their length. The reference
/// point moves on after each report, so a long drag reports one swipe for every
/// further `threshold` pixels along its main axis.
class SwipeMgr : public SingletonCompBehaviorAutoCreate<SwipeMgr> {
public:
    enum class ESwipeDir { kNone = 0, kLeft = 1, kRight = 2, kUp = 3, kDown = 4 };

    Engine::Delegate<void(ESwipeDir direction, float distance)> swipeAction;
    Engine::Vector2 m_fingerDownPos{0.0f};  ///< the latest pointer position
    Engine::Vector2 fingerUpPos{0.0f};      ///< where the next swipe is measured from
    bool detectSwipeOnlyAfterRelease = false;
    float threshold = 20;  ///< pixels

    static void Describe(Engine::TypeBuilder<SwipeMgr>& type);

private:
    void Update() override;
    void FollowTouches();
    void FollowPointer();
    void Press(Engine::Vector2 position);
    void MoveTo(Engine::Vector2 position);
    void CheckSwipe();
    /// Calls the callback and measures the next swipe from here.
    void Report(ESwipeDir direction, float distance);
};

}  // namespace Oru
