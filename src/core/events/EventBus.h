#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Value.h"

namespace Oru {

/// A listener without argument, and one that takes the event's payload.
using EvtListener = Engine::Action;
using ObjEvtListener = Engine::Delegate<void(const Engine::Value&)>;

/// A bus of events named by text: per id, listeners without argument and
/// listeners with the payload, in two separate tables. Each facade passes
/// itself as T and so has tables of its own.
///
/// Publishing runs the listeners synchronously in the order they were added.
/// The list current when a publish starts is the one that runs: listeners added
/// or removed meanwhile count from the next publish. A listener that throws
/// stops the publish and the exception reaches the publisher. Listeners whose
/// target has been destroyed are dropped. Main thread only.
template <class T>
class BaseEvtManager {
public:
    static bool AddCheck(std::string_view id, const EvtListener&) { return Check(Plain(), id); }
    static bool AddObjCheck(std::string_view id, const ObjEvtListener&) { return Check(WithArg(), id); }

    /// Appends the listener; a null listener stores nothing (the call still
    /// answers true).
    static bool AddEventCallback(std::string_view id, const EvtListener& listener) {
        return Add(Plain(), id, listener);
    }
    static bool AddEventCallback(std::string_view id, const ObjEvtListener& listener) {
        return Add(WithArg(), id, listener);
    }

    static bool RemoveCheck(std::string_view id, const EvtListener&) { return HasListeners(Plain(), id); }
    static bool RemoveObjCheck(std::string_view id, const ObjEvtListener&) {
        return HasListeners(WithArg(), id);
    }

    /// Removes the most recently added equal listener. True whenever the id had
    /// listeners, whether or not this one was among them.
    static bool RemoveEvent(std::string_view id, const EvtListener& listener) {
        return Remove(Plain(), id, listener);
    }
    static bool RemoveEvent(std::string_view id, const ObjEvtListener& listener) {
        return Remove(WithArg(), id, listener);
    }

    /// Drops the id's empty entry: the plain table's when it holds the id,
    /// otherwise the payload table's.
    static void RemoveNullEvent(std::string_view id) {
        if (auto it = Plain().find(id); it != Plain().end()) {
            if (it->second.empty()) {
                Plain().erase(it);
            }
        } else if (auto obj = WithArg().find(id); obj != WithArg().end() && obj->second.empty()) {
            WithArg().erase(obj);
        }
    }

    /// Removes the id's plain listeners; true when there were any.
    static bool ClearEventCallback(std::string_view id) {
        auto it = Plain().find(id);
        if (it == Plain().end()) {
            return false;
        }
        Plain().erase(it);
        return true;
    }

    /// Drops every listener under every id: the bus as a fresh process has it
    /// (a test's clean start).
    static void Reset() {
        Plain().clear();
        WithArg().clear();
    }

    /// Listeners held under every id, for leak checks.
    static std::size_t ListenerCount() {
        std::size_t count = 0;
        for (const auto& [id, listeners] : Plain()) {
            count += listeners.size();
        }
        for (const auto& [id, listeners] : WithArg()) {
            count += listeners.size();
        }
        return count;
    }

    static bool TriggerCheck(std::string_view id) { return Live(Plain(), id); }
    static bool TriggerObjCheck(std::string_view id) { return Live(WithArg(), id); }

    /// Runs the id's listeners; false when nobody listens.
    static bool TriggerEvent(std::string_view id) {
        if (!TriggerCheck(id)) {
            return false;
        }
        std::vector<EvtListener> current = Plain().find(id)->second;
        for (const EvtListener& listener : current) {
            listener();
        }
        return true;
    }
    static bool TriggerEvent(std::string_view id, const Engine::Value& payload) {
        if (!TriggerObjCheck(id)) {
            return false;
        }
        std::vector<ObjEvtListener> current = WithArg().find(id)->second;
        for (const ObjEvtListener& listener : current) {
            listener(payload);
        }
        return true;
    }

private:
    template <class L>
    using Table = std::map<std::string, std::vector<L>, std::less<>>;

    static Table<EvtListener>& Plain() {
        static Table<EvtListener> table;
        return table;
    }
    static Table<ObjEvtListener>& WithArg() {
        static Table<ObjEvtListener> table;
        return table;
    }

    template <class L>
    static bool Check(Table<L>& table, std::string_view id) {
        if (table.find(id) == table.end()) {
            table.emplace(std::string(id), std::vector<L>());
        }
        return true;
    }

    template <class L>
    static bool Add(Table<L>& table, std::string_view id, const L& listener) {
        if (!Check(table, id)) {
            return false;
        }
        if (listener) {
            table.find(id)->second.push_back(listener);
        }
        return true;
    }

    template <class L>
    static bool HasListeners(Table<L>& table, std::string_view id) {
        auto it = table.find(id);
        return it != table.end() && !it->second.empty();
    }

    template <class L>
    static bool Remove(Table<L>& table, std::string_view id, const L& listener) {
        if (!HasListeners(table, id)) {
            return false;
        }
        std::vector<L>& list = table.find(id)->second;
        auto last = std::find(list.rbegin(), list.rend(), listener);
        if (last != list.rend()) {
            list.erase(std::next(last).base());
        }
        RemoveNullEvent(id);
        return true;
    }

    // Drops listeners whose target is gone; an entry left empty goes too.
    template <class L>
    static bool Live(Table<L>& table, std::string_view id) {
        auto it = table.find(id);
        if (it == table.end()) {
            return false;
        }
        std::erase_if(it->second, [](const L& listener) { return !listener.IsAlive(); });
        if (it->second.empty()) {
            table.erase(it);
            return false;
        }
        return true;
    }
};

}  // namespace Oru
