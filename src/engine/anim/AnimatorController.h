#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

struct AnimatorParameter {
    enum class Kind : std::uint8_t { Float, Int, Bool, Trigger };
    std::string name;
    Kind kind = Kind::Float;
    float initial = 0;
};

/// One test of a transition: a bool or trigger is set (or not), a number
/// is above, below or equal to a threshold.
struct TransitionCondition {
    enum class Test : std::uint8_t { IsSet, IsNotSet, Greater, Less, Equals };
    std::string parameter;
    Test test = Test::IsSet;
    float threshold = 0;
};

/// A cross-fade from one state (or from any) to another once every condition
/// holds and, with an exit time, the state has played that far.
struct AnimatorTransition {
    std::string from;  ///< empty for any state
    std::string to;
    std::vector<TransitionCondition> conditions;
    float duration = 0;   ///< seconds of the cross-fade
    float exitTime = -1;  ///< normalised time the state must reach first; negative for none
    float offset = 0;     ///< normalised time the destination starts at
};

/// A state plays one clip at a speed, looping or not. Its events add to the clip's.
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    bool loop = false;
    std::vector<ClipEvent> events;  ///< by time, in seconds of the clip

    float Length() const { return clip ? clip->length : 0; }
};

/// An animator's states, parameters and transitions, as content:
/// {"parameters": [{"name", "type": "float"|"int"|"bool"|"trigger", "default"}],
///  "states": [{"name", "clip": content path, "speed", "loop" (defaults to the
///  clip's), "events": [{"time", "name", "argument"}]}], "default": state name
///  (else the first), "transitions": [{"from" (absent or "*" for any state),
///  "to", "duration" (seconds), "exitTime", "offset", "when": [{"parameter",
///  and one of "is": bool, "greater", "less", "equals": number}]}]}.
class AnimatorController : public Resource {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    /// The index of a state, or -1.
    int FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;
    /// The clips of the states, each once, in state order.
    std::vector<std::shared_ptr<AnimationClip>> Clips() const;

    /// Reads a controller; throws ResourceError naming `path` when it is malformed.
    static std::shared_ptr<AnimatorController> Parse(std::string_view path, std::string_view text);
};

}  // namespace Engine
