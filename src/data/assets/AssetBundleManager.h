#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/assets/Assets.h"
#include "engine/scene/Component.h"

namespace Oru {

/// The shared caches of the asset door: assets by group and lower-cased
/// name, and the objects of whole-group loads by their own names.
class BaseAsssetBundleManager : public Engine::Component {
public:
    static inline std::map<std::string, std::map<std::string, std::shared_ptr<Asset>>> s_loadedAssets;
    static inline std::map<std::string, std::map<std::string, ContentObject>> s_loadedTexture;

    static void AddAsset(const std::string& rawPath, const std::string& assetName,
                         std::shared_ptr<Asset> asset);
    static std::shared_ptr<Asset> GetAsset(const std::string& assetBundleName, const std::string& assetName);
    static void AddTexture(const std::string& rawPath, const std::string& assetName, ContentObject asset);
    template <class T>
    static std::shared_ptr<T> GetTexture(const std::string& assetBundleName, const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(FindTexture(assetBundleName, assetName));
    }
    static ContentObject FindTexture(const std::string& assetBundleName, const std::string& assetName);
};

/// The one door for content by (group, name): the "buildInfo" asset map turns
/// the pair into an asset path, and the registry (Assets) holds the record.
/// Start-up adds it to the persistent root. Main thread only.
class AssetBundleManager : public BaseAsssetBundleManager {
public:
    static constexpr const char* SUFFIX = ".rq";
    static constexpr const char* NULL_SPRITE = "res_uicommon/btn_com_1009";
    static constexpr const char* kBuildInfo = "buildInfo";
    static constexpr const char* kSceneSuffix = ".stage";

    using LoadedCallback = std::function<void(const std::string& rawPath, const std::string& realName)>;

    static inline std::map<std::string, std::vector<std::string>> m_s_buildInfos;
    static inline std::map<std::string, std::string> m_s_res_path_cache;
    static inline std::string m_s_curLang;
    static inline std::string m_s_defaultLang;

    /// The component; null before it woke.
    static AssetBundleManager* Instance();
    /// Reads "buildInfo" (an empty map, reported, when it is missing or malformed).
    static bool Initialize();
    /// The asset path of (group, name), or "".
    static std::string GetResPath(const std::string& rawPath, const std::string& realName);
    static const std::map<std::string, std::vector<std::string>>& GetBuildInfosDic() {
        return m_s_buildInfos;
    }
    static void ClearResPathCache() { m_s_res_path_cache.clear(); }

    /// Loads at once; the caller owns one reference. Null (with the error
    /// logged, and the registry entry keeping its reference) when the object
    /// is missing or no T.
    template <class T>
    static std::shared_ptr<Asset> LoadResource(const std::string& rawPath, const std::string& realName) {
        std::shared_ptr<Asset> asset = StartLoad(rawPath, realName, typeid(T), false);
        return FinishLoad(rawPath, realName, asset, std::dynamic_pointer_cast<T>(asset->asset) != nullptr);
    }
    /// The object of a (group, name) pair for a caller that keeps the object itself, or null:
    /// the load's reference goes back at once, so that the record's bundle closes once nothing
    /// else holds it (a level's bundle when the level goes) while the object lives on with the caller.
    template <class T>
    static std::shared_ptr<T> LoadObject(const std::string& rawPath, const std::string& realName) {
        std::shared_ptr<Asset> asset = LoadResource<T>(rawPath, realName);
        if (!asset) {
            return nullptr;
        }
        auto object = std::dynamic_pointer_cast<T>(asset->asset);
        asset->Release();
        return object;
    }
    /// Loads over the coming frames; `callback` on success only.
    template <class T>
    static void LoadResourceAsync(const std::string& rawPath, const std::string& realName,
                                  LoadedCallback callback) {
        LoadAsync(rawPath, realName, typeid(T), std::move(callback));
    }
    /// Loads the (group, name) entries one after another, reporting each; a
    /// failure ends the chain.
    static void LoadResourcesQAsync(std::vector<std::pair<std::string, std::string>> needLoadDic,
                                    LoadedCallback progressCallback);
    /// Every object of the bundle that holds the asset path; null when none.
    static std::vector<ContentObject>* LoadAllResource(const std::string& rawPath,
                                                       const std::string& realName,
                                                       const std::type_info& type,
                                                       Engine::Component* bindSpriteObj);
    /// A named object of a sheet (the asset whose group and name are both
    /// `bundleName`), its sheet kept while `bindSpriteObj`'s node lives.
    ContentObject GetSpriteObj(Engine::Component* bindSpriteObj, const std::string& bundleName,
                               const std::string& spriteName, const std::type_info& type);
    /// GetSpriteObj when the object is a T, else the fallback sprite, else null.
    template <class T>
    std::shared_ptr<T> LoadSprite(Engine::Component* bindSpriteObj, const std::string& bundleName,
                                  const std::string& spriteName) {
        if (auto sprite = std::dynamic_pointer_cast<T>(
                GetSpriteObj(bindSpriteObj, bundleName, spriteName, typeid(T)))) {
            return sprite;
        }
        auto [group, name] = FallbackSprite();
        return std::dynamic_pointer_cast<T>(GetSpriteObj(bindSpriteObj, group, name, typeid(T)));
    }
    static std::shared_ptr<Asset> LoadLevelAsync(const std::string& rawPath, const std::string& realName,
                                                 bool isAdditive);
    void LoadScenesAsync(const std::string& bundleName, const std::string& realName, bool isAdd,
                         std::function<void()> callback);
    /// The release pass before a scene change: reports (i, total) for every
    /// registered asset, gives back one reference of each finished scene file,
    /// then empties the loaded-asset cache.
    static void StartUnload(const std::function<void()>& isFinish,
                            const std::function<void(int, int)>& progress, bool force);
    /// The reset after a content update; `finish` one frame later, once "buildInfo" was read again.
    static void ResetManifestAsset(std::function<void()> finish);
    static void AutoReleaseOnDestroy(Engine::Node* node, std::shared_ptr<Asset> asset);

    /// Scripts name the kind they load: `LoadResource(group, name, kind)` for
    /// "Template", "Sprite", "Texture" or "Material"; `LoadResourceAsync` loads
    /// audio clips.
    static void Describe(Engine::TypeBuilder<AssetBundleManager>& type);

private:
    void Awake() override;
    void OnDestroy() override;
    static AssetBundleManager& Runner();
    static std::shared_ptr<Asset> StartLoad(const std::string& rawPath, const std::string& realName,
                                            const std::type_info& type, bool async);
    static std::shared_ptr<Asset> FinishLoad(const std::string& rawPath, const std::string& realName,
                                             std::shared_ptr<Asset> asset, bool isWanted);
    static void LoadAsync(const std::string& rawPath, const std::string& realName, const std::type_info& type,
                          LoadedCallback callback);
    static std::pair<std::string, std::string> FallbackSprite();
    Engine::Routine InstantiateSceneNodeAsync(std::string rawPath, std::string realName,
                                              std::shared_ptr<Asset> asset, LoadedCallback callback);
    Engine::Routine ELoadScenesAsync(std::string bundleName, std::string assetName,
                                     std::function<void()> callback);
    Engine::Routine ReInit(std::function<void()> finish);
    /// After a content update: the started bundles start again on the installed files.
    static void RestartBundles();
};

}  // namespace Oru
