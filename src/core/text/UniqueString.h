#pragma once

#include <memory>
#include <string>
#include <string_view>

/// Interned strings: one shared instance per distinct text, either for the
/// life of the process or in a table that Clear empties (holders keep their
/// instance). Main thread only.
class UniqueString {
public:
    using Instance = std::shared_ptr<const std::string>;

    /// The interned instance of `str`, made now when there is none.
    static Instance Intern(std::string_view str, bool removable = true);
    /// The interned instance, permanent ones first; null when there is none.
    static Instance IsInterned(std::string_view str);
    /// Empties the removable table; permanent instances stay.
    static void Clear();
};
