/*
 * Runs three button animations driven by timers and tween completions instead of a per-frame
 * update. The move fires once after its delay, while the rotation and the pulse keep going because
 * each finished tween starts the next. The two looping effects therefore have to stop their chains
 * in OnDestroy.
 */
#include "ui/widgets/RqButtonEffects.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

void RqButtonMoveEffect::Awake() {
    Oru::RqTimer::In(delay, Action(this, &RqButtonMoveEffect::ToMove));
}

// Once started, the move belongs to the node: removing the effect does not
// stop the node half way.
void RqButtonMoveEffect::ToMove() {
    Tweens::LocalMove(GetNode(), {x, y, z}, time);
}

void RqButtonMoveEffect::Describe(TypeBuilder<RqButtonMoveEffect>& type) {
    type.Base<Component>()
        .Field("x", &RqButtonMoveEffect::x)
        .Field("y", &RqButtonMoveEffect::y)
        .Field("z", &RqButtonMoveEffect::z)
        .Field("time", &RqButtonMoveEffect::time)
        .Field("delay", &RqButtonMoveEffect::delay)
        .Method("ToMove", &RqButtonMoveEffect::ToMove);
}

// Runs one tween of the wiggle and names the step that follows it; a null `next` ends the chain
// there.
void RqButtonRotateEffect::Leg(Vector3 angles, void (RqButtonRotateEffect::*next)()) {
    Tween leg = Tweens::LocalRotate(GetNode(), angles, time).SetEasing(Ease::OutQuad).SetOwner(this);
    if (next) {
        leg.OnComplete(Action(this, next));
    }
    m_tweenList.push_back(leg);
}

void RqButtonRotateEffect::ToJust() {
    bl = true;
    Leg({x, y, z}, &RqButtonRotateEffect::ToCommon);
}

void RqButtonRotateEffect::ToMinus() {
    bl = false;
    ++nums;
    Leg({-x, -y, -z}, &RqButtonRotateEffect::ToCommon);
}

// Both sides return through here, and `bl` tells which side comes next. The count goes up on the
// minus side only, so after the fifth minus swing nums is 5 and the cycle closes. With the
// defaults, 19 legs of 0.13 s take 2.47 s, then the last leg and the 3 s delay start together.
void RqButtonRotateEffect::ToCommon() {
    if (nums < kSwingsPerCycle) {
        Leg({0, 0, 0}, bl ? &RqButtonRotateEffect::ToMinus : &RqButtonRotateEffect::ToJust);
        return;
    }
    Leg({0, 0, 0}, nullptr);
    nums = 0;
    Oru::RqTimer::In(delay, Action(this, &RqButtonRotateEffect::ToJust), &m_handler);
}

// Completing each leg may start the next one, which is appended and killed
// in turn; the chain ends with the cycle.
void RqButtonRotateEffect::OnDestroy() {
    // The size is read again on each pass because the list can grow inside the loop.
    for (std::size_t i = 0; i < m_tweenList.size(); ++i) {
        // A copy, since an append during Kill may move the list's storage and leave a reference
        // dangling.
        Tween leg = m_tweenList[i];
        leg.Kill(true);
    }
    m_tweenList.clear();
    // Must come after the loop: completing the chain passes through ToCommon, which can start this
    // timer anew.
    m_handler.Cancel();
}

void RqButtonRotateEffect::Describe(TypeBuilder<RqButtonRotateEffect>& type) {
    type.Base<Component>()
        .Field("x", &RqButtonRotateEffect::x)
        .Field("y", &RqButtonRotateEffect::y)
        .Field("z", &RqButtonRotateEffect::z)
        .Field("time", &RqButtonRotateEffect::time)
        .Field("delay", &RqButtonRotateEffect::delay)
        .Field("bl", &RqButtonRotateEffect::bl)
        .Field("nums", &RqButtonRotateEffect::nums)
        .Method("ToJust", &RqButtonRotateEffect::ToJust)
        .Method("ToCommon", &RqButtonRotateEffect::ToCommon)
        .Method("ToMinus", &RqButtonRotateEffect::ToMinus);
}

// Starts one half of the pulse, whose completion calls ToCommon, which in turn calls back here.
// With the defaults a full pulse takes 0.8 + 0.8 = 1.6 s.
void RqButtonScaleEffect::ToBig() {
    tweenBig = Tweens::Scale(GetNode(), toScale, time)
                   .SetOwner(this)
                   .OnComplete(Action(this, &RqButtonScaleEffect::ToCommon));
}

void RqButtonScaleEffect::ToCommon() {
    tweenCommon = Tweens::Scale(GetNode(), commonScale, time)
                      .SetOwner(this)
                      .OnComplete(Action(this, &RqButtonScaleEffect::ToBig));
}

void RqButtonScaleEffect::OnDestroy() {
    // Unlike the rotation's legs, these are not asked to complete, as completing one would start
    // the other.
    tweenBig.Kill();
    tweenCommon.Kill();
}

void RqButtonScaleEffect::Describe(TypeBuilder<RqButtonScaleEffect>& type) {
    type.Base<Component>()
        .Field("commonScale", &RqButtonScaleEffect::commonScale)
        .Field("toScale", &RqButtonScaleEffect::toScale)
        .Field("time", &RqButtonScaleEffect::time)
        .Method("ToBig", &RqButtonScaleEffect::ToBig)
        .Method("ToCommon", &RqButtonScaleEffect::ToCommon);
}
