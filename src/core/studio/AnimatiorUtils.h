#pragma once

#include <string>

namespace Engine {
class Animator;
}

namespace Tallowick::Utils {

/// Helpers over an animator's clips. Main thread only.
class AnimatiorUtils {
public:
    /// The length in seconds of the first clip of that name; 0 when there is none.
    static float GetAnimatorClipLength(const Engine::Animator* animator, const std::string& name);
    /// Adds an event at `time` (a fraction of the clip's length) to the first
    /// clip named `clipName`, calling `eventFunctionName` with `par` on the
    /// animator's node. Clips are shared content: every animator that plays
    /// the clip sends the event from then on.
    static void AddAnimationEvent(Engine::Animator* animator, const std::string& clipName,
                                  const std::string& eventFunctionName, float time, float par);
};

}  // namespace Tallowick::Utils
