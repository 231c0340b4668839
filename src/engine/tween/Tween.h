#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Delegate.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Curve;
template <class T>
class TypeBuilder;

/// Which clock drives a tween, and in which part of the frame it advances.
enum class UpdateMode : std::uint8_t {
    Normal,    ///< game time, after the components' Update
    Late,      ///< game time, after the components' LateUpdate
    Fixed,     ///< the fixed steps of game time
    Unscaled,  ///< real time, after Update; runs on at time scale 0
};

/// How a looping tween begins each new loop.
enum class LoopMode : std::uint8_t {
    Restart,      ///< from the start again
    PingPong,     ///< backwards, then forwards again
    Incremental,  ///< on from the last end by the same change
};

/// How a rotation tween turns.
enum class RotateMode : std::uint8_t {
    Shortest,  ///< the shortest way to the target rotation
    Euler,     ///< each Euler angle on its own, so a turn may exceed 360 degrees
    AddLocal,  ///< by the given Euler angles about the node's own axes, relative to where it starts
};

/// A handle to a tween or sequence made by the functions of Tweens.
///
/// Cheap to copy; a handle to a tween that has been killed (or has completed
/// and killed itself) is inactive, and every operation on it does nothing, so
/// components may keep lists of handles and kill them all when they go.
/// Settings take effect when made before the tween starts, right after making
/// it. Start values are read when the delay ends. A tween is dropped
/// silently, with no callback, once its target node or its owner is
/// destroyed; it goes on while its node is merely inactive. Main thread only.
class Tween {
public:
    Tween() = default;

    /// By one of the standard eases; the default is Tweens::Settings().defaultEase.
    Tween& SetEasing(Ease ease);
    /// By a curve over the times 0 to 1: progress t gives curve(t).
    Tween& SetEasing(const Curve& curve);
    /// Seconds before it starts; its start values are read then.
    Tween& SetDelay(float seconds);
    /// `count` loops in all (-1 for endless).
    Tween& Repeat(int count, LoopMode mode = LoopMode::Restart);
    Tween& RunOn(UpdateMode mode);
    /// The end value is an offset from the start value.
    Tween& ByOffset(bool byOffset = true);
    /// The duration given was a speed (units or degrees per second); the
    /// duration follows from the distance when the tween starts.
    Tween& AtSpeed(bool atSpeed = true);
    /// Keeps it, complete, once it completes, until restarted or killed; by
    /// default a tween kills itself when it completes.
    Tween& KeepWhenComplete(bool keep = true);
    /// Ties its life to `owner`'s as well as to its target's.
    Tween& SetOwner(Object* owner);
    /// After every step that changed its value.
    Tween& OnUpdate(Action callback);
    /// At the end of every loop.
    Tween& OnLoopEnd(Action callback);
    /// When all its loops are done, or it is killed with completion.
    Tween& OnComplete(Action callback);

    void Pause();
    void Play();
    /// From the start (before the delay unless told otherwise), playing.
    void Restart(bool includeDelay = true);
    /// Back to the start values, paused.
    void Rewind();
    /// To its end at once, with its callbacks; an endless tween ends its current loop.
    void Complete();
    /// Stops it for good; with `complete`, first as Complete does.
    void Kill(bool complete = false);

    bool IsActive() const;
    /// Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Seconds of one loop.
    float Duration() const;
    /// Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    int CompletedLoops() const;

    friend bool operator==(const Tween&, const Tween&) = default;

    /// Scripts hold tweens as records and control them through this description.
    static void Describe(TypeBuilder<Tween>& type);

protected:
    friend class TweenSystem;
    Tween(std::uint32_t index, std::uint32_t generation) : m_index(index), m_generation(generation) {}

    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

/// Tweens and callbacks laid out on one timeline and played as one tween.
/// A tween placed in a sequence belongs to it: the sequence drives it, whatever
/// its own update mode, and killing the sequence kills it.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// After everything already in it.
    Sequence& Append(Tween tween);
    /// At the same time as the last tween appended, joined or inserted.
    Sequence& Join(Tween tween);
    /// At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, Tween tween);
    Sequence& AppendWait(float seconds);
    /// Moves everything in it later by `seconds`.
    Sequence& PrependWait(float seconds);
    Sequence& AppendCall(Action callback);
    Sequence& InsertCall(float seconds, Action callback);

private:
    friend class TweenSystem;
    using Tween::Tween;
};

}  // namespace Engine
