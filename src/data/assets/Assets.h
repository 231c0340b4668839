#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/assets/Asset.h"
#include "data/assets/Bundle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Oru {

/// A file the start cannot do without is missing.
class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The asset registry: finds or makes the record of a path, counts its
/// references and, once its node exists (InitializeAsync makes it), unloads
/// each frame the finished records that nobody references, then closes the
/// unreferenced bundles. Main thread only.
class Assets : public Engine::Component {
public:
    static inline Assets* instance = nullptr;
    static inline Manifest manifest;
    static inline std::vector<std::string> s_ignoreList;
    static inline std::vector<std::shared_ptr<Asset>> assets;

    static bool Initialize();
    static void CheckInstance();
    /// Makes the registry's node and starts the bundles over the coming
    /// frames; `onComplete` runs once the text manifest is read (never on failure).
    /// `onFailed`, when given, hears why a start could not go on.
    static void InitializeAsync(std::function<void()> onComplete,
                                std::function<void(const std::string& why)> onFailed = nullptr);
    /// Starts the bundles at once; throws FileNotFoundError without them.
    static bool InitializeBundle();

    static std::shared_ptr<Asset> Load(const std::string& path, const std::type_info& type);
    template <class T>
    static std::shared_ptr<Asset> Load(const std::string& path) {
        return Load(path, typeid(T));
    }
    static std::shared_ptr<Asset> LoadAsync(const std::string& path, const std::type_info& type);
    template <class T>
    static std::shared_ptr<Asset> LoadAsync(const std::string& path) {
        return LoadAsync(path, typeid(T));
    }
    static std::shared_ptr<Asset> LoadAll(const std::string& path, const std::type_info& type);
    static std::shared_ptr<Asset> LoadScene(const std::string& path);
    static std::shared_ptr<Asset> LoadSceneAsync(const std::string& path);
    static void Unload(Asset& asset) { asset.Release(); }

    static void Add2IgnoreList(const std::string& path);
    static void RemoveFromIgnoreList(const std::string& path);
    static void RemoveAllIgnore() { s_ignoreList.clear(); }
    static bool IsIgnoreRes(const std::string& path);

    static const std::vector<std::string>& allAssetNames() { return manifest.allAssets; }
    static const std::vector<std::string>& allBundleNames() { return manifest.allBundles; }
    static std::string GetBundleName(const std::string& assetPath) {
        return manifest.GetBundleName(assetPath);
    }
    static std::string GetAssetName(const std::string& assetPath) {
        return Manifest::GetAssetName(assetPath);
    }

    static std::shared_ptr<Asset> CreateAssetRuntime(const std::string& path, const std::type_info& type,
                                                     bool asyncMode);
    static std::shared_ptr<Asset> CreateAllAssetRuntime(const std::string& path, const std::type_info& type);
    static std::shared_ptr<Asset> CreateScenesAssetRuntime(const std::string& path,
                                                           const std::type_info& type, bool asyncMode);
    static std::shared_ptr<Asset> CreateResourcesAssetRuntime(const std::string& path,
                                                              const std::type_info& type, bool asyncMode);

    /// The unused-content sweep after a scene unload.
    Engine::Routine GC();
    /// One pass of the per-frame sweep.
    static void Sweep();

private:
    void Start() override;
    void Update() override { Sweep(); }
    void OnDestroy() override;
    Engine::Routine InitializeBundleAsync(std::string path, std::function<void()> onComplete,
                                          std::function<void(const std::string&)> onFailed);
    static std::shared_ptr<Asset> FindOrCreate(const std::string& path,
                                               const std::function<std::shared_ptr<Asset>()>& make, bool all);
    static std::string PlatformBundlePath(bool warn);
};

/// One asset to give back once its node is gone.
struct AssetData {
    Engine::Ref<Engine::Node> go;
    std::shared_ptr<Asset> asset;
    float delayTime = 0;
};

/// Gives back an asset's reference about a frame after the node that used
/// it was destroyed. Created on first use on the persistent root.
class ReleaseAssetOnDestroy : public Engine::Component {
public:
    std::vector<AssetData> relationList;

    static ReleaseAssetOnDestroy& Instance();
    void Register(Engine::Node* node, std::shared_ptr<Asset> asset);
    static void Dispose(const std::shared_ptr<Asset>& asset);

private:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace Oru
