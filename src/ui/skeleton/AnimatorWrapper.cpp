/*
 * Plays skeletal animations by name and keeps the SkelEdit on the same node in step with them.
 * PlayAni sets the animation on track 0; LateUpdate then reads that track each frame, hands its
 * time to SkelEdit to fire due events, and loads another event track when the animation's name
 * changes. Bindings are keyed by name hash, so BindAniToEvt and LateUpdate must both go through
 * NameHash.
 */
#include "ui/skeleton/AnimatorWrapper.h"

#include <cstdint>

#include "engine/reflect/TypeBuilder.h"
#include "engine/skeleton2d/SkeletonAnimation.h"
#include "ui/skeleton/SkelEdit.h"

using namespace Engine;

namespace {

constexpr std::uint32_t kFnvOffset = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

}  // namespace

// 32-bit FNV-1a: xor in a byte, then multiply, with unsigned overflow wrapping. Reading bytes as
// unsigned char keeps non-ASCII names from sign-extending. "a" gives 3826002220, returned as the
// int -468965076, so negative keys are normal.
int AnimatorWrapper::NameHash(const std::string& name) {
    std::uint32_t hash = kFnvOffset;
    for (unsigned char c : name) {
        hash = (hash ^ c) * kFnvPrime;
    }
    return static_cast<int>(hash);
}

void AnimatorWrapper::Awake() {
    m_skelEdit = GetNode().GetComponent<SkelEdit>();
}

void AnimatorWrapper::Start() {
    // With editing left on, BaseEdit::Update would pose the skeleton every frame and fight the
    // animation being played.
    if (m_skelEdit) {
        m_skelEdit->SetDisableEdit(true);
    }
}

void AnimatorWrapper::PlayAni(const std::string& aniName, bool isLoop) {
    m_curAniName = aniName;
    SkeletonAnimation* skeleton =
        m_skelEdit ? m_skelEdit->Target() : GetNode().GetComponent<SkeletonAnimation>();
    if (!skeleton) {
        return;
    }
    skeleton->SetToSetupPose();
    skeleton->State().ClearTracks();
    // Replaying the same animation does not change the name hash, so LateUpdate will not reload
    // the track. Clearing the fired marks here is what lets its events fire again.
    if (m_skelEdit) {
        m_skelEdit->ResetTrigger();
    }
    skeleton->State().SetAnimation(0, aniName, isLoop);
}

// Stops the whole animation state's clock. LateUpdate goes on stepping to the same time, and
// events already marked as fired stay quiet.
void AnimatorWrapper::Pause() {
    if (m_skelEdit && m_skelEdit->Target()) {
        m_skelEdit->Target()->State().timeScale = 0;
    }
}

void AnimatorWrapper::Resume() {
    if (m_skelEdit && m_skelEdit->Target()) {
        m_skelEdit->Target()->State().timeScale = 1;
    }
    m_pauseTime.clear();
}

// A second binding for a name replaces the first. LateUpdate looks bindings up only when the
// animation changes, so one made for the animation already running waits until another has played
// in between.
void AnimatorWrapper::BindAniToEvt(const std::string& aniName, int id) {
    if (id != 0) {
        anisEvtDic[NameHash(aniName)] = id;
    }
}

bool AnimatorWrapper::IsPlaying() const {
    return m_skelEdit && m_skelEdit->Target() && m_skelEdit->Target()->State().GetCurrent(0) != nullptr;
}

void AnimatorWrapper::LateUpdate() {
    if (!m_skelEdit || !m_skelEdit->Target()) {
        return;
    }
    m_te = m_skelEdit->Target()->State().GetCurrent(0);
    if (!m_te) {
        return;
    }
    m_skelEdit->LocalStep(m_te->trackTime);
    m_curState = NameHash(m_te->AnimationName());
    if (m_curState == m_preState) {
        return;
    }
    m_preState = m_curState;
    if (auto bound = anisEvtDic.find(m_curState); bound != anisEvtDic.end()) {
        m_skelEdit->ReadEvtFromFile(bound->second, {});
    } else {
        // An unbound animation gets an empty track, since events left from the previous one would
        // fire at their times in this one.
        m_skelEdit->evtInfos.clear();
    }
}

void AnimatorWrapper::Describe(TypeBuilder<AnimatorWrapper>& type) {
    type.Base<Component>()
        .Field("debugMode", &AnimatorWrapper::debugMode)
        .Method("PlayAni", &AnimatorWrapper::PlayAni)
        .Method("Pause", &AnimatorWrapper::Pause)
        .Method("Resume", &AnimatorWrapper::Resume)
        .Method("BindAniToEvt", &AnimatorWrapper::BindAniToEvt)
        .Method("IsPlaying", &AnimatorWrapper::IsPlaying);
}
