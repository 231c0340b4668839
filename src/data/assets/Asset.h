#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/resources/Resources.h"

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Oru {

using ContentObject = std::shared_ptr<Engine::Resource>;

/// The small logger base of assets and bundles; its shortcuts write nothing.
class Logger {
public:
    enum class LogMode { All = 0, JustErrors = 1 };
    enum class LogType { Info = 0, Warning = 1, Error = 2 };
    static inline LogMode logMode = LogMode::JustErrors;

    static void L(LogType type, const std::string& tag, const std::string& message);
    void I(const std::string&) {}
    void W(const std::string&) {}
    void E(const std::string&) {}
};

/// One piece of content loaded by path, with its reference count and its
/// completion listeners. Records are shared by path in the registry (Assets)
/// and unloaded by its per-frame sweep once their count is 0. Main thread only.
class Asset : public Logger {
public:
    int references = 0;
    std::string assetPath;
    const std::type_info* assetType = nullptr;
    using CompletedListener = Engine::Delegate<void(Asset&)>;
    std::vector<CompletedListener> completed;
    std::function<void()> unloadCallback;
    ContentObject asset;
    std::vector<ContentObject> assetsArray;

    Asset(std::string path, const std::type_info& type) : assetPath(std::move(path)), assetType(&type) {}
    virtual ~Asset() = default;

    /// For a routine that waits on the record: true while it loads.
    bool MoveNext() { return !isDone(); }
    virtual bool isDone() { return true; }

    void Load() { OnLoad(); }
    void LoadAll() { OnLoadAll(); }
    /// Runs the completion listeners once when done; false once done.
    bool Update();
    void Unload();
    void Retain();
    void Release();
    void ForceRelease() { references = 0; }
    void AddCompletedLisenter(CompletedListener callback) { completed.push_back(std::move(callback)); }
    /// Removes the most recently added listener equal to `callback`.
    void RemoveCompletedLisenter(const CompletedListener& callback);

    /// Scripts read `asset` as the loaded object of its own kind.
    static void Describe(Engine::TypeBuilder<Asset>& type);

protected:
    virtual void OnLoad() {}
    virtual void OnLoadAll() {}
    virtual void OnUnload() {}
};

/// An asset of the packaged resources, loaded at once.
class ResourcesAsset : public Asset {
public:
    using Asset::Asset;
    /// The resource path: the text before the extension, after the last "/Resources/".
    static std::string GetReourcesPath(const std::string& assetPath);

protected:
    void OnLoad() override;
    void OnUnload() override { asset = nullptr; }
};

/// An asset of the packaged resources, loaded over the coming frames: the
/// request finishes in a later frame than the one that made it.
class ResourcesAssetAsync : public ResourcesAsset {
public:
    enum LoadState { kIdle = 0, kRequested = 1, kDone = 2 };
    int loadState = kIdle;

    using ResourcesAsset::ResourcesAsset;
    bool isDone() override;

protected:
    void OnLoad() override;
    void OnUnload() override;

private:
    long m_requestFrame = 0;
};

/// Loads a packaged resource of a type by its resource path (without
/// extension); null when there is none or it cannot be read as that type.
ContentObject LoadPackagedResource(const std::string& resourcePath, const std::type_info& type);

}  // namespace Oru
