#pragma once

#include <vector>

#include "core/time/RqTimer.h"
#include "engine/tween/Tween.h"

// Attention effects that start by themselves when their component wakes.

/// Moves its node once to a local position, `delay` seconds after waking.
class RqButtonMoveEffect : public Engine::Component {
public:
    float x = 0;
    float y = 0;
    float z = 0;
    float time = 2;
    float delay = 1;

    void ToMove();

    static void Describe(Engine::TypeBuilder<RqButtonMoveEffect>& type);

private:
    void Awake() override;
};

/// A wiggle: five swings + → 0 → − → 0 of `time` seconds per leg, then a
/// rest of `delay` seconds from the start of the last return leg, for ever.
class RqButtonRotateEffect : public Engine::Component {
public:
    static constexpr int kSwingsPerCycle = 5;

    float x = 0;
    float y = 0;
    float z = 2;
    float time = 0.13f;
    float delay = 3;
    bool bl = true;  ///< the next swing goes to the minus side
    int nums = 0;    ///< swings to the minus side in this cycle
    std::vector<Engine::Tween> m_tweenList;
    Oru::RqTimer::Handle m_handler;

    void ToJust();
    void ToCommon();
    void ToMinus();

    static void Describe(Engine::TypeBuilder<RqButtonRotateEffect>& type);

private:
    void Awake() override { ToJust(); }
    void OnDestroy() override;
    void Leg(Engine::Vector3 angles, void (RqButtonRotateEffect::*next)());
};

/// An endless pulse of the local scale between `commonScale` and `toScale`.
class RqButtonScaleEffect : public Engine::Component {
public:
    float commonScale = 1;
    float toScale = 1.1f;
    float time = 0.8f;
    Engine::Tween tweenBig;
    Engine::Tween tweenCommon;

    void ToBig();
    void ToCommon();

    static void Describe(Engine::TypeBuilder<RqButtonScaleEffect>& type);

private:
    void Awake() override { ToBig(); }
    void OnDestroy() override;
};
