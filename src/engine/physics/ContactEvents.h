#pragma once

// Internal to the physics module.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Object.h"

namespace Engine {

class Collider;

/// The trigger and collision pairs of the physics world, and the events their
/// changes send to the components of both sides.
///
/// Callbacks may destroy, disable or move anything, this world's colliders
/// included: pairs are held through Refs, and each event is checked against
/// the pairs as they are when it goes out. Main thread only.
class ContactEvents {
public:
    enum class Kind { Trigger, Collision };

    /// Whether the pair was found touching in this step already.
    bool Found(Kind kind, const Collider& a, const Collider& b) const;
    /// Records a pair touching in this step; for a trigger pair, `a` is the trigger.
    void Touch(Kind kind, Collider& a, Collider& b);
    /// Weighs the pairs found in this step against those of the last one and
    /// sends enter, stay (triggers only) and exit, in the order pairs were found.
    void EndStep();
    /// `collider` leaves the world: its pairs end, and with `report` the other
    /// sides hear OnTriggerExit or OnCollisionExit at once, naming it.
    void Leave(const Collider& collider, bool report);
    bool Dispatching() const { return m_dispatching > 0; }

private:
    struct Key {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        // The check mistakes the literal 0 a defaulted <=> compares with for a null pointer.
        auto operator<=>(const Key&) const = default;  // NOLINT(modernize-use-nullptr)
    };
    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        std::size_t order = 0;
    };
    using Pairs = std::map<Key, Pair>;
    enum class Event { Enter, Stay, Exit };
    struct Pending {
        Kind kind;
        Event event;
        Pair pair;
        bool toA = true;
        bool toB = true;
    };

    static Key KeyOf(const Collider& a, const Collider& b);
    static std::vector<const Pair*> InOrder(const Pairs& pairs);
    void Compare(Kind kind, std::vector<Pending>& events);
    void Dispatch(const std::vector<Pending>& events);
    static void Send(Kind kind, Event event, Collider& to, Collider& other);

    Pairs m_current[2];  ///< touching as of the last step, by kind
    Pairs m_found[2];    ///< found so far in this step
    int m_dispatching = 0;
};

}  // namespace Engine
