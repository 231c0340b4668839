#include "core/studio/AnimatiorUtils.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace Tallowick::Utils {

float AnimatiorUtils::GetAnimatorClipLength(const Engine::Animator* animator, const std::string& name) {
    return animator ? animator->ClipLength(name) : 0.0f;
}

void AnimatiorUtils::AddAnimationEvent(Engine::Animator* _Animator, const std::string& _ClipName,
                                       const std::string& _EventFunctionName, float _time, float _par) {
    if (!_Animator || !_Animator->controller) {
        return;
    }
    for (const auto& clip : _Animator->controller->Clips()) {
        if (clip->name == _ClipName) {
            clip->events.push_back({clip->length * _time, _EventFunctionName, _par});
            clip->SortEvents();
            return;
        }
    }
}

}  // namespace Tallowick::Utils
