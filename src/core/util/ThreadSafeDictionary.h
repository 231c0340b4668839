#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/log/Console.h"
#include "engine/base/Value.h"

namespace Oru {

/// A store of values by non-empty text key, the "repository", shared by
/// worker threads and the main thread: every operation holds one lock for its
/// whole body. Entries keep the order they were added in. Values are stored
/// and returned by copy; a boxed record's own state is not protected. Its
/// diagnostics go to the console at the informational level.
class ThreadSafeDictionary {
public:
    /// False for an empty key, and for a present key unless `overWrite`.
    bool AddToRepository(std::string_view keyString, const Engine::Value& valueObject, bool overWrite);
    bool RemoveFromRepository(std::string_view keyString);
    /// By key, or (removeByKey false) every entry whose value's text is `value`.
    bool RemoveFromRepository(bool removeByKey, std::string_view value);
    bool GetFromRepository(std::string_view keyString, Engine::Value& valueObject);
    int GetRepositoryCount();
    void ClearRepository();

    /// Copies every entry whose value reads as T into the caller's map; an entry
    /// that does not read as T, or whose key the map holds already, is logged
    /// and skipped.
    template <class T>
    bool DumpRepository(std::map<std::string, T>& dumpDictionary) {
        std::lock_guard guard(m_lock);
        for (const auto& [key, value] : repository) {
            try {
                T typed = value.IsNone() ? T{} : value.template As<T>();
                if (!dumpDictionary.emplace(key, std::move(typed)).second) {
                    throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                                key);
                }
            } catch (const std::exception& e) {
                Console::Info(std::string("Exception message=") + e.what());
            }
        }
        return true;
    }

private:
    using Entry = std::pair<std::string, Engine::Value>;
    std::vector<Entry>::iterator Find(std::string_view key);
    bool RemoveLocked(std::string_view key);

    std::recursive_mutex m_lock;
    std::vector<Entry> repository;
};

}  // namespace Oru
