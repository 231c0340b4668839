/*
 * Finds content bytes in the mounted sources and turns them into shared resources. Reads ask the
 * sources in mount order and take the first hit; loads go through the cache, then through the
 * loader registered for the type. All calls work on one store without locking. The cache holds
 * weak references, so the callers' pointers decide how long a resource lives.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>

namespace Engine {
namespace {

struct Store {
    std::vector<std::shared_ptr<FileSource>> sources;
    std::unordered_map<std::type_index, Resources::Loader> loaders;
    // Keyed by type as well as path, so the same path can be loaded as two types without a clash.
    std::map<std::pair<std::type_index, std::string>, std::weak_ptr<Resource>> cache;
};

// Built on first use, so loaders and sources can be registered during static initialisation.
Store& GetStore() {
    static Store store;
    return store;
}

// "models/book.gltf#Cover" becomes "models/book.gltf". Without a '#', find gives npos and substr
// keeps the whole path.
std::string FilePart(std::string_view path) {
    std::size_t hash = path.find('#');
    return std::string(path.substr(0, hash));
}

}  // namespace

FolderSource::FolderSource(std::string root) : m_root(std::move(root)) {}

std::optional<Bytes> FolderSource::Read(std::string_view path) const {
    std::ifstream file(std::filesystem::path(m_root) / std::filesystem::path(path), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

bool FolderSource::Exists(std::string_view path) const {
    // The error_code overload reports failure as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(m_root) / std::filesystem::path(path),
                                            error);
}

std::string FolderSource::Describe(std::string_view path) const {
    return (std::filesystem::path(m_root) / std::filesystem::path(path)).string();
}

void Resources::Mount(std::shared_ptr<FileSource> source) {
    GetStore().sources.push_back(std::move(source));
}

bool Resources::IsMounted(const FileSource& source) {
    const auto& sources = GetStore().sources;
    return std::any_of(sources.begin(), sources.end(),
                       [&](const auto& mounted) { return mounted.get() == &source; });
}

// The cache goes too, since its entries came from the sources being dropped. Loaders stay
// registered.
void Resources::UnmountAll() {
    GetStore().sources.clear();
    GetStore().cache.clear();
}

std::optional<Bytes> Resources::ReadBytes(std::string_view path) {
    std::string file = FilePart(path);
    for (const auto& source : GetStore().sources) {
        if (auto bytes = source->Read(file)) {
            return bytes;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadText(std::string_view path) {
    auto bytes = ReadBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

Bytes Resources::Require(std::string_view path) {
    auto bytes = ReadBytes(path);
    if (!bytes) {
        throw ResourceError(std::string(path) + ": no such file in the content");
    }
    return std::move(*bytes);
}

bool Resources::Exists(std::string_view path) {
    std::string file = FilePart(path);
    for (const auto& source : GetStore().sources) {
        if (source->Exists(file)) {
            return true;
        }
    }
    return false;
}

// Names the first source that has the file, the same search order as reading; if none has it, the
// file part of the path is returned.
std::string Resources::Describe(std::string_view path) {
    std::string file = FilePart(path);
    for (const auto& source : GetStore().sources) {
        if (source->Exists(file)) {
            return source->Describe(file);
        }
    }
    return file;
}

void Resources::RegisterLoader(const std::type_info& type, Loader loader) {
    GetStore().loaders[type] = std::move(loader);
}

std::shared_ptr<Resource> Resources::Load(const std::type_info& type, std::string_view path) {
    Store& store = GetStore();
    // The key keeps the part after '#', so two parts of one file are cached separately.
    auto key = std::make_pair(std::type_index(type), std::string(path));
    if (auto it = store.cache.find(key); it != store.cache.end()) {
        // An expired entry falls through to the loader and is overwritten below.
        if (auto shared = it->second.lock()) {
            return shared;
        }
    }
    auto loader = store.loaders.find(type);
    if (loader == store.loaders.end()) {
        throw ResourceError(std::string(path) + ": no loader for " + type.name());
    }
    std::shared_ptr<Resource> resource = loader->second(path);
    if (!resource) {
        throw ResourceError(std::string(path) + ": could not be loaded");
    }
    // Path and cache entry are set after the loader returns, so a failed load leaves nothing new
    // in the cache.
    resource->SetPath(std::string(path));
    store.cache[key] = resource;
    return resource;
}

// Replaces an entry already under this type and path. The cache does not own the resource, so the
// caller must keep it alive for later loads to share it.
void Resources::Add(const std::type_info& type, std::string_view path,
                    const std::shared_ptr<Resource>& resource) {
    resource->SetPath(std::string(path));
    GetStore().cache[{std::type_index(type), std::string(path)}] = resource;
}

void Resources::Sweep() {
    std::erase_if(GetStore().cache, [](const auto& entry) { return entry.second.expired(); });
}

void Resources::Forget() {
    GetStore().cache.clear();
}

}  // namespace Engine
