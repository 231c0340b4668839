#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/assets/Asset.h"

namespace Engine {
class Archive;
}

namespace Oru {

/// A bundle's content hash: 128 bits as four words.
using BundleHash = std::array<std::uint32_t, 4>;

/// The bundle manifest of the platform bundle: every bundle's hash and
/// dependencies, and the variant bundles. Stored in the platform bundle as
/// the JSON entry "BundleManifest.json":
/// {"bundles": {"ui.rq": {"hash": "32 hex digits", "dependencies": ["common.rq"]}},
///  "variants": ["pics.hd", "pics.sd"]}; dependencies list direct and indirect ones.
class BundleManifest {
public:
    static constexpr const char* kEntryName = "BundleManifest.json";

    /// Throws std::invalid_argument for a malformed manifest.
    static std::shared_ptr<BundleManifest> Parse(const std::string& json);
    std::string ToJson() const;

    BundleHash GetAssetBundleHash(const std::string& name) const;
    std::vector<std::string> GetAllDependencies(const std::string& name) const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const { return variants; }
    std::vector<std::string> GetAllAssetBundles() const;

    struct Entry {
        BundleHash hash{};
        std::vector<std::string> dependencies;
    };
    std::map<std::string, Entry> bundles;
    std::vector<std::string> variants;
};

/// One open bundle: a ZIP archive of content files, found by asset path.
class Bundle : public Logger {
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

    /// The object of that name (a file name, with or without its extension); null when none.
    ContentObject LoadAsset(const std::string& assetName, const std::type_info& type);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName, typeid(T)));
    }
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
};

/// The framework's text manifest "Manifest.txt": which bundle holds each asset path.
class Manifest {
public:
    static constexpr const char* kFileName = "Manifest.txt";

    static inline std::map<std::string, int> amap;
    static inline std::map<std::string, std::vector<int>> bmap;
    std::vector<std::string> allAssets;
    std::vector<std::string> allBundles;

    void Load(const std::string& text);
    void Init();
    std::string GetBundleName(const std::string& assetPath) const;
    static std::string GetAssetName(const std::string& assetPath);
    bool ContainsBundle(const std::string& bundle) const;
    bool ContainsAsset(const std::string& assetPath) const;
    std::vector<std::string> GetBundleAssets(const std::string& bundleName) const;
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
};

/// An object of a bundle, loaded at once.
class BundleAsset : public Asset {
public:
    std::shared_ptr<Bundle> request;
    using Asset::Asset;

protected:
    void OnLoad() override;
    void OnUnload() override;
};

/// An object of a bundle, loaded once the bundle and its dependencies are open.
class BundleAssetAsync : public BundleAsset {
public:
    enum LoadState { kNotStarted = 0, kRequested = 1, kDone = 2 };
    int loadState = kNotStarted;
    using BundleAsset::BundleAsset;
    bool isDone() override;

protected:
    void OnLoad() override;
    void OnUnload() override;

private:
    long m_requestFrame = 0;
};

/// Every object of the bundle that holds the asset path.
class BundleAllAsset : public Asset {
public:
    std::shared_ptr<Bundle> request;
    using Asset::Asset;

protected:
    void OnLoadAll() override;
    void OnUnload() override;
};

/// The text of a scene held in an open bundle ("NAME.json" or "NAME.stage"), else the
/// packaged scene "scenes/NAME.json"; the scene source of the engine's loader.
std::optional<std::string> ReadSceneText(std::string_view name);

/// True when the bundle or one of its dependencies failed to open.
bool HasBundleError(const Bundle& bundle);
/// True when the bundle and all its dependencies are open.
bool BundleReady(Bundle& bundle);

}  // namespace Oru
