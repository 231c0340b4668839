/*
 * Starts animator states and polls each frame for the end of the one asked for. The Play and
 * CrossFade overloads go through Arm, which stores the name and callback, and Update compares them
 * with the animator's current state. One request is held at a time.
 */
#include "core/scene/AniWrapper.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

void AniWrapper::Awake() {
    m_animator = GetComponent<Engine::Animator>();
}

// On false nothing is stored and the callback is dropped uncalled.
bool AniWrapper::Arm(const std::string& aniName, Engine::Action onComplete) {
    if (!m_animator) {
        return false;
    }
    m_complteAni = std::move(onComplete);
    m_curAniName = aniName;
    m_canCal = true;
    return true;
}

void AniWrapper::Play(const std::string& aniName, Engine::Action onComplete) {
    if (Arm(aniName, std::move(onComplete))) {
        m_animator->Play(aniName);
    }
}

void AniWrapper::Play(const std::string& aniName, float normalizedTime, Engine::Action onComplete) {
    if (Arm(aniName, std::move(onComplete))) {
        m_animator->Play(aniName, normalizedTime);
    }
}

void AniWrapper::CrossFade(const std::string& aniName, float normalizedTransitionDuration,
                           Engine::Action onComplete) {
    if (Arm(aniName, std::move(onComplete))) {
        m_animator->CrossFade(aniName, normalizedTransitionDuration);
    }
}

void AniWrapper::CrossFade(const std::string& aniName, float normalizedTransitionDuration,
                           float normalizedTime, Engine::Action onComplete) {
    if (Arm(aniName, std::move(onComplete))) {
        m_animator->CrossFade(aniName, normalizedTransitionDuration, normalizedTime);
    }
}

void AniWrapper::StopPlayAni() {
    if (!m_animator) {
        throw std::logic_error("AniWrapper on " + GetNode().Path() + " has no animator to stop");
    }
    // No method here sets the speed back, so playing on is up to the caller. The awaited request
    // stays stored.
    m_animator->speed = 0;
}

void AniWrapper::Update() {
    if (!m_canCal || !m_animator || !m_complteAni) {
        return;
    }
    Engine::AnimatorStateInfo state = m_animator->CurrentState();
    // The name is compared because the current state may still be an earlier one, already past its
    // end. A time of 0.98 waits; 1.02 completes.
    if (state.normalizedTime >= 1 && state.IsName(m_curAniName)) {
        // Cleared before the call, since the callback may start the next animation, which sets the
        // flag again. The copy keeps the running callback intact when that request replaces the
        // stored one.
        m_canCal = false;
        Engine::Action callback = m_complteAni;
        callback();
    }
}

void AniWrapper::Describe(Engine::TypeBuilder<AniWrapper>& type) {
    type.Base<Engine::Component>()
        .Field("m_animator", &AniWrapper::m_animator)
        .Field("m_curAniName", &AniWrapper::m_curAniName)
        .Field("m_canCal", &AniWrapper::m_canCal)
        .Method("Play",
                static_cast<void (AniWrapper::*)(const std::string&, Engine::Action)>(&AniWrapper::Play))
        .Method("GetCurAniName", &AniWrapper::GetCurAniName)
        .Method("StopPlayAni", &AniWrapper::StopPlayAni);
}
