#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// A file of typed values under text keys, kept as one JSON object in the
/// order the keys were first set. Loading an unparsable file sets it aside
/// (DataFile::SetAside) and starts empty; saving writes safely (DataFile::Write).
/// Not locked: one thread at a time.
class ValueFile {
public:
    /// A structured value kept as JSON text.
    struct Json {
        std::string text;
        friend bool operator==(const Json&, const Json&) = default;
    };
    using Entry = std::variant<bool, int, float, std::string, Json>;

    /// Reads the file when it exists.
    explicit ValueFile(std::string path);

    const std::string& Path() const { return m_path; }
    const Entry* Find(const std::string& key) const;
    template <class T>
    const T* FindAs(const std::string& key) const {
        const Entry* entry = Find(key);
        return entry ? std::get_if<T>(entry) : nullptr;
    }
    void Set(const std::string& key, Entry value);
    bool Erase(const std::string& key);
    void Clear();
    const std::vector<std::pair<std::string, Entry>>& Entries() const { return m_entries; }

    /// Writes every value; false (with the failure in `error`) when the file
    /// could not be replaced, which leaves the old one.
    bool Save(std::string* error = nullptr) const;
    /// The name an unparsable file was set aside under by the last load, or "".
    const std::string& SetAsidePath() const { return m_setAside; }

private:
    void Load();

    std::string m_path;
    std::string m_setAside;
    std::vector<std::pair<std::string, Entry>> m_entries;
};

}  // namespace Engine
