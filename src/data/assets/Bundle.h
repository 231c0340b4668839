#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/assets/Asset.h"
#include "data/assets/Manifest.h"

namespace Engine {
class Archive;
}

namespace Oru {

class AssetRequest;

/// One open bundle: a ZIP archive of content files, found by asset path.
class Bundle : public Logger, public std::enable_shared_from_this<Bundle> {
public:
    int references = 0;
    std::string error;  ///< empty while healthy
    std::vector<std::shared_ptr<Bundle>> dependencies;
    std::string path;
    std::string name;
    BundleHash version{};

    Bundle(std::string url, BundleHash hash) : path(std::move(url)), version(hash) {}
    virtual ~Bundle() = default;

    virtual float progress() { return 1; }
    virtual bool isDone() { return true; }
    virtual std::shared_ptr<Engine::Archive> assetBundle() { return m_archive; }

    void Load() { OnLoad(); }
    void Unload() { OnUnload(); }
    void Retain() { ++references; }
    void Release() { --references; }

    /// The object of that entry, else of that file name (with or without its extension; the
    /// folders of a path are then not looked at); null when none.
    ContentObject LoadAsset(const std::string& assetName, const std::type_info& type);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName, typeid(T)));
    }
    /// The object of that name, read in a later frame; null when `error` is set or the bundle
    /// is not open.
    std::shared_ptr<AssetRequest> LoadAssetAsync(const std::string& assetName, const std::type_info& type);
    /// Every object of the bundle, read as `type`.
    std::vector<ContentObject> LoadAllAssets(const std::type_info& type);
    /// The entry of an asset by name, or "".
    std::string FindEntry(const std::string& assetName);

protected:
    virtual void OnLoad();
    virtual void OnUnload();
    ContentObject LoadEntry(const std::string& entry, const std::type_info& type);

    std::shared_ptr<Engine::Archive> m_archive;
};

/// An object of a bundle read in a later frame than the request. The request does not keep
/// its bundle open: a bundle closed before then answers no object.
class AssetRequest {
public:
    AssetRequest(std::weak_ptr<Bundle> bundle, std::string assetName, const std::type_info& type);

    bool isDone();
    float progress() { return isDone() ? 1.0f : 0.0f; }
    /// The object once done; null before, or when the bundle holds none of that name.
    ContentObject asset() { return isDone() ? m_asset : nullptr; }

private:
    std::weak_ptr<Bundle> m_bundle;
    std::string m_assetName;
    const std::type_info* m_type;
    long m_requestFrame;
    bool m_done = false;
    ContentObject m_asset;
};

/// A bundle opened over the coming frames: the open finishes in a later frame.
class BundleAsync : public Bundle {
public:
    using Bundle::Bundle;
    bool MoveNext() { return !isDone(); }
    bool isDone() override;
    float progress() override { return isDone() ? 1.0f : 0.0f; }
    std::shared_ptr<Engine::Archive> assetBundle() override;

protected:
    void OnLoad() override;

private:
    bool m_requested = false;
    long m_requestFrame = 0;
};

/// A bundle addressed by URL. A "file://" address opens like BundleAsync; an
/// "http://", "https://" or "ftp://" one is fetched into the download cache,
/// one file per address and version, and opens from there (at once when the
/// cache holds it already). A failed download sets `error`.
class BundleWeb : public BundleAsync {
public:
    static constexpr const char* kCacheFolder = "BundleCache/";

    using BundleAsync::BundleAsync;
    bool isDone() override;
    float progress() override;

    /// The cache file of an address and version, under the data root.
    static std::string CachePath(const std::string& url, const BundleHash& version);

protected:
    void OnLoad() override;

private:
    /// Written by the download's callbacks, which may outlive the bundle.
    struct Download {
        bool finished = false;
        std::string error;
        float progress = 0;
    };
    std::shared_ptr<Download> m_download;
    bool m_cached = false;  ///< opened from (or fetched into) the download cache
};

/// The open bundles by name. Main thread only.
class Bundles {
public:
    using OverrideDataPathDelegate = std::function<std::string(const std::string& bundleName)>;

    static inline std::vector<std::string> activeVariants;
    static inline std::string dataPath;
    static inline std::vector<OverrideDataPathDelegate> overrideBaseDownloadingURL;
    static inline std::shared_ptr<BundleManifest> manifest;
    static inline std::map<std::string, std::shared_ptr<Bundle>> bundles;

    /// The synchronous start: opens the platform bundle and reads its manifest.
    static bool Initialize(const std::string& path);
    /// The asynchronous start's first half: starts the platform bundle's open.
    static std::shared_ptr<Bundle> StartInitializeAsync(const std::string& path);
    /// Reads the bundle manifest of an opened platform bundle; false when it has none.
    static bool ReadManifest(const std::shared_ptr<Bundle>& platform);

    static std::shared_ptr<Bundle> Load(const std::string& assetBundleName);
    static std::shared_ptr<Bundle> LoadAsync(const std::string& assetBundleName);
    static std::shared_ptr<Bundle> LoadInternal(const std::string& assetBundleName,
                                                bool isLoadingAssetBundleManifest, bool asyncRequest,
                                                int depth = 0, const std::string& main = "");
    static void LoadDependencies(const std::shared_ptr<Bundle>& bundle, const std::string& assetBundleName,
                                 bool asyncRequest, int depth, const std::string& main);
    static void Unload(Bundle& bundle) { --bundle.references; }
    static void UnloadDependencies(Bundle& bundle);
    /// Closes the bundles that are done and unreferenced; their dependencies
    /// lose a reference and close in a later frame.
    static void Update();
    static void ClearCahe();
    static std::string RemapVariantName(const std::string& assetBundleName);
    static std::string GetDataPath(const std::string& bundleName);
    /// Puts the bundles into the content store (once): "bundle:NAME/ENTRY" and every path the
    /// text manifest lists resolve to the bundle that holds them.
    static void MountSource();
};

/// The text of a scene held in an open bundle ("NAME.json" or "NAME.stage"), else the
/// packaged scene "scenes/NAME.json"; the scene source of the engine's loader.
std::optional<std::string> ReadSceneText(std::string_view name);

}  // namespace Oru
