#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace Engine {

struct FieldInfo;

/// Where a state stands: its name, how far it has played (1 is one full
/// pass; it runs on past 1, looping or not), its clip's length in seconds.
struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view other) const { return !name.empty() && name == other; }
};

/// Plays the states of a controller on its node and the nodes below it, in
/// the frame's Animation phase, cross-fading between them and sending clip
/// events as messages by name to the components of its node.
///
/// Play and CrossFade switch the state at once; the pose follows in this
/// frame's Animation phase if it is still to come, else in the next frame's.
/// A state played afresh holds its start for that first pass. While a
/// cross-fade runs, CurrentState() is the state faded from and NextState()
/// the one faded to; a property only the new state animates blends from its
/// present value. Without a controller every call does nothing.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;  ///< multiplies every state's speed; 0 holds the pose

    /// Plays a state from `normalizedTime` (0 is its start).
    void Play(const std::string& state, float normalizedTime);
    void Play(const std::string& state) { Play(state, 0); }
    /// Fades into a state over `normalizedDuration` of its length, starting it at `normalizedOffset`.
    void CrossFade(const std::string& state, float normalizedDuration, float normalizedOffset);
    void CrossFade(const std::string& state, float normalizedDuration) {
        CrossFade(state, normalizedDuration, 0);
    }
    void CrossFadeInSeconds(const std::string& state, float seconds, float normalizedOffset = 0);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;

    AnimatorStateInfo CurrentState() const;
    /// The state being faded to; an empty name when no cross-fade runs.
    AnimatorStateInfo NextState() const;
    bool IsInTransition() const { return m_fading; }
    bool HasState(const std::string& name) const;
    /// The names of the controller's clips, each once, in state order.
    std::vector<std::string> ClipNames() const;
    /// The length in seconds of the first clip of that name; 0 when there is none.
    float ClipLength(const std::string& clipName) const;

    /// Binds the controller afresh, as after a change of controller: the
    /// parameters take their initial values and the default state starts over.
    void Rebind();

    /// Advances by `delta` seconds of game time and poses the nodes; the
    /// Animation phase calls it for every active and enabled animator.
    void Advance(float delta);

    static void Describe(TypeBuilder<Animator>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;     ///< seconds into the state, its speed included
        bool fresh = true;  ///< holds its start for the first pass
    };
    struct Binding {
        Ref<Node> node;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
    };
    struct Fired {
        std::string name;
        Value argument;
    };

    bool Ready();
    void Enter(Playing& playing, int state, float normalizedTime);
    void Step(Playing& playing, float delta, std::vector<Fired>& fired);
    void CollectEvents(const std::vector<ClipEvent>& events, float from, float to, bool inclusive,
                       std::vector<Fired>& fired) const;
    void Pose(const Playing& playing, float weight);
    const std::vector<Binding>& Bind(const AnimationClip& clip);
    void FollowTransitions();
    bool Holds(const TransitionCondition& condition) const;
    void StartFade(int state, float seconds, float normalizedOffset);
    AnimatorStateInfo Info(const Playing& playing) const;
    float ClipTime(const Playing& playing) const;
    int StateOrWarn(const std::string& name) const;

    std::shared_ptr<AnimatorController> m_bound;
    Playing m_current;
    Playing m_next;
    bool m_fading = false;
    float m_fadeDuration = 0;
    float m_fadeElapsed = 0;
    std::unordered_map<std::string, float> m_parameters;
    std::unordered_map<const AnimationClip*, std::vector<Binding>> m_bindings;
    std::vector<Fired> m_fired;
};

/// Describes the animation types, registers the clip and controller loaders
/// and runs the animators in the frame's Animation phase. Called once at start.
void RegisterAnimationTypes();

}  // namespace Engine
