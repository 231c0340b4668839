/*
 * Plays the states of an AnimatorController on a node tree, driven by a hook in the Animation
 * phase. RunAnimators calls Advance on the enabled animators; Advance moves the playing states on
 * in time, gathers the events they pass, writes the pose, looks for a transition and sends the
 * events last. At most two states play at once: m_current, and m_next while m_fading is set. Ready
 * binds the controller on first use, so states can be played and parameters set before the first
 * pass. Parameters of every kind share one float map, which the transition conditions read.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Fault.h"
#include "engine/math/Curve.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace Engine {
namespace {

/// Every enabled animator; entries of disabled ones are cleared, then swept after the pass.
std::vector<Ref<Animator>>& Running() {
    static std::vector<Ref<Animator>> running;
    return running;
}

void RunAnimators() {
    std::vector<Ref<Animator>>& running = Running();
    const float delta = Time::DeltaTime();
    // Goes by index and reads the size anew each time, because an animator may enable others while
    // it advances. That appends to this list and can move its storage, which would break
    // iterators.
    for (std::size_t i = 0; i < running.size(); ++i) {
        Animator* animator = running[i].Get();
        if (animator && animator->IsActiveAndEnabled()) {
            try {
                animator->Advance(delta);
            } catch (...) {
                // The entry is tested again, because the animator may have been disabled or
                // destroyed before the throw. One failing animator does not stop those after it.
                Fault::Report(running[i] ? animator->DebugName() : "animator",
                              Fault::Describe(std::current_exception()));
            }
        }
    }
    std::erase_if(running, [](const Ref<Animator>& animator) { return !animator; });
}

Node* FindBelow(Node& root, std::string_view path) {
    if (path.empty()) {
        return &root;
    }
    // A real child path wins over the fallback. With a root named "customer", "customer/arm" is
    // first sought as it stands and then as "arm"; "customer" alone ends at the root itself.
    if (Node* found = root.FindChild(path)) {
        return found;
    }
    // A clip read from a model file may name the model's own top node first.
    std::size_t slash = path.find('/');
    if (path.substr(0, slash) != root.Name()) {
        return nullptr;
    }
    return slash == std::string_view::npos ? &root : root.FindChild(path.substr(slash + 1));
}

}  // namespace

void Animator::OnEnable() {
    Running().emplace_back(this);
}

void Animator::OnDisable() {
    for (Ref<Animator>& entry : Running()) {
        if (entry.Get() == this) {
            // Erasing here would shift the later entries while RunAnimators may be walking the
            // list, and one would be skipped. An animator enabled again gets a new entry at the
            // end.
            entry = nullptr;
        }
    }
}

void Animator::Rebind() {
    // Binding again also puts the parameters back to their initial values and restarts the default
    // state. It is needed after nodes or components of the tree are replaced, since Bind keeps
    // what it found.
    m_bound = nullptr;  // the next use binds as if the controller were new
}

bool Animator::Ready() {
    if (!controller) {
        return false;
    }
    // Runs once per controller. State indices, bindings and parameters belong to one controller,
    // so all of them are reset together when another is assigned.
    if (controller != m_bound) {
        m_bound = controller;
        m_bindings.clear();
        m_parameters.clear();
        for (const AnimatorParameter& parameter : controller->parameters) {
            m_parameters[parameter.name] = parameter.initial;
        }
        m_current = {};
        m_next = {};
        m_fading = false;
        if (!controller->states.empty()) {
            Enter(m_current, controller->defaultState, 0);
        }
    }
    // A controller without states counts as not ready, so callers may index the states only after
    // a true result.
    return !controller->states.empty();
}

int Animator::StateOrWarn(const std::string& name) const {
    int state = controller->FindState(name);
    if (state < 0) {
        std::fprintf(stderr, "[animator] %s has no state \"%s\"\n", DebugName().c_str(), name.c_str());
    }
    return state;
}

// The start is a share of the state's length: 0.5 in a state of 2 s begins at 1 s. The fresh mark
// makes the next Step hold that time and fire the events lying exactly on it. `state` must be a
// valid index.
void Animator::Enter(Playing& playing, int state, float normalizedTime) {
    playing.state = state;
    playing.time = normalizedTime * controller->states[state].Length();
    playing.fresh = true;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    if (!Ready()) {
        return;
    }
    int index = StateOrWarn(state);
    if (index < 0) {
        return;
    }
    Enter(m_current, index, normalizedTime);
    // A direct Play also ends a running fade; otherwise the old target would go on blending over
    // the new state.
    m_next = {};
    m_fading = false;
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, float normalizedOffset) {
    if (!Ready()) {
        return;
    }
    int index = StateOrWarn(state);
    if (index >= 0) {
        // The duration is a share of the target state's length, not of the one being left: 0.25
        // into a state of 2 s fades for 0.5 s.
        StartFade(index, normalizedDuration * controller->states[index].Length(), normalizedOffset);
    }
}

void Animator::CrossFadeInSeconds(const std::string& state, float seconds, float normalizedOffset) {
    if (!Ready()) {
        return;
    }
    int index = StateOrWarn(state);
    if (index >= 0) {
        StartFade(index, seconds, normalizedOffset);
    }
}

void Animator::StartFade(int state, float seconds, float normalizedOffset) {
    // With no time to fade or nothing to fade from, the state is switched at once. This also keeps
    // m_fadeDuration above zero while m_fading is set, which the division in Advance relies on.
    if (seconds <= 0 || m_current.state < 0) {
        Enter(m_current, state, normalizedOffset);
        m_next = {};
        m_fading = false;
        return;
    }
    if (m_fading) {
        m_current = m_next;  // a fade cut short leaves the state it was heading for
    }
    Enter(m_next, state, normalizedOffset);
    m_fading = true;
    m_fadeDuration = seconds;
    m_fadeElapsed = 0;
}

void Animator::SetTrigger(const std::string& name) {
    SetFloat(name, 1);
}
void Animator::ResetTrigger(const std::string& name) {
    SetFloat(name, 0);
}
void Animator::SetBool(const std::string& name, bool value) {
    SetFloat(name, value ? 1.0f : 0.0f);
}
void Animator::SetInteger(const std::string& name, int value) {
    SetFloat(name, static_cast<float>(value));
}
void Animator::SetFloat(const std::string& name, float value) {
    // Binding comes before the write; otherwise the first binding would reset the value just set.
    // Without a usable controller the value is dropped.
    if (Ready()) {
        m_parameters[name] = value;
    }
}
float Animator::GetFloat(const std::string& name) const {
    auto found = m_parameters.find(name);
    // An unknown name reads as 0, hence as false for GetBool and as an unset trigger in
    // conditions.
    return found == m_parameters.end() ? 0 : found->second;
}
bool Animator::GetBool(const std::string& name) const {
    return GetFloat(name) != 0;
}
int Animator::GetInteger(const std::string& name) const {
    return static_cast<int>(std::lround(GetFloat(name)));
}

AnimatorStateInfo Animator::Info(const Playing& playing) const {
    AnimatorStateInfo info;
    if (!controller || playing.state < 0 || playing.state >= static_cast<int>(controller->states.size())) {
        return info;
    }
    const AnimatorState& state = controller->states[playing.state];
    info.name = state.name;
    info.length = state.Length();
    // The time is not wrapped, so the whole part counts finished passes: 5 s in a state of 2 s
    // gives 2.5. A state without length reports 1, as if it had finished.
    info.normalizedTime = info.length > 0 ? playing.time / info.length : 1;
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

AnimatorStateInfo Animator::CurrentState() const {
    // After `controller` is replaced, the stored index still belongs to the old one until Ready
    // runs. Empty info is returned for that while.
    return controller == m_bound ? Info(m_current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::NextState() const {
    return m_fading && controller == m_bound ? Info(m_next) : AnimatorStateInfo{};
}

bool Animator::HasState(const std::string& name) const {
    return controller && controller->FindState(name) >= 0;
}

std::vector<std::string> Animator::ClipNames() const {
    std::vector<std::string> names;
    if (controller) {
        for (const auto& clip : controller->Clips()) {
            names.push_back(clip->name);
        }
    }
    return names;
}

float Animator::ClipLength(const std::string& clipName) const {
    if (controller) {
        for (const auto& clip : controller->Clips()) {
            // The first clip of that name counts, and an unknown name gives 0. Reading the
            // controller directly needs no binding.
            if (clip->name == clipName) {
                return clip->length;
            }
        }
    }
    return 0;
}

void Animator::Advance(float delta) {
    if (!Ready()) {
        return;
    }
    const float step = delta * speed;
    std::vector<Fired> fired;
    // Takes over the member's buffer and keeps the events in a local list, which stays valid even
    // if a message handler destroys this animator.
    fired.swap(m_fired);
    fired.clear();
    Step(m_current, step, fired);
    if (m_fading) {
        Step(m_next, step, fired);
        // The absolute value lets a fade finish at negative speed too; at speed 0 it stands still.
        m_fadeElapsed += std::abs(step);
    }
    // The outgoing state is written in full first, and the incoming one is then blended over it by
    // the elapsed share: 0.1 s into a fade of 0.4 s gives a weight of 0.25. The other order would
    // wipe out the blend.
    Pose(m_current, 1);
    if (m_fading) {
        float weight = std::min(1.0f, m_fadeElapsed / m_fadeDuration);
        Pose(m_next, weight);
        if (weight >= 1) {
            m_current = m_next;
            m_next = {};
            m_fading = false;
        }
    }
    // Comes after the pose, so a fade started here first shows in the next pass. It can follow in
    // the same pass in which another fade has ended.
    FollowTransitions();
    Ref<Animator> alive(this);
    for (const Fired& event : fired) {
        GetNode().SendMessage(event.name, event.argument);
        // A handler may destroy the animator. From then on no member may be touched, not even to
        // hand the buffer back.
        if (!alive) {
            return;
        }
    }
    fired.swap(m_fired);  // keeps the buffer for the next pass
}

float Animator::ClipTime(const Playing& playing) const {
    const AnimatorState& state = controller->states[playing.state];
    float length = state.Length();
    if (length <= 0) {
        return 0;
    }
    // Looping states wrap into the clip, while others hold their first or last moment.
    return state.loop ? Math::Repeat(playing.time, length) : std::clamp(playing.time, 0.0f, length);
}

void Animator::CollectEvents(const std::vector<ClipEvent>& events, float from, float to, bool inclusive,
                             std::vector<Fired>& fired) const {
    for (const ClipEvent& event : events) {
        // The start is normally left out because the previous window ended there and has already
        // fired its events. The end belongs to the window.
        if ((inclusive ? event.time >= from : event.time > from) && event.time <= to) {
            fired.push_back({event.name, event.argument});
        }
    }
}

void Animator::Step(Playing& playing, float delta, std::vector<Fired>& fired) {
    if (playing.state < 0 || !controller->states[playing.state].clip) {
        return;
    }
    const AnimatorState& state = controller->states[playing.state];
    const std::vector<ClipEvent>& clipEvents = state.clip->events;
    auto collect = [&](float from, float to, bool inclusive) {
        CollectEvents(clipEvents, from, to, inclusive, fired);
        CollectEvents(state.events, from, to, inclusive, fired);
    };
    const float length = state.Length();
    // The first step after Enter does not move the time, so the starting pose is shown. The window
    // is the single point `at`, which has to include its start or it would be empty.
    if (playing.fresh) {
        playing.fresh = false;
        float at = ClipTime(playing);
        collect(at, at, true);
        return;
    }
    const float from = playing.time;
    playing.time += delta * state.speed;
    const float to = playing.time;
    if (to <= from || length <= 0) {
        return;  // held or played backwards: no events
    }
    // Time keeps growing past the end, but events stop once `from` has reached the length. The
    // step that crosses the end is cut to it, so an event on the last moment fires once.
    if (!state.loop) {
        if (from < length) {
            collect(from, std::min(to, length), false);
        }
        return;
    }
    // One window per pass through the clip; a pass after the first includes its start.
    constexpr int kMostPasses = 64;
    const float first = std::floor(from / length);
    // The bound limits the work when a step is huge compared with the length. The playing time
    // itself is not cut.
    const float last = std::min(std::floor(to / length), first + kMostPasses);
    for (float pass = first; pass <= last; ++pass) {
        // Example: a length of 2 and a step from 1.5 to 2.5 give the window 1.5 to 2 in pass 0,
        // then 0 to 0.5 in pass 1. The second includes 0, so an event at the very start fires on
        // each new pass.
        float low = pass == first ? from - pass * length : 0;
        float high = pass == last ? to - pass * length : length;
        collect(low, high, pass != first);
    }
}

const std::vector<Animator::Binding>& Animator::Bind(const AnimationClip& clip) {
    auto found = m_bindings.find(&clip);
    if (found != m_bindings.end()) {
        return found->second;
    }
    std::vector<Binding> bindings;
    for (const ClipTrack& track : clip.tracks) {
        Binding binding;
        // A binding is stored even when the node is not found, because Pose matches bindings to
        // tracks by index.
        Node* node = FindBelow(GetNode(), track.path);
        binding.node = node;
        if (node && track.property == ClipProperty::Float) {
            const TypeInfo* type = Types::Find(track.component);
            const FieldInfo* field = type ? type->FindField(track.field) : nullptr;
            // Only a writable float field is bound. Otherwise the component stays null and Pose
            // skips the track.
            if (type && field && field->set && field->type.kind == FieldKind::Float) {
                binding.component = node->GetComponent(*type);
                binding.field = field;
            }
        }
        bindings.push_back(binding);
    }
    return m_bindings.emplace(&clip, std::move(bindings)).first->second;
}

void Animator::Pose(const Playing& playing, float weight) {
    if (playing.state < 0 || !controller->states[playing.state].clip) {
        return;
    }
    const AnimationClip& clip = *controller->states[playing.state].clip;
    const std::vector<Binding>& bindings = Bind(clip);
    const float time = ClipTime(playing);
    const bool whole = weight >= 1;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& track = clip.tracks[i];
        Node* node = bindings[i].node.Get();
        if (!node) {
            continue;
        }
        Vector4 value = track.Sample(time);
        switch (track.property) {
            case ClipProperty::Position:
                // Below full weight the node's present value is the base of the blend, which is
                // why Advance poses the outgoing state just before.
                node->SetLocalPosition(whole ? Vector3(value)
                                             : glm::mix(node->LocalPosition(), Vector3(value), weight));
                break;
            case ClipProperty::Scale:
                node->SetLocalScale(whole ? Vector3(value)
                                          : glm::mix(node->LocalScale(), Vector3(value), weight));
                break;
            case ClipProperty::Rotation: {
                Quaternion rotation(value.w, value.x, value.y, value.z);
                node->SetLocalRotation(whole ? rotation
                                             : glm::slerp(node->LocalRotation(), rotation, weight));
                break;
            }
            case ClipProperty::Float: {
                Component* component = bindings[i].component.Get();
                if (!component) {
                    break;
                }
                // The field accessors take a pointer to the described type itself, which
                // fromObject makes from the Component pointer.
                void* self = Types::Of(*component)->fromObject(component);
                float present = whole ? 0 : static_cast<float>(bindings[i].field->get(self).AsDouble());
                // With a present value of 2, a track value of 6 and a weight of 0.25, the field
                // becomes 3. At full weight the present value is not read at all.
                bindings[i].field->set(self, whole ? value.x : present + (value.x - present) * weight);
                break;
            }
        }
    }
}

bool Animator::Holds(const TransitionCondition& condition) const {
    float value = GetFloat(condition.parameter);
    switch (condition.test) {
        case TransitionCondition::Test::IsSet:
            return value != 0;
        case TransitionCondition::Test::IsNotSet:
            return value == 0;
        case TransitionCondition::Test::Greater:
            return value > condition.threshold;
        case TransitionCondition::Test::Less:
            return value < condition.threshold;
        case TransitionCondition::Test::Equals:
            return value == condition.threshold;
    }
    return false;
}

void Animator::FollowTransitions() {
    // Transitions wait until a running fade has ended; a trigger set meanwhile stays set.
    if (m_fading || m_current.state < 0) {
        return;
    }
    for (const AnimatorTransition& transition : controller->transitions) {
        int to = controller->FindState(transition.to);
        bool anyState = transition.from.empty();
        // An any-state transition is skipped when its target is already playing, so it does not
        // restart that state over and over. Other transitions count only from their own state.
        if (anyState ? to == m_current.state : controller->FindState(transition.from) != m_current.state) {
            continue;
        }
        if (transition.conditions.empty() && transition.exitTime < 0) {
            continue;  // nothing would ever hold it back
        }
        // A negative exit time means none. The normalized time is not wrapped, so 0.9 is reached
        // in the first pass of a loop and stays reached, while 2.5 waits for the middle of the
        // third pass.
        if (transition.exitTime >= 0 && Info(m_current).normalizedTime < transition.exitTime) {
            continue;
        }
        if (!std::all_of(transition.conditions.begin(), transition.conditions.end(),
                         [this](const TransitionCondition& c) { return Holds(c); })) {
            continue;
        }
        // Triggers are used up only by the transition that is taken; those tested by a refused one
        // stay set. Bools and numbers keep their values.
        for (const TransitionCondition& condition : transition.conditions) {
            const AnimatorParameter* parameter = controller->FindParameter(condition.parameter);
            if (parameter && parameter->kind == AnimatorParameter::Kind::Trigger) {
                m_parameters[condition.parameter] = 0;
            }
        }
        // The first transition in list order that holds is followed, and no other in this pass, so
        // the order of the list is the priority.
        StartFade(to, transition.duration, transition.offset);
        return;
    }
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    using Self = Animator;
    // Play and CrossFade are overloaded, so the casts choose which signature each entry registers.
    // The currentState property gives only the state's name.
    type.Base<Component>()
        .Field("controller", &Self::controller)
        .Field("speed", &Self::speed)
        .Method("Play", static_cast<void (Self::*)(const std::string&)>(&Self::Play))
        .Method("Play", static_cast<void (Self::*)(const std::string&, float)>(&Self::Play))
        .Method("CrossFade", static_cast<void (Self::*)(const std::string&, float)>(&Self::CrossFade))
        .Method("CrossFade", static_cast<void (Self::*)(const std::string&, float, float)>(&Self::CrossFade))
        .Method("CrossFadeInSeconds", &Self::CrossFadeInSeconds)
        .Method("SetTrigger", &Self::SetTrigger)
        .Method("ResetTrigger", &Self::ResetTrigger)
        .Method("SetBool", &Self::SetBool)
        .Method("SetFloat", &Self::SetFloat)
        .Method("SetInteger", &Self::SetInteger)
        .Method("GetBool", &Self::GetBool)
        .Method("GetFloat", &Self::GetFloat)
        .Method("GetInteger", &Self::GetInteger)
        .Method("HasState", &Self::HasState)
        .Method("ClipLength", &Self::ClipLength)
        .Property("currentState", [](const Self& self) { return self.CurrentState().name; })
        .Property("normalizedTime", [](const Self& self) { return self.CurrentState().normalizedTime; })
        .Property("isInTransition", &Self::IsInTransition);
}

void RegisterAnimationTypes() {
    static bool done = false;
    // Later calls do nothing, so the frame hook is added once and does not advance the animators
    // twice per frame.
    if (done) {
        return;
    }
    done = true;
    Types::Register<Curve>("Curve");
    Types::Register<Animator>("Animator");
    Resources::RegisterLoader<AnimationClip>([](std::string_view path) { return AnimationClip::Load(path); });
    Resources::RegisterLoader<AnimatorController>([](std::string_view path) {
        Bytes bytes = Resources::Require(path);
        return AnimatorController::Parse(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
    Frame::AddHook(Phase::Animation, RunAnimators);
}

}  // namespace Engine
