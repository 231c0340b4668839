/*
 * Gives callers handles through which they set up, control and query tweens that TweenSystem
 * stores. Each operation first asks the system for the handle's slot: without one, settings and
 * controls do nothing, and queries answer false or zero. Simple settings are written into the
 * slot, less common ones into its extras, and whatever changes playback position or a sequence's
 * layout is passed to the system by index. Setters return the handle itself, so calls chain even
 * on an inactive tween.
 */
#include "engine/tween/Tween.h"

#include "engine/math/Curve.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {
namespace {

TweenSystem& System() {
    return TweenSystem::Get();
}

}  // namespace

Tween& Tween::SetEasing(Ease ease) {
    if (TweenSlot* slot = System().Find(*this)) {
        slot->ease = ease;
        // Drops a curve set earlier, so that the ease is what counts. Extras are tested directly
        // here because a tween without them has no curve to drop.
        if (slot->extras) {
            slot->extras->curve.reset();
        }
    }
    return *this;
}

Tween& Tween::SetEasing(const Curve& curve) {
    if (TweenSlot* slot = System().Find(*this)) {
        // The tween keeps its own copy, so the caller's curve may change or go away afterwards.
        TweenSystem::Extras(*slot).curve = std::make_shared<Curve>(curve);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenSlot* slot = System().Find(*this)) {
        slot->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::Repeat(int count, LoopMode mode) {
    if (TweenSlot* slot = System().Find(*this)) {
        // Any negative count becomes -1 for endless, and 0 becomes 1: -3 gives -1, 0 gives 1, 3
        // stays 3.
        slot->loops = count < 0 ? -1 : std::max(count, 1);
        slot->loopMode = mode;
    }
    return *this;
}

Tween& Tween::RunOn(UpdateMode mode) {
    if (System().Find(*this)) {
        System().RunOn(m_index, mode);
    }
    return *this;
}

Tween& Tween::ByOffset(bool byOffset) {
    if (TweenSlot* slot = System().Find(*this)) {
        slot->byOffset = byOffset;
    }
    return *this;
}

Tween& Tween::AtSpeed(bool atSpeed) {
    if (TweenSlot* slot = System().Find(*this)) {
        slot->atSpeed = atSpeed;
    }
    return *this;
}

Tween& Tween::KeepWhenComplete(bool keep) {
    if (TweenSlot* slot = System().Find(*this)) {
        slot->keepWhenComplete = keep;
    }
    return *this;
}

Tween& Tween::SetOwner(Object* owner) {
    if (TweenSlot* slot = System().Find(*this)) {
        // Holds a handle, not a pointer, so the slot does not keep the owner's address. Null
        // removes an earlier tie.
        slot->owner = owner ? owner->GetHandle() : Handle{};
    }
    return *this;
}

// There is one callback of each kind: setting another replaces it. On an inactive handle the
// callback is discarded without being run.
Tween& Tween::OnUpdate(Action callback) {
    if (TweenSlot* slot = System().Find(*this)) {
        TweenSystem::Extras(*slot).onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnLoopEnd(Action callback) {
    if (TweenSlot* slot = System().Find(*this)) {
        TweenSystem::Extras(*slot).onLoopEnd = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(Action callback) {
    if (TweenSlot* slot = System().Find(*this)) {
        TweenSystem::Extras(*slot).onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Pause() {
    if (TweenSlot* slot = System().Find(*this)) {
        slot->paused = true;
    }
}

// Clears only the pause flag, so the tween goes on from where it stopped. A complete tween stays
// complete; Restart is the way to play it again.
void Tween::Play() {
    if (TweenSlot* slot = System().Find(*this)) {
        slot->paused = false;
    }
}

void Tween::Restart(bool includeDelay) {
    // Restart receives the index without the generation, so the handle has to be checked here
    // first.
    if (System().Find(*this)) {
        System().Restart(m_index, includeDelay);
    }
}

void Tween::Rewind() {
    if (System().Find(*this)) {
        System().Rewind(m_index);
    }
}

void Tween::Complete() {
    if (TweenSlot* slot = System().Find(*this)) {
        // The sequence drives its tweens' time, so completing one alone is refused and reported,
        // leaving it as it was.
        if (slot->nested) {
            TweenSystem::Misuse("a tween inside a sequence completes with its sequence");
            return;
        }
        System().Complete(m_index);
    }
}

void Tween::Kill(bool complete) {
    if (TweenSlot* slot = System().Find(*this)) {
        // Unlike Complete, this does not report a nested tween: it is killed, but the request to
        // complete it first is ignored.
        System().Kill(m_index, complete && !slot->nested);
    }
}

bool Tween::IsActive() const {
    return System().Find(*this) != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenSlot* slot = System().Find(*this);
    // The delay is not looked at, so a tween still waiting for its start counts as playing.
    return slot && !slot->paused && !slot->complete;
}

bool Tween::IsComplete() const {
    const TweenSlot* slot = System().Find(*this);
    return slot && slot->complete;
}

float Tween::Duration() const {
    const TweenSlot* slot = System().Find(*this);
    return slot ? slot->duration : 0;
}

float Tween::Elapsed() const {
    const TweenSlot* slot = System().Find(*this);
    // The position includes the delay. With a delay of 0.5, position 2.0 gives 1.5, and position
    // 0.2 gives 0 instead of -0.3. The subtraction is done in double and narrowed last, which
    // keeps precision in long runs.
    return slot ? static_cast<float>(std::max(0.0, slot->position - slot->delay)) : 0;
}

int Tween::CompletedLoops() const {
    const TweenSlot* slot = System().Find(*this);
    return slot ? slot->completedLoops : 0;
}

// Scripts get the controls and queries only; the chained settings are not described here.
void Tween::Describe(TypeBuilder<Tween>& type) {
    type.Method("Pause", &Tween::Pause)
        .Method("Play", &Tween::Play)
        .Method("Restart", &Tween::Restart)
        .Method("Rewind", &Tween::Rewind)
        .Method("Complete", &Tween::Complete)
        .Method("Kill", &Tween::Kill)
        .Method("IsActive", &Tween::IsActive)
        .Method("IsPlaying", &Tween::IsPlaying)
        .Method("IsComplete", &Tween::IsComplete)
        .Method("Duration", &Tween::Duration)
        .Method("Elapsed", &Tween::Elapsed)
        .Method("CompletedLoops", &Tween::CompletedLoops);
}

Sequence& Sequence::Append(Tween tween) {
    if (TweenSlot* slot = System().Find(*this)) {
        // The sequence's present duration is its end, so in one 2 seconds long the tween starts at
        // 2.
        System().Place(m_index, tween, slot->duration);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenSlot* slot = System().Find(*this)) {
        // lastAt is a start time, not an end: after an Append, the joined tween begins together
        // with the appended one.
        System().Place(m_index, tween, TweenSystem::Extras(*slot).lastAt);
    }
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    if (System().Find(*this)) {
        // A negative time is taken as the sequence's start.
        System().Place(m_index, tween, std::max(0.0f, seconds));
    }
    return *this;
}

Sequence& Sequence::AppendWait(float seconds) {
    if (System().Find(*this)) {
        // The flag chooses the side: false adds the wait at the end, true at the front, moving the
        // contents later. Negative waits count as 0, so neither call can shorten a sequence.
        System().Stretch(m_index, std::max(0.0f, seconds), false);
    }
    return *this;
}

Sequence& Sequence::PrependWait(float seconds) {
    if (System().Find(*this)) {
        System().Stretch(m_index, std::max(0.0f, seconds), true);
    }
    return *this;
}

Sequence& Sequence::AppendCall(Action callback) {
    if (TweenSlot* slot = System().Find(*this)) {
        // Placed at the end as it stands now; tweens appended later do not push the call back.
        System().PlaceCallback(m_index, std::move(callback), slot->duration);
    }
    return *this;
}

Sequence& Sequence::InsertCall(float seconds, Action callback) {
    if (System().Find(*this)) {
        System().PlaceCallback(m_index, std::move(callback), std::max(0.0f, seconds));
    }
    return *this;
}

}  // namespace Engine
