#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace Engine {

/// Paths into the package archive, as a handset names its packaged files:
/// "jar:file://" + archive path + "!/assets/" + the file inside.
namespace PackagePath {

constexpr std::string_view kScheme = "jar:file://";
constexpr std::string_view kAssets = "!/assets/";

struct Parts {
    std::string archive;  ///< the archive file
    std::string entry;    ///< the path inside it, "assets/..."
};

/// Whether the path points inside a package archive.
bool IsInside(std::string_view path);
/// The content root of an archive: "jar:file://ARCHIVE!/assets/".
std::string Root(std::string_view archive);
/// The parts of a package path, or nothing for any other path.
std::optional<Parts> Split(std::string_view path);

}  // namespace PackagePath

/// The files of a ZIP package archive. Safe from any thread: reads of one
/// archive take turns.
class Archive {
public:
    /// Opens the archive; null when it cannot be opened.
    static std::shared_ptr<Archive> Open(const std::string& path);
    /// An archive held in memory (a bundle inside the package archive); null when it is not one.
    static std::shared_ptr<Archive> OpenMemory(Bytes bytes, std::string name);
    /// The open archive of that file, opened once and kept; null when it cannot be opened.
    static std::shared_ptr<Archive> Shared(const std::string& path);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const std::string& Path() const { return m_path; }
    std::optional<Bytes> Read(std::string_view entry) const;
    bool FileExists(std::string_view entry) const;
    /// Whether any file lies below `folder` ("a/b" or "a/b/").
    bool FolderExists(std::string_view folder) const;
    std::vector<std::string> Entries() const;

private:
    struct Handle;
    Archive(std::string path, std::unique_ptr<Handle> handle);

    std::string m_path;
    std::unique_ptr<Handle> m_handle;
    Bytes m_memory;
};

/// Content read from a package archive below a prefix ("assets/" by default),
/// for `--phone` runs.
class ArchiveSource : public FileSource {
public:
    static constexpr std::string_view kAssetsPrefix = "assets/";

    /// Throws ResourceError when the archive cannot be opened.
    explicit ArchiveSource(const std::string& archive, std::string prefix = std::string(kAssetsPrefix));
    std::optional<Bytes> Read(std::string_view path) const override;
    bool Exists(std::string_view path) const override;
    std::string Describe(std::string_view path) const override;

private:
    std::shared_ptr<Archive> m_archive;
    std::string m_prefix;
};

/// Reads files by full path, whether on disk or inside a package archive.
namespace PackageFiles {

std::optional<Bytes> Read(std::string_view fullPath);
bool FileExists(std::string_view fullPath);
bool FolderExists(std::string_view fullPath);

}  // namespace PackageFiles
}  // namespace Engine
