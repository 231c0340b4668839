#pragma once

#include <functional>
#include <type_traits>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Node;

/// How new tweens are made. Stale handles never reach a newer tween and
/// targets are always checked before they are touched, so there is nothing
/// to switch for handle reuse or for guarding against destroyed targets.
struct TweenSettings {
    UpdateMode defaultUpdate = UpdateMode::Normal;
    Ease defaultEase = Ease::OutQuad;
    bool keepCompleted = false;  ///< whether new tweens stay once complete
    /// Misuse (a tween placed in two sequences, an endless tween in a
    /// sequence) is written to stderr; with `logWarnings` so are tweens
    /// dropped because their target was destroyed.
    bool logWarnings = false;
};

/// The tween engine: makes tweens of node placements and of any value, delayed
/// calls and sequences, and runs them in the frame (see UpdateMode). Made
/// tweens start playing at once. Main thread only.
namespace Tweens {

Tween Move(Node& node, Vector3 to, float duration);
Tween MoveX(Node& node, float to, float duration);
Tween MoveY(Node& node, float to, float duration);
Tween MoveZ(Node& node, float to, float duration);
Tween LocalMove(Node& node, Vector3 to, float duration);
Tween LocalMoveX(Node& node, float to, float duration);
Tween LocalMoveY(Node& node, float to, float duration);
Tween LocalMoveZ(Node& node, float to, float duration);
/// To world Euler angles (degrees).
Tween Rotate(Node& node, Vector3 to, float duration, RotateMode mode = RotateMode::Shortest);
/// To local Euler angles (degrees); with AddLocal, by them.
Tween LocalRotate(Node& node, Vector3 to, float duration, RotateMode mode = RotateMode::Shortest);
/// Of the local scale.
Tween Scale(Node& node, Vector3 to, float duration);
Tween Scale(Node& node, float to, float duration);

/// Of any value reached through a getter and a setter, which are called only
/// while `target` (when given) lives. A widget's own tweens are one line on
/// top of these, e.g. the alpha of an image:
/// `To<float>(&image, [&image] { return image.Alpha(); }, [&image](float a) { image.SetAlpha(a); }, 1, d)`.
template <class T>
Tween To(Object* target, std::type_identity_t<std::function<T()>> get,
         std::type_identity_t<std::function<void(T)>> set, T to, float duration);

/// A value from `from` to `to` that exists only for `onValue`; the tween
/// is dropped with the callback's target.
template <class T>
Tween Virtual(T from, T to, float duration, std::type_identity_t<Delegate<void(T)>> onValue);

/// Calls `callback` after `delay` seconds; with `unscaled`, of real time. A
/// call bound to a component is dropped with it.
Tween After(float delay, Action callback, bool unscaled = false);

/// An empty sequence, playing (it completes at once unless filled now).
Sequence NewSequence();

/// Kills every tween whose target or owner is `target`; returns how many.
int Kill(const Object& target, bool complete = false);
int KillAll(bool complete = false);
/// Tweens alive (playing, paused, or complete and kept); a sequence counts as one.
int ActiveCount();

void Configure(const TweenSettings& settings);
const TweenSettings& Settings();

/// Advances the tweens of one update mode; the frame hooks call it.
void Step(UpdateMode mode, float delta);

/// Hooks the tween engine into the frame loop. Called once at start.
void Register();

}  // namespace Tweens
}  // namespace Engine
