/*
 * Keeps one shared string per distinct text in two static tables, one of which Clear empties.
 * Intern asks IsInterned first and adds an entry only when neither table has the text.
 */
#include "core/text/UniqueString.h"

#include <map>

namespace {

using Table = std::map<std::string, UniqueString::Instance, std::less<>>;

Table& Permanent() {
    static Table table;
    return table;
}

Table& Removable() {
    static Table table;
    return table;
}

UniqueString::Instance Find(const Table& table, std::string_view str) {
    auto it = table.find(str);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace

UniqueString::Instance UniqueString::Intern(std::string_view str, bool removable) {
    // The removable flag counts only for new text; a known one stays in its table.
    if (Instance found = IsInterned(str)) {
        return found;
    }
    auto made = std::make_shared<const std::string>(str);
    (removable ? Removable() : Permanent()).emplace(std::string(str), made);
    return made;
}

UniqueString::Instance UniqueString::IsInterned(std::string_view str) {
    if (Instance permanent = Find(Permanent(), str)) {
        return permanent;
    }
    return Find(Removable(), str);
}

void UniqueString::Clear() {
    // Interning a cleared text again makes a new instance, so its pointer differs from one still
    // held.
    Removable().clear();
}
