#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/math/Math.h"
#include "engine/tween/Tweens.h"

namespace Engine {

class Curve;

/// What a tween drives. The node kinds are stepped without any call through
/// a function object; only getter/setter tweens pay for one.
enum class TweenKind : std::uint8_t {
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    LocalScale,
    Property,
    Callback,
    Sequence
};

struct SequenceItem {
    double at = 0;
    std::uint32_t index = 0;  ///< the tween placed there; 0 for a callback
    std::uint32_t generation = 0;
    Action callback;
};

/// The parts of a tween that most tweens lack, kept apart so that the slots
/// the frame walks stay small.
struct TweenExtras {
    Action onUpdate;
    Action onLoopEnd;
    Action onComplete;
    std::shared_ptr<const Curve> curve;
    std::function<Vector4()> get;
    std::function<void(const Vector4&)> set;
    std::vector<SequenceItem> items;  ///< by time
    double lastAt = 0;                ///< where the last tween went, for Join
};

struct TweenSlot {
    std::uint32_t generation = 1;
    /// Bumped by every jump (restart, rewind), so that a step interrupted by
    /// one from inside a callback stops there.
    std::uint32_t epoch = 0;
    TweenKind kind = TweenKind::Callback;
    UpdateMode update = UpdateMode::Normal;
    LoopMode loopMode = LoopMode::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    Ease ease = Ease::OutQuad;
    std::uint8_t axes = 7;    ///< the components a move drives
    std::uint8_t listed = 0;  ///< the update lists holding an entry for it, by bit
    bool alive = false;
    bool paused = false;
    bool started = false;  ///< start values read
    bool complete = false;
    bool byOffset = false;
    bool atSpeed = false;
    bool keepWhenComplete = false;
    bool nested = false;      ///< driven by a sequence
    bool completing = false;  ///< Complete is running; a kill from its callbacks waits for it
    bool killWhenComplete = false;
    int loops = 1;  ///< -1 for endless
    int completedLoops = 0;
    float delay = 0;
    float duration = 0;
    double position = 0;  ///< seconds since it was made or restarted, delay included
    Handle target;
    Handle owner;
    Vector4 from{0.0f};
    Vector4 change{0.0f};
    std::unique_ptr<TweenExtras> extras;
    // Above: what a step reads. Below: what starting a tween or a sequence reads.
    Vector4 to{0.0f};          ///< as given; the end is from + change once started
    double sequenceTime = -1;  ///< sequences: the time its children were moved to; -1 before the start
    int sequenceLoop = 0;
};

/// The store and the stepping of every tween. Slots live in fixed chunks, so a
/// slot stays put while callbacks make new tweens; a killed slot is released
/// only when no step or callback is running.
class TweenSystem {
public:
    static TweenSystem& Get();

    Tween Make(TweenKind kind, Object* target, Vector4 to, float duration);
    Sequence MakeSequence();
    /// The live slot of a handle, or null.
    TweenSlot* Find(const Tween& tween);
    static TweenExtras& Extras(TweenSlot& slot);
    std::uint32_t IndexOf(const Tween& tween) const { return tween.m_index; }

    void Step(UpdateMode mode, float delta);
    void Kill(std::uint32_t index, bool complete);
    void Complete(std::uint32_t index);
    void Restart(std::uint32_t index, bool includeDelay);
    void Rewind(std::uint32_t index);
    void RunOn(std::uint32_t index, UpdateMode mode);
    void Place(std::uint32_t sequence, Tween tween, double at);
    void PlaceCallback(std::uint32_t sequence, Action callback, double at);
    void Stretch(std::uint32_t sequence, double seconds, bool atStart);
    int KillMatching(const Object* target, bool complete);
    int AliveCount() const;
    static void Misuse(const std::string& what);

    TweenSettings settings;

private:
    static constexpr std::uint32_t kChunkSize = 1024;
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
    };
    /// Keeps released slots until the outermost step or call is done.
    class Busy {
    public:
        explicit Busy(TweenSystem& system) : m_system(system) { ++system.m_depth; }
        ~Busy();

    private:
        TweenSystem& m_system;
    };

    TweenSlot& At(std::uint32_t index) const { return m_chunks[index / kChunkSize][index % kChunkSize]; }
    std::uint32_t Allocate();
    void List(std::uint32_t index, UpdateMode mode);
    void Unlisted(UpdateMode mode) { m_stale[static_cast<int>(mode)] = true; }
    bool TargetsAlive(const TweenSlot& slot) const;
    void GoTo(std::uint32_t index, double position);
    void SafeGoTo(std::uint32_t index, double position);
    void ReadStart(TweenSlot& slot);
    void Apply(std::uint32_t index, int loop, float progress);
    float Eased(const TweenSlot& slot, float t) const;
    Quaternion RotationAt(const TweenSlot& slot, float amount) const;
    void DriveSequence(std::uint32_t index, int loop, double time);
    bool MoveChildren(std::uint32_t index, double from, double to);
    void ResetToStart(std::uint32_t index);
    void Fire(std::uint32_t index, Action TweenExtras::*which);
    void Drop(std::uint32_t index);
    void Fail(std::uint32_t index);
    void ReleasePending();
    std::string Describe(const TweenSlot& slot) const;

    std::vector<std::unique_ptr<TweenSlot[]>> m_chunks;
    std::uint32_t m_used = 1;  // slot 0 stays empty: it is the null handle's
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_pending;
    std::vector<Entry> m_active[4];
    bool m_stale[4] = {};  ///< a list holds entries of tweens that left it
    int m_depth = 0;
};

}  // namespace Engine
