#pragma once

#include <map>
#include <string>

namespace Oru {

/// Custom events and level events for the statistics service of the
/// publisher's channel SDK. Main thread only.
class EventContrl {
public:
    static inline int InGameTime = 5;
    static inline bool isGmaing = false;

    static void Event(const std::string& name, const std::map<std::string, std::string>& attributes);
    static void Event(const std::string& name);
    /// An event with the level as its label.
    static void Event(const std::string& name, const std::string& level);
    /// "start", "fail" (score "0") and "final" (score "0"); any other type does nothing.
    static void Event_levle(const std::string& type, const std::string& level);
};

}  // namespace Oru
