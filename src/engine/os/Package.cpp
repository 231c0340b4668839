/*
 * Reads files by full path, from disk or from inside a ZIP archive. PackageFiles lets
 * PackagePath::Split decide: a path with the assets marker goes to the shared Archive of that
 * file, any other to the file system. ArchiveSource serves content paths from the same shared
 * archives by putting its prefix in front. Archive wraps a libzip handle and takes the handle's
 * lock around each lookup or read, so one open archive can serve several threads.
 */
#include "engine/os/Package.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include <zip.h>

namespace Engine {

namespace PackagePath {

bool IsInside(std::string_view path) {
    return path.find(kAssets) != std::string_view::npos;
}

std::string Root(std::string_view archive) {
    return std::string(kScheme) + std::string(archive) + std::string(kAssets);
}

std::optional<Parts> Split(std::string_view path) {
    std::size_t bang = path.find(kAssets);
    if (bang == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view archive = path.substr(0, bang);
    if (archive.substr(0, kScheme.size()) == kScheme) {
        archive.remove_prefix(kScheme.size());
    } else if (archive.substr(0, 4) == "jar:") {
        archive.remove_prefix(4);
    }
    // "!/assets/x" names the entry "assets/x": the '!/' only separates.
    return Parts{std::string(archive), std::string(path.substr(bang + 2))};
}

}  // namespace PackagePath

// Owns the libzip handle together with the mutex that guards it, since one handle must not be used
// by two threads at once. zip_discard closes without writing anything back.
struct Archive::Handle {
    zip_t* zip = nullptr;
    mutable std::mutex lock;
    ~Handle() {
        if (zip) {
            zip_discard(zip);
        }
    }
};

Archive::Archive(std::string path, std::unique_ptr<Handle> handle)
    : m_path(std::move(path)), m_handle(std::move(handle)) {}

// Defaulted here, where Handle is complete; the unique_ptr could not delete it from the header.
Archive::~Archive() = default;

std::shared_ptr<Archive> Archive::Open(const std::string& path) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip) {
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->zip = zip;
    return std::shared_ptr<Archive>(new Archive(path, std::move(handle)));
}

std::shared_ptr<Archive> Archive::OpenMemory(Bytes bytes, std::string name) {
    auto handle = std::make_unique<Handle>();
    std::shared_ptr<Archive> archive(new Archive(std::move(name), std::move(handle)));
    // Moved into place before the source is made, because libzip keeps a pointer to these bytes
    // rather than a copy. They must not change while the archive is open.
    archive->m_memory = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(archive->m_memory.data(), archive->m_memory.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    archive->m_handle->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive->m_handle->zip) {
        // An open archive owns its source; after a failed open the source is still ours to free.
        zip_source_free(source);
        return nullptr;
    }
    return archive;
}

// The lock is held through Open, so two threads asking for the same file share one handle. The key
// is the path text itself: two spellings of one file open it twice. A failed open leaves a null in
// the map, and the next call tries again.
std::shared_ptr<Archive> Archive::Shared(const std::string& path) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<Archive>> open;
    std::lock_guard guard(lock);
    auto& archive = open[path];
    if (!archive) {
        archive = Open(path);
    }
    return archive;
}

std::optional<Bytes> Archive::Read(std::string_view entry) const {
    std::lock_guard guard(m_handle->lock);
    std::string name(entry);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known beforehand, as it sets the buffer and later proves the read complete.
    if (zip_stat(m_handle->zip, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen(m_handle->zip, name.c_str(), 0);
    if (!file) {
        return std::nullopt;
    }
    Bytes bytes(stat.size);
    // An empty entry skips the read and gives empty bytes, which differs from the nothing given
    // for a missing one.
    zip_int64_t read = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        return std::nullopt;
    }
    return bytes;
}

bool Archive::FileExists(std::string_view entry) const {
    std::lock_guard guard(m_handle->lock);
    std::string name(entry);
    // Names ending in '/' are folder entries in a ZIP, so they do not count as files.
    return !name.empty() && name.back() != '/' && zip_name_locate(m_handle->zip, name.c_str(), 0) >= 0;
}

// An archive need not hold entries for its folders, so every name is searched for the prefix; the
// cost grows with the number of entries. The empty folder is the root and exists even in an empty
// archive.
bool Archive::FolderExists(std::string_view folder) const {
    std::string prefix(folder);
    if (prefix.empty()) {
        return true;
    }
    // The closing '/' keeps "a/b" from matching "a/bc/x".
    if (prefix.back() != '/') {
        prefix += '/';
    }
    std::lock_guard guard(m_handle->lock);
    zip_int64_t count = zip_get_num_entries(m_handle->zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(m_handle->zip, static_cast<zip_uint64_t>(i), 0);
        if (name && std::string_view(name).substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> Archive::Entries() const {
    std::lock_guard guard(m_handle->lock);
    std::vector<std::string> names;
    zip_int64_t count = zip_get_num_entries(m_handle->zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char* name = zip_get_name(m_handle->zip, static_cast<zip_uint64_t>(i), 0)) {
            names.emplace_back(name);
        }
    }
    return names;
}

ArchiveSource::ArchiveSource(const std::string& archive, std::string prefix)
    : m_archive(Archive::Shared(archive)), m_prefix(std::move(prefix)) {
    if (!m_archive) {
        throw ResourceError(archive + ": not a readable package archive");
    }
}

// The prefix is joined as it stands, so it has to bring its own closing '/'.
std::optional<Bytes> ArchiveSource::Read(std::string_view path) const {
    return m_archive->Read(m_prefix + std::string(path));
}

bool ArchiveSource::Exists(std::string_view path) const {
    return m_archive->FileExists(m_prefix + std::string(path));
}

std::string ArchiveSource::Describe(std::string_view path) const {
    return PackagePath::Root(m_archive->Path()) + std::string(path);
}

namespace PackageFiles {
namespace {

std::shared_ptr<Archive> ArchiveOf(const PackagePath::Parts& parts) {
    return Archive::Shared(parts.archive);
}

}  // namespace

// A package path whose archive cannot be opened gives nothing; it is not tried on disk.
std::optional<Bytes> Read(std::string_view fullPath) {
    if (auto parts = PackagePath::Split(fullPath)) {
        auto archive = ArchiveOf(*parts);
        return archive ? archive->Read(parts->entry) : std::nullopt;
    }
    std::ifstream file{std::string(fullPath), std::ios::binary};
    if (!file) {
        return std::nullopt;
    }
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

bool FileExists(std::string_view fullPath) {
    if (auto parts = PackagePath::Split(fullPath)) {
        auto archive = ArchiveOf(*parts);
        return archive && archive->FileExists(parts->entry);
    }
    // With an error code the check does not throw: a path that cannot be examined answers false.
    std::error_code code;
    return std::filesystem::is_regular_file(std::string(fullPath), code);
}

bool FolderExists(std::string_view fullPath) {
    if (auto parts = PackagePath::Split(fullPath)) {
        auto archive = ArchiveOf(*parts);
        return archive && archive->FolderExists(parts->entry);
    }
    std::error_code code;
    return std::filesystem::is_directory(std::string(fullPath), code);
}

}  // namespace PackageFiles
}  // namespace Engine
