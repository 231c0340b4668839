#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Error.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Oru {

/// An ordered map with unique keys: manifests keep their files in the order
/// of the file, which sets the order of downloads and installation.
template <class T>
class OrderedMap {
public:
    using Entry = std::pair<std::string, T>;

    const T* Find(const std::string& key) const;
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    /// Adds or replaces; a replaced entry keeps its place.
    void Set(const std::string& key, T value);
    void Clear();
    std::size_t Size() const { return m_entries.size(); }
    bool Empty() const { return m_entries.empty(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_index;
};

/// The model of "meta.json".
struct MetaInfo {
    struct Header {
        std::string hash;  ///< opaque; only compared for equality
        std::string size;  ///< decimal bytes
    };
    struct Info {
        int version = 0;
        OrderedMap<Header> files;
    };
    struct MetaDiff {
        bool isZip = false;
        int state = 0;  ///< 1 new, 0 changed, -1 removed
        std::string url;
        std::string hash;
        std::string size;
    };
};

/// Thrown by ResManifest::Parse for a manifest that is not JSON of the
/// expected form or that names a file outside the folder it describes.
class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A content manifest: its version and every file's hash and size, keyed by
/// the path relative to the data folder and to the server's base address.
/// Main thread.
class ResManifest {
public:
    static constexpr int kStateNew = 1;
    static constexpr int kStateChanged = 0;
    static constexpr int kStateRemoved = -1;
    /// The code of the Error (domain Update) that refuses a manifest.
    static constexpr int kManifestRefused = ErrorDomain::Update - 1;

    /// Fills the manifest from a file or a path inside the installed package;
    /// a missing file leaves it as it is. Throws ManifestError for malformed
    /// text, a size that is not a decimal number, or a path that is absolute
    /// or climbs with "..".
    void Parse(const std::string& resFullPath);
    /// The same from JSON text; `source` names it in errors.
    void ParseText(const std::string& text, const std::string& source);

    int AppVersionCode() const { return m_appVersionCode; }
    void SetAppVersionCode(int version) { m_appVersionCode = version; }

    static void Describe(Engine::TypeBuilder<ResManifest>& type);
    const OrderedMap<MetaInfo::Header>& AllResMd5() const { return m_allResMd5; }

    /// What the cloud has that local lacks or holds with another hash, then
    /// what local has that the cloud lacks.
    static std::vector<MetaInfo::MetaDiff> CloudDiffWithLocal(const ResManifest& cloud,
                                                              const ResManifest& local);
    /// Entries of `bundle` that `writable` lacks or lists with another hash.
    static OrderedMap<MetaInfo::Header> Diff(const ResManifest& bundle, const ResManifest& writable);
    static OrderedMap<MetaInfo::Header> DiffAll(const ResManifest& bundle, const ResManifest& writable);
    /// Entries of `bundle` that `writable` lacks.
    static OrderedMap<MetaInfo::Header> DiffAllByFile(const ResManifest& bundle, const ResManifest& writable);
    static OrderedMap<MetaInfo::Header> CheckAdd(const ResManifest& bundle, const ResManifest& writable);

    /// Writes "meta.json" into the folder: the version and every other file
    /// below it, in path order, with its xxHash and size. The folder can then
    /// be served as it is by any static file server. Throws
    /// std::filesystem::filesystem_error when the folder cannot be read or written.
    static void Publish(const std::string& folder, int version);

    /// Whether a manifest path stays inside the folder it is taken in.
    static bool IsSafeRelativePath(const std::string& path);
    /// The Error that reports a refused manifest.
    static ErrorPtr RefusalError(const std::string& message);

private:
    int m_appVersionCode = 0;
    OrderedMap<MetaInfo::Header> m_allResMd5;
};

template <class T>
const T* OrderedMap<T>::Find(const std::string& key) const {
    auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : &m_entries[found->second].second;
}

template <class T>
void OrderedMap<T>::Set(const std::string& key, T value) {
    auto [at, added] = m_index.try_emplace(key, m_entries.size());
    if (added) {
        m_entries.emplace_back(key, std::move(value));
    } else {
        m_entries[at->second].second = std::move(value);
    }
}

template <class T>
void OrderedMap<T>::Clear() {
    m_entries.clear();
    m_index.clear();
}

}  // namespace Oru
