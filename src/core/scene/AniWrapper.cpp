#include "core/scene/AniWrapper.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

namespace {

constexpr float kOnePass = 1.0f;

}  // namespace

void AniWrapper::Awake() {
    m_animator = GetNode().GetComponent<Engine::Animator>();
}

bool AniWrapper::Await(const std::string& aniName, Engine::Action onComplete) {
    if (!m_animator) {
        return false;
    }
    m_complteAni = std::move(onComplete);
    m_curAniName = aniName;
    m_canCal = true;
    return true;
}

void AniWrapper::Play(const std::string& aniName, Engine::Action onComplete) {
    if (Await(aniName, std::move(onComplete))) {
        m_animator->Play(aniName);
    }
}

void AniWrapper::Play(const std::string& aniName, float normalizedTime, Engine::Action onComplete) {
    if (Await(aniName, std::move(onComplete))) {
        m_animator->Play(aniName, normalizedTime);
    }
}

void AniWrapper::CrossFade(const std::string& aniName, float normalizedTransitionDuration,
                           Engine::Action onComplete) {
    if (Await(aniName, std::move(onComplete))) {
        m_animator->CrossFade(aniName, normalizedTransitionDuration);
    }
}

void AniWrapper::CrossFade(const std::string& aniName, float normalizedTransitionDuration,
                           float normalizedTime, Engine::Action onComplete) {
    if (Await(aniName, std::move(onComplete))) {
        m_animator->CrossFade(aniName, normalizedTransitionDuration, normalizedTime);
    }
}

void AniWrapper::StopPlayAni() {
    if (!m_animator) {
        throw std::logic_error("AniWrapper on " + GetNode().Path() + " has no animator to stop");
    }
    m_animator->speed = 0;
}

void AniWrapper::Update() {
    if (!m_canCal || !m_animator) {
        return;
    }
    Engine::AnimatorStateInfo state = m_animator->CurrentState();
    if (state.normalizedTime >= kOnePass && state.IsName(m_curAniName) && m_complteAni) {
        // Cleared first, so that a callback that plays again starts a new wait.
        m_canCal = false;
        m_complteAni();
    }
}

void AniWrapper::Describe(Engine::TypeBuilder<AniWrapper>& type) {
    type.Base<Engine::Component>()
        .Method("Play",
                static_cast<void (AniWrapper::*)(const std::string&, Engine::Action)>(&AniWrapper::Play))
        .Method("Play", static_cast<void (AniWrapper::*)(const std::string&, float, Engine::Action)>(
                            &AniWrapper::Play))
        .Method("GetCurAniName", &AniWrapper::GetCurAniName);
}
