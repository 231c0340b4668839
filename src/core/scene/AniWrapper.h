#pragma once

#include <string>

#include "engine/base/Delegate.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
}

/// Plays the states of the animator on its node and calls back once when the
/// state asked for has played through. A new request replaces one still
/// awaited, whose callback is then never called; a looping state calls back
/// after its first pass. Without an animator every request does nothing.
/// Main thread only.
class AniWrapper : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> m_animator;  ///< found when it wakes
    Engine::Action m_complteAni;
    std::string m_curAniName;
    bool m_canCal = false;  ///< a completion is awaited

    void Play(const std::string& aniName, Engine::Action onComplete);
    /// On layer 0 from `normalizedTime`.
    void Play(const std::string& aniName, float normalizedTime, Engine::Action onComplete);
    void CrossFade(const std::string& aniName, float normalizedTransitionDuration, Engine::Action onComplete);
    void CrossFade(const std::string& aniName, float normalizedTransitionDuration, float normalizedTime,
                   Engine::Action onComplete);
    /// Holds the pose; an animator must exist.
    void StopPlayAni();
    const std::string& GetCurAniName() const { return m_curAniName; }

    static void Describe(Engine::TypeBuilder<AniWrapper>& type);

private:
    void Awake() override;
    void Update() override;

    /// Whether a request may start; stores it when so.
    bool Arm(const std::string& aniName, Engine::Action onComplete);
};
