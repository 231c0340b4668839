/*
 * Keeps tweens in chunked slots and moves them until they finish, are killed or lose their target.
 * Step walks the list of one update mode; GoTo turns a position in seconds into a loop and a
 * progress, Apply writes the value, and the callbacks follow. A sequence is a tween too: its Apply
 * runs DriveSequence and MoveChildren, which call GoTo on the nested tweens. Callbacks may make,
 * kill or restart tweens meanwhile, so slots are named by index and generation, and Busy delays
 * the reuse of killed slots until the outermost call ends.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/base/Fault.h"
#include "engine/math/Curve.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

constexpr double kEndless = std::numeric_limits<double>::infinity();
constexpr std::uint8_t kAllAxes = 7;

/// Delay and every loop; endless for endless loops.
double TotalTime(const TweenSlot& slot) {
    if (slot.loops < 0) {
        return kEndless;
    }
    // A delay of 1, a duration of 2 and 3 loops give 7 seconds; the delay is played once, not per
    // loop.
    return slot.delay + static_cast<double>(slot.duration) * slot.loops;
}

// Bit 0 of axes is x, bit 1 is y and bit 2 is z. With axes 5, x and z come from wanted while y
// keeps its current value.
Vector3 Masked(Vector3 current, Vector3 wanted, std::uint8_t axes) {
    for (int i = 0; i < 3; ++i) {
        if (axes & (1 << i)) {
            current[i] = wanted[i];
        }
    }
    return current;
}

Vector4 AsVector(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
// The quaternion constructor takes w first, while the vector form keeps it last, so the two
// helpers must stay a matching pair.
Quaternion AsQuaternion(Vector4 v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}

Node* NodeOf(const TweenSlot& slot) {
    return static_cast<Node*>(Object::Resolve(slot.target));
}

// Relies on the order of TweenKind: the node kinds come first and LocalScale is the last of them.
// A new node kind has to go before it.
bool IsNodeKind(TweenKind kind) {
    return kind <= TweenKind::LocalScale;
}

}  // namespace

TweenSystem& TweenSystem::Get() {
    static TweenSystem system;
    return system;
}

// Killed slots are freed only when the outermost Busy goes. Until then, references to a slot and
// its extras held further up the call stack stay usable.
TweenSystem::Busy::~Busy() {
    if (--m_system.m_depth == 0) {
        m_system.ReleasePending();
    }
}

void TweenSystem::Misuse(const std::string& what) {
    std::fprintf(stderr, "[tween] %s\n", what.c_str());
}

std::uint32_t TweenSystem::Allocate() {
    // Freed slots are reused before new ones are taken. Their generation was raised by Kill, so
    // old handles to the same index no longer match.
    if (!m_free.empty()) {
        std::uint32_t index = m_free.back();
        m_free.pop_back();
        return index;
    }
    // Index 1024 is the first to need a second chunk. Adding a chunk may move the vector of
    // pointers but not the slots, which is why a TweenSlot reference survives a Make.
    if (m_used >= m_chunks.size() * kChunkSize) {
        m_chunks.push_back(std::make_unique<TweenSlot[]>(kChunkSize));
    }
    return m_used++;
}

void TweenSystem::List(std::uint32_t index, UpdateMode mode) {
    TweenSlot& slot = At(index);
    auto bit = static_cast<std::uint8_t>(1 << static_cast<int>(mode));
    // The bit tells that the list already has an entry for this tween, perhaps an outdated one. A
    // tween that leaves a mode and comes back before the list is cleaned reuses that entry, so it
    // is not stepped twice in a frame.
    if (!(slot.listed & bit)) {
        slot.listed |= bit;
        m_active[static_cast<int>(mode)].push_back({index, slot.generation});
    }
}

Tween TweenSystem::Make(TweenKind kind, Object* target, Vector4 to, float duration) {
    std::uint32_t index = Allocate();
    TweenSlot& slot = At(index);
    // The generation has to outlive the reset below; starting again at 1 would make old handles to
    // this index valid again.
    std::uint32_t generation = slot.generation;
    slot = TweenSlot();
    slot.generation = generation;
    slot.alive = true;
    slot.kind = kind;
    slot.update = settings.defaultUpdate;
    slot.ease = settings.defaultEase;
    slot.keepWhenComplete = settings.keepCompleted;
    // An empty handle has generation 0, which TargetsAlive takes as having no target rather than a
    // destroyed one.
    slot.target = target ? target->GetHandle() : Handle{};
    slot.to = to;
    slot.duration = std::max(0.0f, duration);
    List(index, slot.update);
    return Tween(index, generation);
}

Sequence TweenSystem::MakeSequence() {
    Tween made = Make(TweenKind::Sequence, nullptr, Vector4(0.0f), 0);
    TweenSlot& slot = At(made.m_index);
    slot.ease = Ease::Linear;
    // Made here even while empty, because the sequence code reads extras->items without checking
    // for null.
    Extras(slot);
    return Sequence(made.m_index, made.m_generation);
}

// Returns null for the null handle, for an index not yet given out and for a tween that was
// killed, even if its slot now holds another one.
TweenSlot* TweenSystem::Find(const Tween& tween) {
    if (tween.m_index == 0 || tween.m_index >= m_used) {
        return nullptr;
    }
    TweenSlot& slot = At(tween.m_index);
    return slot.alive && slot.generation == tween.m_generation ? &slot : nullptr;
}

TweenExtras& TweenSystem::Extras(TweenSlot& slot) {
    if (!slot.extras) {
        slot.extras = std::make_unique<TweenExtras>();
    }
    return *slot.extras;
}

// A target or owner that was never set does not count as dead. One that was set must still
// resolve, and losing either ends the tween.
bool TweenSystem::TargetsAlive(const TweenSlot& slot) const {
    if (slot.target.generation != 0 && !Object::Resolve(slot.target)) {
        return false;
    }
    return slot.owner.generation == 0 || Object::Resolve(slot.owner);
}

void TweenSystem::Step(UpdateMode mode, float delta) {
    Busy busy(*this);
    std::vector<Entry>& list = m_active[static_cast<int>(mode)];
    // Nested tweens are left out because their sequence moves them; stepping them here as well
    // would advance them twice.
    auto valid = [this, mode](const Entry& entry) {
        const TweenSlot& slot = At(entry.index);
        return slot.generation == entry.generation && slot.alive && !slot.nested && slot.update == mode;
    };
    // Tweens made during this step wait for the next one.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, since a callback that makes a tween can grow the list and move its entries.
        Entry entry = list[i];
        if (!valid(entry)) {
            continue;
        }
        TweenSlot& slot = At(entry.index);
        // Paused and complete tweens keep their entry, so they run again once resumed or restarted
        // without being listed anew.
        if (slot.paused || slot.complete) {
            continue;
        }
        SafeGoTo(entry.index, slot.position + delta);
    }
    if (!m_stale[static_cast<int>(mode)]) {
        return;
    }
    m_stale[static_cast<int>(mode)] = false;
    auto bit = static_cast<std::uint8_t>(1 << static_cast<int>(mode));
    std::erase_if(list, [&](const Entry& entry) {
        if (valid(entry)) {
            return false;
        }
        TweenSlot& slot = At(entry.index);
        // The bit is cleared only if the slot still belongs to this entry's tween. With another
        // generation the slot may hold a newer tween, whose own bit must stay.
        if (slot.generation == entry.generation) {
            slot.listed &= static_cast<std::uint8_t>(~bit);
        }
        return true;
    });
}

// Ends a tween whose getter, setter, curve or node call throws, instead of letting it throw again
// in the next frame. MoveChildren calls GoTo directly, so an exception from a nested tween arrives
// here through its sequence and ends the whole sequence.
void TweenSystem::SafeGoTo(std::uint32_t index, double position) {
    try {
        GoTo(index, position);
    } catch (...) {
        Fault::Report(Describe(At(index)), Fault::Describe(std::current_exception()));
        Fail(index);
    }
}

// Moves a tween to an absolute position, forwards or backwards. The order is fixed: the value is
// written first, then onUpdate, onLoopEnd and onComplete run. As any of these can kill or restart
// the tween, still() is asked again after each.
void TweenSystem::GoTo(std::uint32_t index, double position) {
    TweenSlot& slot = At(index);
    if (!TargetsAlive(slot)) {
        Drop(index);
        return;
    }
    const std::uint32_t generation = slot.generation;
    const std::uint32_t epoch = slot.epoch;
    auto still = [&] { return slot.alive && slot.generation == generation && slot.epoch == epoch; };
    const double previous = slot.position;
    // Never past the end, so a kept tween does not gather time after it has finished.
    slot.position = std::min(position, TotalTime(slot));
    if (slot.position < slot.delay) {
        if (slot.started && slot.position < previous) {
            Apply(index, 0, 0);  // a sequence playing backwards has gone back past its start
        }
        return;
    }
    // Reading is put off until the delay is over, so the tween starts from where its target is
    // then, not from where it was when the tween was made.
    if (!slot.started) {
        ReadStart(slot);
    }
    double played = slot.position - slot.delay;
    // An endless tween gets 0 here, which matters only when its duration is 0: it then finishes
    // after one loop instead of dividing by zero.
    const int lastLoop = std::max(slot.loops, 1) - 1;
    bool finished = false;
    int loop = 0;
    float progress = 1;
    if (slot.duration <= 0) {
        finished = true;
        loop = lastLoop;
    } else {
        // With a duration of 2 and 3 loops, 5 seconds played give 2.5, so loop 2 at progress 0.5.
        // At 6 seconds the result is 3, which is past the last loop 2, so the tween ends on loop 2
        // at progress 1 rather than on loop 3 at progress 0.
        double loops = played / slot.duration;
        double whole = std::floor(loops);
        if (slot.loops >= 0 && whole > lastLoop) {
            finished = true;
            loop = lastLoop;
        } else {
            loop = static_cast<int>(whole);
            progress = static_cast<float>(loops - whole);
        }
    }
    if (!finished) {
        slot.complete = false;
        // Lowered when a sequence plays backwards, so that loop ends passed again later fire
        // again.
        slot.completedLoops = std::min(slot.completedLoops, loop);
    }
    Apply(index, loop, progress);
    if (!still()) {
        return;
    }
    if (slot.extras) {
        Fire(index, &TweenExtras::onUpdate);
    }
    const int done = finished ? lastLoop + 1 : loop;
    // A long step can pass several loop ends, and onLoopEnd fires once for each. Going from loop 0
    // to loop 3 in one step fires it three times.
    while (still() && slot.completedLoops < done) {
        ++slot.completedLoops;
        Fire(index, &TweenExtras::onLoopEnd);
    }
    if (!still() || !finished || slot.complete) {
        return;
    }
    // Set before the callback, so that onComplete already sees a finished tween and a call to
    // Complete from inside it does nothing.
    slot.complete = true;
    Fire(index, &TweenExtras::onComplete);
    // Nested tweens stay alive after finishing, since their sequence may loop or play backwards
    // and needs them again.
    if (still() && !slot.keepWhenComplete && !slot.nested) {
        Kill(index, false);
    }
}

// Runs once in the life of a tween: started is not cleared by a restart or rewind, so both return
// to the first start values. That also keeps the speed conversion at the end from being applied
// twice.
void TweenSystem::ReadStart(TweenSlot& slot) {
    slot.started = true;
    Vector3 to(slot.to);
    switch (slot.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::LocalScale: {
            Node* node = NodeOf(slot);
            Vector3 start = slot.kind == TweenKind::Position        ? node->Position()
                            : slot.kind == TweenKind::LocalPosition ? node->LocalPosition()
                                                                    : node->LocalScale();
            // Axes that are not driven get the start value as their end, so their change is 0 and
            // they add nothing to the distance of a speed tween.
            Vector3 end = slot.byOffset ? start + to : Masked(start, to, slot.axes);
            slot.from = Vector4(start, 0);
            slot.change = Vector4(end - start, 0);
            break;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            Node* node = NodeOf(slot);
            Quaternion start = slot.kind == TweenKind::Rotation ? node->Rotation() : node->LocalRotation();
            switch (slot.rotateMode) {
                case RotateMode::Shortest: {
                    Quaternion end = slot.byOffset ? start * Math::Euler(to) : Math::Euler(to);
                    Quaternion delta = glm::normalize(glm::inverse(start) * end);
                    // A quaternion and its negative are the same rotation, but a negative w means
                    // the way round of more than 180 degrees. Flipping the sign picks the shorter
                    // way.
                    if (delta.w < 0) {
                        delta = -delta;
                    }
                    float angle = glm::angle(delta);
                    // A rotation of almost no angle has no meaningful axis, so a fixed one stands
                    // in.
                    Vector3 axis = angle > Math::kEpsilon ? glm::axis(delta) : Math::kUp;
                    slot.from = AsVector(start);
                    // Here change holds the axis in xyz and the angle in radians in w, unlike the
                    // other modes, which keep Euler angles in xyz.
                    slot.change = Vector4(axis, angle);
                    break;
                }
                case RotateMode::Euler: {
                    Vector3 angles = Math::EulerAngles(start);
                    slot.from = Vector4(angles, 0);
                    slot.change = Vector4((slot.byOffset ? angles + to : to) - angles, 0);
                    break;
                }
                case RotateMode::AddLocal:
                    slot.from = AsVector(start);
                    slot.change = Vector4(to, 0);
                    break;
            }
            break;
        }
        case TweenKind::Property:
            // Without a getter, from keeps the value it was given when the tween was made.
            if (slot.extras && slot.extras->get) {
                slot.from = slot.extras->get();
            }
            slot.change = (slot.byOffset ? slot.from + slot.to : slot.to) - slot.from;
            break;
        case TweenKind::Callback:
        case TweenKind::Sequence:
            break;
    }
    // For a speed tween, duration has held units per second until now. A distance of 10 at speed 5
    // becomes 2 seconds, and a speed of 0 becomes a duration of 0, which finishes at once. Turns
    // are measured in degrees, so the shortest mode's radians are converted first.
    if (slot.atSpeed && slot.kind != TweenKind::Sequence) {
        bool turn = slot.kind == TweenKind::Rotation || slot.kind == TweenKind::LocalRotation;
        float distance = turn && slot.rotateMode == RotateMode::Shortest ? glm::degrees(slot.change.w)
                         : turn                                          ? glm::length(Vector3(slot.change))
                                                                         : glm::length(slot.change);
        slot.duration = slot.duration > 0 ? distance / slot.duration : 0;
    }
}

// A curve, when set, replaces the ease altogether.
float TweenSystem::Eased(const TweenSlot& slot, float t) const {
    if (slot.extras && slot.extras->curve) {
        return slot.extras->curve->Evaluate(t);
    }
    return Easing::Apply(slot.ease, t);
}

// The amount may go above 1 in incremental loops, and the turn then simply goes on: a change of 90
// degrees at amount 2.5 gives 225. The shortest and local modes multiply on the right, so they
// turn about the node's own axes as they were at the start.
Quaternion TweenSystem::RotationAt(const TweenSlot& slot, float amount) const {
    switch (slot.rotateMode) {
        case RotateMode::Shortest:
            return AsQuaternion(slot.from) * glm::angleAxis(slot.change.w * amount, Vector3(slot.change));
        case RotateMode::Euler:
            return Math::Euler(Vector3(slot.from) + Vector3(slot.change) * amount);
        case RotateMode::AddLocal:
            return AsQuaternion(slot.from) * Math::Euler(Vector3(slot.change) * amount);
    }
    return Math::kIdentity;
}

void TweenSystem::Apply(std::uint32_t index, int loop, float progress) {
    TweenSlot& slot = At(index);
    // Odd loops run backwards, so progress 0.25 becomes 0.75. A tween of two loops therefore ends
    // on its start value.
    if (slot.loopMode == LoopMode::PingPong && (loop & 1)) {
        progress = 1 - progress;
    }
    float eased = Eased(slot, progress);
    // Incremental loops add one whole change per finished loop: loop 2 at eased 0.5 gives 2.5
    // times the change.
    float amount = (slot.loopMode == LoopMode::Incremental ? static_cast<float>(loop) : 0.0f) + eased;
    if (IsNodeKind(slot.kind)) {
        Node* node = NodeOf(slot);
        Vector3 value = Vector3(slot.from) + Vector3(slot.change) * amount;
        switch (slot.kind) {
            case TweenKind::Position:
                // Axes that are not driven are taken from the node as it is now, so MoveX and
                // MoveY tweens can run on one node without undoing each other.
                node->SetPosition(slot.axes == kAllAxes ? value : Masked(node->Position(), value, slot.axes));
                break;
            case TweenKind::LocalPosition:
                node->SetLocalPosition(
                    slot.axes == kAllAxes ? value : Masked(node->LocalPosition(), value, slot.axes));
                break;
            case TweenKind::LocalScale:
                node->SetLocalScale(value);
                break;
            case TweenKind::Rotation:
                node->SetRotation(RotationAt(slot, amount));
                break;
            case TweenKind::LocalRotation:
                node->SetLocalRotation(RotationAt(slot, amount));
                break;
            default:
                break;
        }
        return;
    }
    if (slot.kind == TweenKind::Property) {
        if (slot.extras && slot.extras->set) {
            slot.extras->set(slot.from + slot.change * amount);
        }
    } else if (slot.kind == TweenKind::Sequence) {
        // The sequence's own ease bends the time its children see, which is why it is made linear
        // by default.
        DriveSequence(index, loop, static_cast<double>(eased) * slot.duration);
    }
}

void TweenSystem::DriveSequence(std::uint32_t index, int loop, double time) {
    TweenSlot& slot = At(index);
    // Ping-pong loops skip this, since they run the children back and forth through the same times
    // without a jump.
    if (slot.loopMode != LoopMode::PingPong && loop != slot.sequenceLoop) {
        // A new loop: finish the last one, then start the children afresh.
        if (!MoveChildren(index, slot.sequenceTime, slot.duration)) {
            return;
        }
        const std::vector<SequenceItem>& items = slot.extras->items;
        // Backwards, so that where several children drive the same value, the earliest one writes
        // its start last and wins.
        for (std::size_t i = items.size(); i-- > 0;) {
            if (items[i].index != 0 && At(items[i].index).generation == items[i].generation) {
                ResetToStart(items[i].index);
            }
        }
        // Below 0, so that a callback placed at time 0 counts as passed in the new loop too.
        slot.sequenceTime = -1;
    }
    slot.sequenceLoop = loop;
    double from = slot.sequenceTime;
    slot.sequenceTime = time;
    MoveChildren(index, from, time);
}

// Moves the children from one sequence time to another, earliest first going forwards and latest
// first going backwards. Returns false if a callback killed the sequence on the way, and the
// caller must then stop using its children.
bool TweenSystem::MoveChildren(std::uint32_t index, double from, double to) {
    TweenSlot& slot = At(index);
    const std::uint32_t generation = slot.generation;
    auto still = [&] { return slot.alive && slot.generation == generation; };
    auto live = [this](const SequenceItem& item) {
        const TweenSlot& child = At(item.index);
        return child.alive && child.generation == item.generation;
    };
    // This list does not change during the walk: Place and PlaceCallback refuse a sequence that
    // has started.
    std::vector<SequenceItem>& items = slot.extras->items;
    if (to >= from) {
        for (std::size_t i = 0; i < items.size() && still(); ++i) {
            const SequenceItem& item = items[i];
            if (item.index == 0) {
                // The start is excluded and the end included, so two steps that meet at 1.0 fire a
                // callback placed there once. Going backwards fires no placed callbacks.
                if (item.at > from && item.at <= to && item.callback) {
                    Action callback = item.callback;
                    ++m_depth;
                    Fault::Guard(Describe(slot), [&callback] { callback(); });
                    --m_depth;
                }
                continue;
            }
            if (!live(item) || to < item.at) {
                continue;
            }
            const TweenSlot& child = At(item.index);
            double span = TotalTime(child);
            // A finished child is left alone, so it does not keep overwriting a later child that
            // drives the same value. One placed at 1 with a span of 2 is skipped from time 3 on.
            if (child.complete && to - item.at >= span) {
                continue;
            }
            GoTo(item.index, std::min(to - item.at, span));
        }
    } else {
        for (std::size_t i = items.size(); i-- > 0 && still();) {
            const SequenceItem& item = items[i];
            // A child placed after the time being left was not reached yet, so there is nothing to
            // take back.
            if (item.index == 0 || !live(item) || from < item.at) {
                continue;
            }
            GoTo(item.index, std::max(to - item.at, 0.0));
        }
    }
    return still();
}

void TweenSystem::ResetToStart(std::uint32_t index) {
    TweenSlot& slot = At(index);
    slot.position = 0;
    slot.completedLoops = 0;
    slot.complete = false;
    // Makes a GoTo of this tween that is still running further up the stack stop at its next
    // check, instead of firing callbacks for the old position.
    ++slot.epoch;
    if (slot.kind == TweenKind::Sequence) {
        const std::vector<SequenceItem>& items = slot.extras->items;
        for (std::size_t i = items.size(); i-- > 0;) {
            // Matching generations are enough here, because Kill raises the generation in the same
            // call that ends a tween.
            if (items[i].index != 0 && At(items[i].index).generation == items[i].generation) {
                ResetToStart(items[i].index);
            }
        }
        slot.sequenceTime = -1;
        slot.sequenceLoop = 0;
    } else if (slot.started && TargetsAlive(slot)) {
        Apply(index, 0, 0);
    }
}

void TweenSystem::Fire(std::uint32_t index, Action TweenExtras::*which) {
    TweenSlot& slot = At(index);
    if (!slot.extras || !(slot.extras.get()->*which)) {
        return;
    }
    const Action& callback = slot.extras.get()->*which;
    // Only the count is raised and lowered; freeing slots is left to the Busy of the outer call.
    // An exception from a callback is reported here and does not end the tween.
    ++m_depth;
    try {
        callback();
    } catch (...) {
        Fault::Report(Describe(slot), Fault::Describe(std::current_exception()));
    }
    --m_depth;
}

void TweenSystem::Kill(std::uint32_t index, bool complete) {
    Busy busy(*this);
    TweenSlot& slot = At(index);
    if (!slot.alive) {
        return;
    }
    // Complete still works on the slot, so the kill is only noted and Complete carries it out when
    // it is done.
    if (slot.completing) {
        slot.killWhenComplete = true;
        return;
    }
    const std::uint32_t generation = slot.generation;
    if (complete && !slot.complete) {
        Complete(index);
        // Complete usually kills the tween itself unless it is kept, and a second pass would put
        // the slot on the pending list twice.
        if (!slot.alive || slot.generation != generation) {
            return;
        }
    }
    slot.alive = false;
    Unlisted(slot.update);
    // Handles go stale at once, though the slot is freed later. 0 is skipped on overflow, as it is
    // the generation of an item that holds no tween.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    if (slot.kind == TweenKind::Sequence) {
        for (const SequenceItem& item : slot.extras->items) {
            if (item.index != 0 && At(item.index).generation == item.generation) {
                Kill(item.index, false);
            }
        }
    }
    m_pending.push_back(index);
}

void TweenSystem::Complete(std::uint32_t index) {
    Busy busy(*this);
    TweenSlot& slot = At(index);
    if (!slot.alive || slot.complete || slot.completing) {
        return;
    }
    if (slot.loops < 0) {
        // An endless tween ends with its current loop.
        double played = std::max(0.0, slot.position - slot.delay);
        // With a delay of 1, a duration of 2 and a position of 6, 5 seconds were played: loop 2 is
        // running, loops becomes 3, and the tween ends at 7 seconds.
        int current = slot.duration > 0 ? static_cast<int>(played / slot.duration) : 0;
        slot.loops = current + 1;
    }
    const std::uint32_t generation = slot.generation;
    slot.completing = true;
    SafeGoTo(index, TotalTime(slot));
    if (slot.generation == generation) {
        slot.completing = false;
        if (slot.killWhenComplete) {
            Kill(index, false);
        }
    }
}

void TweenSystem::Restart(std::uint32_t index, bool includeDelay) {
    Busy busy(*this);
    TweenSlot& slot = At(index);
    if (slot.nested) {
        Misuse("a tween inside a sequence is restarted with its sequence");
        return;
    }
    // Resets to the start values read the first time. Clearing complete is what lets Step pick up
    // a finished tween that was kept.
    ResetToStart(index);
    slot.paused = false;
    if (!includeDelay && slot.delay > 0) {
        SafeGoTo(index, slot.delay);
    }
}

void TweenSystem::Rewind(std::uint32_t index) {
    Busy busy(*this);
    TweenSlot& slot = At(index);
    if (slot.nested) {
        Misuse("a tween inside a sequence is rewound with its sequence");
        return;
    }
    ResetToStart(index);
    slot.paused = true;
}

void TweenSystem::RunOn(std::uint32_t index, UpdateMode mode) {
    TweenSlot& slot = At(index);
    // The old entry is only marked for removal, so this can be called from a callback while Step
    // walks that list.
    Unlisted(slot.update);
    slot.update = mode;
    if (!slot.nested) {
        List(index, mode);
    }
}

void TweenSystem::Place(std::uint32_t sequence, Tween tween, double at) {
    TweenSlot& owner = At(sequence);
    TweenSlot* child = Find(tween);
    if (!child) {
        return;
    }
    if (owner.started || child->nested || child->started || child->position > 0 ||
        tween.m_index == sequence) {
        Misuse("a tween goes into one sequence, before either has started");
        return;
    }
    if (child->loops < 0) {
        Misuse("an endless tween inside a sequence plays one loop");
        // TotalTime must be finite for the sequence to get a length.
        child->loops = 1;
    }
    if (child->atSpeed) {
        Misuse("a tween inside a sequence keeps the duration it was given");
        child->atSpeed = false;
    }
    child->nested = true;
    Unlisted(child->update);
    TweenExtras& extras = Extras(owner);
    extras.lastAt = at;
    SequenceItem item{at, tween.m_index, tween.m_generation, {}};
    // Among equal times the new item goes last, so items placed at the same moment run in the
    // order they were added.
    auto place = std::upper_bound(extras.items.begin(), extras.items.end(), at,
                                  [](double time, const SequenceItem& other) { return time < other.at; });
    extras.items.insert(place, std::move(item));
    // A child at 1.5 with a delay of 0.5 and two loops of 2 seconds ends at 6, so the sequence
    // lasts at least 6 seconds.
    owner.duration = std::max(owner.duration, static_cast<float>(at + TotalTime(*child)));
}

void TweenSystem::PlaceCallback(std::uint32_t sequence, Action callback, double at) {
    TweenSlot& owner = At(sequence);
    if (owner.started) {
        Misuse("a sequence is filled before it starts");
        return;
    }
    TweenExtras& extras = Extras(owner);
    auto place = std::upper_bound(extras.items.begin(), extras.items.end(), at,
                                  [](double time, const SequenceItem& other) { return time < other.at; });
    extras.items.insert(place, SequenceItem{at, 0, 0, std::move(callback)});
    owner.duration = std::max(owner.duration, static_cast<float>(at));
}

void TweenSystem::Stretch(std::uint32_t sequence, double seconds, bool atStart) {
    TweenSlot& owner = At(sequence);
    if (owner.started) {
        Misuse("a sequence is filled before it starts");
        return;
    }
    if (atStart) {
        TweenExtras& extras = Extras(owner);
        // Shifting all items by the same amount keeps them sorted. Without atStart only the
        // duration grows, which leaves a pause at the end.
        for (SequenceItem& item : extras.items) {
            item.at += seconds;
        }
        extras.lastAt += seconds;
    }
    owner.duration += static_cast<float>(seconds);
}

int TweenSystem::KillMatching(const Object* target, bool complete) {
    Busy busy(*this);
    std::vector<Tween> matching;
    Handle handle = target ? target->GetHandle() : Handle{};
    for (std::uint32_t index = 1; index < m_used; ++index) {
        // Gathered first and killed afterwards, because completing a tween runs callbacks that can
        // make or kill others. Nested tweens are passed over, as they end with their sequence; a
        // null target matches everything else.
        const TweenSlot& slot = At(index);
        if (slot.alive && !slot.nested && (!target || slot.target == handle || slot.owner == handle)) {
            matching.push_back(Tween(index, slot.generation));
        }
    }
    int killed = 0;
    for (const Tween& tween : matching) {
        // Skips tweens that an earlier kill in this loop already ended, so they are not counted.
        if (Find(tween)) {
            Kill(tween.m_index, complete);
            ++killed;
        }
    }
    return killed;
}

int TweenSystem::AliveCount() const {
    int count = 0;
    for (std::uint32_t index = 1; index < m_used; ++index) {
        const TweenSlot& slot = At(index);
        count += slot.alive && !slot.nested ? 1 : 0;
    }
    return count;
}

void TweenSystem::Drop(std::uint32_t index) {
    if (settings.logWarnings) {
        Misuse("dropped a tween whose target or owner was destroyed");
    }
    Kill(index, false);
}

void TweenSystem::Fail(std::uint32_t index) {
    if (At(index).alive) {
        Kill(index, false);
    }
}

void TweenSystem::ReleasePending() {
    while (!m_pending.empty()) {
        std::uint32_t index = m_pending.back();
        // Taken off before its extras are destroyed: destroying what a callback captured can run
        // code that kills more tweens and comes back into this function.
        m_pending.pop_back();
        At(index).extras.reset();
        m_free.push_back(index);
    }
}

std::string TweenSystem::Describe(const TweenSlot& slot) const {
    // The owner is tried first, then the target; an empty or dead handle falls through to the
    // plain name.
    for (Handle handle : {slot.owner, slot.target}) {
        Object* object = Object::Resolve(handle);
        if (auto* component = dynamic_cast<Component*>(object)) {
            return "tween of " + component->DebugName();
        }
        if (auto* node = dynamic_cast<Node*>(object)) {
            return "tween of " + node->Path();
        }
    }
    return "tween";
}

}  // namespace Engine
