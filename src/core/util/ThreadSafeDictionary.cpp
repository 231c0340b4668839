/*
 * Keeps entries in a vector searched from the front, so a lookup costs more as the store grows but
 * insertion order is preserved. Methods that take a key or value turn away empty text before
 * locking. Failures are reported by a false result and mostly also by a console line.
 */
#include "core/util/ThreadSafeDictionary.h"

#include <algorithm>

#include <fmt/format.h>

namespace Oru {
namespace {

constexpr std::string_view kKeyIsNull = "Key is null!";
constexpr std::string_view kKeyMissing = "Cannot remove because key not exists";

}  // namespace

// The caller must hold m_lock, and the iterator is good only until the repository next changes.
std::vector<ThreadSafeDictionary::Entry>::iterator ThreadSafeDictionary::Find(std::string_view key) {
    return std::find_if(repository.begin(), repository.end(),
                        [key](const Entry& e) { return e.first == key; });
}

bool ThreadSafeDictionary::AddToRepository(std::string_view keyString, const Engine::Value& valueObject,
                                           bool overWrite) {
    if (keyString.empty()) {
        Console::Info(kKeyIsNull);
        return false;
    }
    std::lock_guard guard(m_lock);
    auto it = Find(keyString);
    if (it == repository.end()) {
        repository.emplace_back(std::string(keyString), valueObject);
        return true;
    }
    if (!overWrite) {
        Console::Info("Same key exists in repository");
        return false;
    }
    // Replacing moves the entry to the end: after adding a and b, overwriting a leaves the order
    // b, a.
    repository.erase(it);
    repository.emplace_back(std::string(keyString), valueObject);
    return true;
}

// Does not lock by itself, so callers take m_lock first.
bool ThreadSafeDictionary::RemoveLocked(std::string_view key) {
    auto it = Find(key);
    if (it == repository.end()) {
        Console::Info(kKeyMissing);
        return false;
    }
    repository.erase(it);
    return true;
}

bool ThreadSafeDictionary::RemoveFromRepository(std::string_view keyString) {
    if (keyString.empty()) {
        Console::Info(kKeyIsNull);
        return false;
    }
    std::lock_guard guard(m_lock);
    return RemoveLocked(keyString);
}

bool ThreadSafeDictionary::RemoveFromRepository(bool removeByKey, std::string_view value) {
    if (value.empty()) {
        Console::Info("value is null!");
        return false;
    }
    if (removeByKey) {
        Console::Info("Remove by key");
        // The one-argument overload takes the lock itself, so none is held yet here.
        return RemoveFromRepository(value);
    }
    std::lock_guard guard(m_lock);
    // Keys are collected first because erasing inside the loop over the repository would
    // invalidate its iterators.
    std::vector<std::string> matching;
    for (const auto& [key, stored] : repository) {
        // Entries holding no value are never matched, whatever text is asked for.
        if (!stored.IsNone() && stored.ToString() == value) {
            matching.push_back(key);
        }
    }
    for (const std::string& key : matching) {
        if (!RemoveLocked(key)) {
            return false;
        }
    }
    // Also reached when nothing matched, so true does not mean that an entry was removed.
    return true;
}

bool ThreadSafeDictionary::GetFromRepository(std::string_view keyString, Engine::Value& valueObject) {
    if (keyString.empty()) {
        // The output is reset on failure, so the caller cannot mistake an earlier value for a
        // result.
        valueObject = Engine::Value();
        Console::Info(kKeyIsNull);
        return false;
    }
    std::lock_guard guard(m_lock);
    // Logged before the search, so the line appears for absent keys as well.
    Console::Info(fmt::format("Get Key:{} from Repository", keyString));
    auto it = Find(keyString);
    if (it == repository.end()) {
        valueObject = Engine::Value();
        return false;
    }
    valueObject = it->second;
    return true;
}

int ThreadSafeDictionary::GetRepositoryCount() {
    std::lock_guard guard(m_lock);
    // The count can be out of date once the lock is released, if other threads are writing.
    return static_cast<int>(repository.size());
}

void ThreadSafeDictionary::ClearRepository() {
    std::lock_guard guard(m_lock);
    repository.clear();
}

}  // namespace Oru
