#pragma once

#include <functional>

namespace Engine {

/// Where a subsystem's work runs within a frame. The frame runs, in order:
/// Input; pending Starts; zero or more fixed steps of 0.02 s of game time
/// (FixedUpdate, then FixedStep hooks: physics, triggers, fixed tweens);
/// Update, then Update hooks; routines and delayed invocations; Animation;
/// LateUpdate, then LateUpdate hooks; Render; end-of-frame routines, then
/// EndOfFrame hooks; deferred destruction.
enum class Phase { Input, FixedStep, Update, Animation, LateUpdate, Render, EndOfFrame };

namespace Frame {

using HookId = int;

/// Adds work to a phase; hooks of one phase run by rising `order`, then in the
/// order they were added.
HookId AddHook(Phase phase, std::function<void()> hook, int order = 0);
void RemoveHook(HookId id);

/// Runs one frame.
void Step();
/// Runs `count` frames.
void Run(int count);

/// Sends pause, focus and quit to every live component.
void SendApplicationPause(bool paused);
void SendApplicationFocus(bool focused);
void SendApplicationQuit();

}  // namespace Frame
}  // namespace Engine
