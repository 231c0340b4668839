/*
 * Looks up clips by name through an animator and adds events to them. A null animator gives length
 * 0 or no action.
 */
#include "core/studio/AnimatiorUtils.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace Tallowick::Utils {

float AnimatiorUtils::GetAnimatorClipLength(const Engine::Animator* animator, const std::string& name) {
    return animator ? animator->ClipLength(name) : 0.0f;
}

void AnimatiorUtils::AddAnimationEvent(Engine::Animator* animator, const std::string& clipName,
                                       const std::string& eventFunctionName, float time, float par) {
    if (!animator) {
        return;
    }
    if (animator->controller) {
        for (const auto& clip : animator->controller->Clips()) {
            if (clip->name == clipName) {
                // The fraction becomes seconds here: 0.5 on a clip of 2 seconds puts the event at
                // 1 second.
                clip->events.push_back({clip->length * time, eventFunctionName, par});
                // The new event was appended at the end, so the list must be put back in order.
                clip->SortEvents();
                break;
            }
        }
    }
    animator->Rebind();  // also when no clip matched: the animator starts over
}

}  // namespace Tallowick::Utils
