/*
 * Turns the pairs reported during a physics step into enter, stay and exit callbacks. Touch
 * gathers pairs in m_found; EndStep weighs them against m_current, makes them the new m_current
 * and only then dispatches. Leave cuts a departing collider's pairs out of m_current at once.
 * Since a callback can lead back into Leave, events travel as copies in a local list and are
 * checked again as they go out.
 */
#include "engine/physics/ContactEvents.h"

#include <algorithm>

#include "engine/base/Fault.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

// Index 3 with generation 2 gives 0x0000000300000002; the same index under another generation
// gives a different key.
std::uint64_t HandleKey(const Object& object) {
    Handle handle = object.GetHandle();
    return (std::uint64_t{handle.index} << 32) | handle.generation;
}

}  // namespace

// The smaller number goes first, so (a, b) and (b, a) name one pair.
ContactEvents::Key ContactEvents::KeyOf(const Collider& a, const Collider& b) {
    std::uint64_t x = HandleKey(a);
    std::uint64_t y = HandleKey(b);
    return x < y ? Key{x, y} : Key{y, x};
}

bool ContactEvents::Found(Kind kind, const Collider& a, const Collider& b) const {
    return m_found[static_cast<int>(kind)].contains(KeyOf(a, b));
}

void ContactEvents::Touch(Kind kind, Collider& a, Collider& b) {
    Pairs& found = m_found[static_cast<int>(kind)];
    // The first report of a pair wins: emplace leaves an existing entry alone, so its sides and
    // order stay. The order is the map's size before the insertion: 0, 1, 2 and so on.
    found.emplace(KeyOf(a, b), Pair{&a, &b, found.size()});
}

std::vector<const ContactEvents::Pair*> ContactEvents::InOrder(const Pairs& pairs) {
    // Walking the map gives handle order, hence the sort. The pointers lead into the map's own
    // entries and hold only until those are erased.
    std::vector<const Pair*> ordered;
    for (const auto& [key, pair] : pairs) {
        ordered.push_back(&pair);
    }
    std::sort(ordered.begin(), ordered.end(), [](auto* x, auto* y) { return x->order < y->order; });
    return ordered;
}

void ContactEvents::EndStep() {
    std::vector<Pending> events;
    // Both kinds are compared before anything is sent, so callbacks meet m_current already updated
    // for this step.
    Compare(Kind::Trigger, events);
    Compare(Kind::Collision, events);
    Dispatch(events);
}

void ContactEvents::Compare(Kind kind, std::vector<Pending>& events) {
    Pairs& current = m_current[static_cast<int>(kind)];
    Pairs& found = m_found[static_cast<int>(kind)];
    for (const Pair* pair : InOrder(found)) {
        if (!current.contains(KeyOf(*pair->a, *pair->b))) {
            events.push_back({kind, Event::Enter, *pair});
        } else if (kind == Kind::Trigger) {
            events.push_back({kind, Event::Stay, *pair});
        }
    }
    for (const Pair* pair : InOrder(current)) {
        Collider* a = pair->a.Get();
        Collider* b = pair->b.Get();
        if (a && b && !found.contains(KeyOf(*a, *b))) {
            events.push_back({kind, Event::Exit, *pair});
        }
    }
    // The events hold copies of their pairs, so the old map can go. A moved-from map has
    // unspecified contents, which is why it is cleared for the next step.
    current = std::move(found);
    found.clear();
}

void ContactEvents::Leave(const Collider& collider, bool report) {
    std::vector<Pending> exits;
    std::uint64_t key = HandleKey(collider);
    for (Kind kind : {Kind::Trigger, Kind::Collision}) {
        Pairs& pairs = m_current[static_cast<int>(kind)];
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->first.a == key || it->first.b == key) {
                // Keys are sorted by number, so only the Refs tell which side is leaving. If it is
                // side a, toA is false and toB true: just the remaining side hears.
                bool gone = it->second.a.GetHandle() == collider.GetHandle();
                exits.push_back({kind, Event::Exit, it->second, !gone, gone});
                // Erased before Dispatch runs, so a nested Leave cannot report the same exit
                // twice.
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (report && !exits.empty()) {
        Dispatch(exits);
    }
}

void ContactEvents::Dispatch(const std::vector<Pending>& events) {
    // A count rather than a flag, because a callback that ends in Leave dispatches again inside
    // this loop.
    ++m_dispatching;
    for (const Pending& pending : events) {
        Collider* a = pending.pair.a.Get();
        Collider* b = pending.pair.b.Get();
        if (!a || !b) {
            continue;
        }
        // A pair may have ended since it was found, because a callback took one side away.
        if (pending.event != Event::Exit &&
            !m_current[static_cast<int>(pending.kind)].contains(KeyOf(*a, *b))) {
            continue;
        }
        if (pending.toA) {
            Send(pending.kind, pending.event, *a, *b);
        }
        // Looked up again, since the callbacks just sent may have destroyed either side.
        a = pending.pair.a.Get();
        b = pending.pair.b.Get();
        if (pending.toB && a && b) {
            Send(pending.kind, pending.event, *b, *a);
        }
    }
    --m_dispatching;
}

void ContactEvents::Send(Kind kind, Event event, Collider& to, Collider& other) {
    // The collider's own node hears, and the node of the body it moves with.
    std::vector<Ref<Component>> targets;
    // Targets are gathered in full before the first callback, which may add or remove components
    // on these nodes.
    auto collect = [&](const Node& node) {
        for (const auto& component : node.Components()) {
            targets.emplace_back(component.get());
        }
    };
    collect(to.GetNode());
    Rigidbody* owner = to.AttachedRigidbody();
    // With the body on the collider's own node, collecting twice would deliver the event twice.
    if (owner && owner->node() != to.node()) {
        collect(owner->GetNode());
    }
    Ref<Collider> otherRef(&other);
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        Collider* argument = otherRef.Get();
        // An earlier target destroyed the other collider, so there is nothing left to pass to the
        // rest.
        if (!argument) {
            return;
        }
        if (!component || component->IsDestroying() || !component->IsActiveAndEnabled()) {
            continue;
        }
        Fault::Guard(component->DebugName(), [&] {
            if (kind == Kind::Trigger) {
                switch (event) {
                    case Event::Enter:
                        component->OnTriggerEnter(*argument);
                        break;
                    case Event::Stay:
                        component->OnTriggerStay(*argument);
                        break;
                    case Event::Exit:
                        component->OnTriggerExit(*argument);
                        break;
                }
            } else if (event == Event::Enter) {
                component->OnCollisionEnter(*argument);
            } else if (event == Event::Exit) {
                component->OnCollisionExit(*argument);
            }
        });
    }
}

}  // namespace Engine
