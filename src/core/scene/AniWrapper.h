#pragma once

#include <string>

#include "engine/base/Delegate.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace Engine

/// Plays a named state on the animator beside it and calls back once when
/// that state has played through (normalised time 1). A new request replaces
/// one still awaited, whose callback is then never called; a state left for
/// another before it ends never calls back. Main thread only.
class AniWrapper : public Engine::Component {
public:
    void Play(const std::string& aniName, Engine::Action onComplete);
    void Play(const std::string& aniName, float normalizedTime, Engine::Action onComplete);
    void CrossFade(const std::string& aniName, float normalizedTransitionDuration, Engine::Action onComplete);
    void CrossFade(const std::string& aniName, float normalizedTransitionDuration, float normalizedTime,
                   Engine::Action onComplete);
    /// Holds the pose: the animator's speed becomes 0. Throws std::logic_error without an animator.
    void StopPlayAni();
    /// The state of the last request; empty before any.
    const std::string& GetCurAniName() const { return m_curAniName; }
    bool IsAwaiting() const { return m_canCal; }

    static void Describe(Engine::TypeBuilder<AniWrapper>& type);

private:
    void Awake() override;
    void Update() override;
    /// Records the request; false when there is no animator to play it.
    bool Await(const std::string& aniName, Engine::Action onComplete);

    Engine::Ref<Engine::Animator> m_animator;
    Engine::Action m_complteAni;
    std::string m_curAniName;
    bool m_canCal = false;
};
