/*
 * Offers the calls that make tweens and feeds frame time to TweenSystem, which stores and moves
 * them. A factory makes a slot through Make and then sets what its kind needs, such as axes, a
 * rotate mode or a getter and setter, before the first step reads it. Values of different sizes
 * travel as Vector4 through Pack and Unpack. Register hooks Step into the frame phases; the
 * remaining calls pass through to the one shared system.
 */
#include "engine/tween/Tweens.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/tween/TweenSystem.h"

namespace Engine::Tweens {
namespace {

// These must match the bit order that Masked tests in TweenSystem.cpp: x, y, z from the lowest bit
// up.
constexpr std::uint8_t kX = 1;
constexpr std::uint8_t kY = 2;
constexpr std::uint8_t kZ = 4;

TweenSystem& System() {
    return TweenSystem::Get();
}

Tween NodeTween(TweenKind kind, Node& node, Vector3 to, float duration, std::uint8_t axes = kX | kY | kZ) {
    Tween tween = System().Make(kind, &node, Vector4(to, 0), duration);
    // Find cannot return null here, as the tween was made on the line before and no callback has
    // run since.
    System().Find(tween)->axes = axes;
    return tween;
}

Tween RotationTween(TweenKind kind, Node& node, Vector3 to, float duration, RotateMode mode) {
    Tween tween = NodeTween(kind, node, to, duration);
    System().Find(tween)->rotateMode = mode;
    return tween;
}

// Unused components are 0, so they add nothing to the length from which a speed tween works out
// its duration.
template <class T>
Vector4 Pack(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return {value, 0, 0, 0};
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return {value, 0, 0};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return {value, 0};
    } else {
        return value;
    }
}

template <class T>
T Unpack(const Vector4& value) {
    if constexpr (std::is_same_v<T, float>) {
        return value.x;
    } else {
        return T(value);
    }
}

}  // namespace

Tween Move(Node& node, Vector3 to, float duration) {
    return NodeTween(TweenKind::Position, node, to, duration);
}
Tween MoveX(Node& node, float to, float duration) {
    // The zeros for y and z are never written to the node; the axes mask leaves those components
    // as they are.
    return NodeTween(TweenKind::Position, node, {to, 0, 0}, duration, kX);
}
Tween MoveY(Node& node, float to, float duration) {
    return NodeTween(TweenKind::Position, node, {0, to, 0}, duration, kY);
}
Tween MoveZ(Node& node, float to, float duration) {
    return NodeTween(TweenKind::Position, node, {0, 0, to}, duration, kZ);
}
Tween LocalMove(Node& node, Vector3 to, float duration) {
    return NodeTween(TweenKind::LocalPosition, node, to, duration);
}
Tween LocalMoveX(Node& node, float to, float duration) {
    return NodeTween(TweenKind::LocalPosition, node, {to, 0, 0}, duration, kX);
}
Tween LocalMoveY(Node& node, float to, float duration) {
    return NodeTween(TweenKind::LocalPosition, node, {0, to, 0}, duration, kY);
}
Tween LocalMoveZ(Node& node, float to, float duration) {
    return NodeTween(TweenKind::LocalPosition, node, {0, 0, to}, duration, kZ);
}
Tween Rotate(Node& node, Vector3 to, float duration, RotateMode mode) {
    return RotationTween(TweenKind::Rotation, node, to, duration, mode);
}
Tween LocalRotate(Node& node, Vector3 to, float duration, RotateMode mode) {
    return RotationTween(TweenKind::LocalRotation, node, to, duration, mode);
}
Tween Scale(Node& node, Vector3 to, float duration) {
    return NodeTween(TweenKind::LocalScale, node, to, duration);
}
Tween Scale(Node& node, float to, float duration) {
    return Scale(node, Vector3(to), duration);
}

// The value type is deduced from the end value alone, because type_identity_t takes the functions
// out of deduction; lambdas can thus be passed directly. The getter is called once, when the delay
// is over. If target is given, the tween is dropped once that object is destroyed.
template <class T>
Tween To(Object* target, std::type_identity_t<std::function<T()>> get,
         std::type_identity_t<std::function<void(T)>> set, T to, float duration) {
    Tween tween = System().Make(TweenKind::Property, target, Pack(to), duration);
    TweenExtras& extras = TweenSystem::Extras(*System().Find(tween));
    extras.get = [get = std::move(get)] { return Pack(get()); };
    extras.set = [set = std::move(set)](const Vector4& value) { set(Unpack<T>(value)); };
    return tween;
}

// Runs between two given values with no getter, so the start set here is the one used. The object
// behind the delegate becomes the owner, and the tween is dropped when that object is destroyed.
template <class T>
Tween Virtual(T from, T to, float duration, std::type_identity_t<Delegate<void(T)>> onValue) {
    Tween tween = System().Make(TweenKind::Property, nullptr, Pack(to), duration);
    TweenSlot& slot = *System().Find(tween);
    slot.from = Pack(from);
    // Has to come before the delegate is moved into the setter below.
    if (Object* owner = onValue.Target()) {
        slot.owner = owner->GetHandle();
    }
    TweenSystem::Extras(slot).set = [onValue = std::move(onValue)](const Vector4& value) {
        onValue(Unpack<T>(value));
    };
    return tween;
}

// The templates are defined in this source file, so other files can link only against the types
// listed here. A new value type needs a line for each template.
template Tween To<float>(Object*, std::function<float()>, std::function<void(float)>, float, float);
template Tween To<Vector2>(Object*, std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween To<Vector3>(Object*, std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween To<Vector4>(Object*, std::function<Vector4()>, std::function<void(Vector4)>, Vector4, float);
template Tween Virtual<float>(float, float, float, Delegate<void(float)>);
template Tween Virtual<Vector2>(Vector2, Vector2, float, Delegate<void(Vector2)>);
template Tween Virtual<Vector3>(Vector3, Vector3, float, Delegate<void(Vector3)>);
template Tween Virtual<Vector4>(Vector4, Vector4, float, Delegate<void(Vector4)>);

// A tween with no value and a duration of 0: its total time is exactly the delay, so the first
// step to reach the delay finishes it and fires onComplete. After 0.5 with steps of 0.2, that is
// the third step. If the callback belongs to an object that is destroyed earlier, the callback
// does not run.
Tween After(float delay, Action callback, bool unscaled) {
    Tween tween = System().Make(TweenKind::Callback, nullptr, Vector4(0.0f), 0);
    if (Object* owner = callback.Target()) {
        System().Find(tween)->owner = owner->GetHandle();
    }
    tween.SetDelay(delay).OnComplete(std::move(callback));
    if (unscaled) {
        tween.RunOn(UpdateMode::Unscaled);
    }
    return tween;
}

Sequence NewSequence() {
    return System().MakeSequence();
}

// Matches tweens that drive the object as well as those it owns. Tweens inside a sequence are not
// matched by their own target. Returns how many were ended.
int Kill(const Object& target, bool complete) {
    return System().KillMatching(&target, complete);
}

int KillAll(bool complete) {
    return System().KillMatching(nullptr, complete);
}

int ActiveCount() {
    return System().AliveCount();
}

void Configure(const TweenSettings& settings) {
    // The default ease, update mode and keep setting are copied into a tween when it is made, so a
    // change affects later tweens only. The warning switch is read at the time of a drop.
    System().settings = settings;
}

const TweenSettings& Settings() {
    return System().settings;
}

void Step(UpdateMode mode, float delta) {
    System().Step(mode, delta);
}

void Register() {
    // A second set of hooks would step every tween twice per frame, so repeated calls do nothing.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    Types::Register<Tween>("Tween");
    Frame::AddHook(Phase::FixedStep, [] { Step(UpdateMode::Fixed, Time::FixedDeltaTime()); });
    // Scaled and unscaled tweens share this phase and differ only in the delta they get; the
    // scaled ones move first.
    Frame::AddHook(Phase::Update, [] {
        Step(UpdateMode::Normal, Time::DeltaTime());
        Step(UpdateMode::Unscaled, Time::UnscaledDeltaTime());
    });
    Frame::AddHook(Phase::LateUpdate, [] { Step(UpdateMode::Late, Time::DeltaTime()); });
}

}  // namespace Engine::Tweens
