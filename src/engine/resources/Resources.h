#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

using Bytes = std::vector<std::uint8_t>;

/// Base of shared content: meshes, materials, textures, shaders, clips,
/// templates. Shared by shared_ptr; `Path` is where it was loaded from.
class Resource {
public:
    static constexpr bool kIsResource = true;

    virtual ~Resource() = default;
    const std::string& Path() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }

private:
    std::string m_path;
};

/// Thrown when content cannot be found or read; the message names the file.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where content bytes come from: a folder, or the package archive.
class FileSource {
public:
    virtual ~FileSource() = default;
    virtual std::optional<Bytes> Read(std::string_view path) const = 0;
    virtual bool Exists(std::string_view path) const = 0;
    /// A printable name for messages.
    virtual std::string Describe(std::string_view path) const = 0;
};

/// Files under a folder of the file system.
class FolderSource : public FileSource {
public:
    explicit FolderSource(std::string root);
    std::optional<Bytes> Read(std::string_view path) const override;
    bool Exists(std::string_view path) const override;
    std::string Describe(std::string_view path) const override;
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

/// The content store: loads resources by path through per-type loaders and
/// keeps each shared while anyone holds it. A path may name a part of a file
/// after '#' ("models/book.gltf#Cover"). Main thread only.
class Resources {
public:
    using Loader = std::function<std::shared_ptr<Resource>(std::string_view path)>;

    /// The sources searched, first added first.
    static void Mount(std::shared_ptr<FileSource> source);
    static bool IsMounted(const FileSource& source);
    static void UnmountAll();

    static std::optional<Bytes> ReadBytes(std::string_view path);
    static std::optional<std::string> ReadText(std::string_view path);
    /// The bytes, or ResourceError naming the file.
    static Bytes Require(std::string_view path);
    static bool Exists(std::string_view path);
    static std::string Describe(std::string_view path);

    /// Registers the loader of resources of C++ type `type`.
    static void RegisterLoader(const std::type_info& type, Loader loader);
    template <class T, class F>
    static void RegisterLoader(F load) {
        RegisterLoader(typeid(T),
                       [load](std::string_view path) -> std::shared_ptr<Resource> { return load(path); });
    }

    /// Loads or shares the resource; throws ResourceError.
    static std::shared_ptr<Resource> Load(const std::type_info& type, std::string_view path);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Load(typeid(T), path));
    }
    /// Adds a resource made in code under a path, so that loads share it.
    static void Add(const std::type_info& type, std::string_view path,
                    const std::shared_ptr<Resource>& resource);
    /// Forgets resources no one holds any more.
    static void Sweep();
    /// Forgets every shared resource, held or not: later loads read their sources again (after
    /// the files behind them changed), while holders keep what they have.
    static void Forget();
};

}  // namespace Engine
