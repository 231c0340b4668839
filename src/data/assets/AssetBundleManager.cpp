/*
 * Loads and caches content addressed by a group and a name. GetResPath turns the pair into an
 * asset path, using the packaged buildInfo map or else the text manifest, and Assets does the
 * loading. Finished records are kept in s_loadedAssets, while the single objects of a sheet go to
 * s_loadedTexture. Work that spans frames runs as routines, which the static calls start on the
 * component from Runner. Initialize has to fill the buildInfo map before lookups can use it, and
 * ResetManifestAsset drops the caches and repeats that step a frame later.
 */
#include "data/assets/AssetBundleManager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <fmt/format.h>
#include <rapidjson/document.h>

#include "core/lifetime/SingletonSceneNode.h"
#include "core/log/Log.h"
#include "data/assets/PackagedResources.h"
#include "data/files/PathHelper.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Fault.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace Oru {
namespace {

constexpr const char* kDefaultFolder = "Default";
// Set by Awake and cleared by OnDestroy; it does not own the component.
AssetBundleManager* g_instance = nullptr;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string WithoutSlash(std::string folder) {
    if (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

void LogMissing(const std::string& realName, const std::string& rawPath) {
    Log::Error(fmt::format("could not load res {} from {}", realName, rawPath));
}

/// The "buildInfo" map: "group@name" (lower case) → asset paths.
std::map<std::string, std::vector<std::string>> ReadBuildInfo() {
    std::map<std::string, std::vector<std::string>> infos;
    auto text = PackagedResources::ReadText(AssetBundleManager::kBuildInfo);
    if (!text) {
        Engine::Fault::Report("assets", "the packaged resources hold no buildInfo");
        return infos;
    }
    rapidjson::Document document;
    // Iterative parsing keeps its stack on the heap, so deeply nested JSON cannot exhaust the call
    // stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text->c_str(), text->size());
    if (document.HasParseError() || !document.IsObject()) {
        Engine::Fault::Report("assets", "buildInfo is not a JSON object");
        return infos;
    }
    for (const auto& member : document.GetObject()) {
        std::vector<std::string> paths;
        if (member.value.IsArray()) {
            for (const auto& path : member.value.GetArray()) {
                if (path.IsString()) {
                    paths.emplace_back(path.GetString());
                }
            }
        }
        // Keys are stored as written while GetResPath looks them up in lower case, so the file
        // itself must hold lower-case keys. A value that is not an array still gets an entry, with
        // no paths, and that entry counts as found.
        infos[member.name.GetString()] = std::move(paths);
    }
    return infos;
}

}  // namespace

void BaseAsssetBundleManager::AddAsset(const std::string& rawPath, const std::string& assetName,
                                       std::shared_ptr<Asset> asset) {
    if (asset) {
        // Only the asset name is folded to lower case; the group is kept as given. "Icon" and
        // "icon" in group "UI" share a record, but group "ui" is a different one. A later record
        // under the same key replaces the earlier one.
        s_loadedAssets[rawPath][Lower(assetName)] = std::move(asset);
    }
}

std::shared_ptr<Asset> BaseAsssetBundleManager::GetAsset(const std::string& assetBundleName,
                                                         const std::string& assetName) {
    auto group = s_loadedAssets.find(assetBundleName);
    if (group == s_loadedAssets.end()) {
        return nullptr;
    }
    auto found = group->second.find(Lower(assetName));
    return found == group->second.end() ? nullptr : found->second;
}

void BaseAsssetBundleManager::AddTexture(const std::string& rawPath, const std::string& assetName,
                                         ContentObject asset) {
    if (asset) {
        // Unlike AddAsset, this keeps the object's name as it is, so FindTexture is
        // case-sensitive.
        s_loadedTexture[rawPath][assetName] = std::move(asset);
    }
}

ContentObject BaseAsssetBundleManager::FindTexture(const std::string& assetBundleName,
                                                   const std::string& assetName) {
    auto group = s_loadedTexture.find(assetBundleName);
    if (group == s_loadedTexture.end()) {
        return nullptr;
    }
    auto found = group->second.find(assetName);
    return found == group->second.end() ? nullptr : found->second;
}

AssetBundleManager* AssetBundleManager::Instance() {
    return g_instance;
}

void AssetBundleManager::Awake() {
    g_instance = this;
}

void AssetBundleManager::OnDestroy() {
    // If a newer component has taken over the pointer in its Awake, destroying the older one must
    // leave it alone.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

AssetBundleManager& AssetBundleManager::Runner() {
    if (!g_instance) {
        // The dereference below relies on Awake having run by the time AddComponent returns, since
        // Awake is what sets g_instance.
        SingletonSceneNode::GetPersistentObject()->AddComponent<AssetBundleManager>();
    }
    return *g_instance;
}

bool AssetBundleManager::Initialize() {
    // The folder names lose one trailing slash and are lower-cased, so "EN/" becomes "en".
    m_s_curLang = Lower(WithoutSlash(PathHelper::GetCurLangPath()));
    m_s_defaultLang = Lower(WithoutSlash(I18nHelper::GetCurLangFolder(EnumI18nType::kDefault)));
    m_s_buildInfos = ReadBuildInfo();
    Assets::Initialize();
    return true;
}

std::string AssetBundleManager::GetResPath(const std::string& rawPath, const std::string& realName) {
    // Group "UI" and name "Icon" give the key "ui@icon", used for both the cache and the buildInfo
    // map.
    std::string key = Lower(fmt::format("{}@{}", rawPath, realName));
    if (auto cached = m_s_res_path_cache.find(key); cached != m_s_res_path_cache.end()) {
        return cached->second;
    }
    auto info = m_s_buildInfos.find(key);
    if (info == m_s_buildInfos.end()) {
        // The asset map is packaged and stays as the build made it, while a content update
        // brings bundles with assets it has never heard of: the text manifest, which comes with
        // the bundles, names those by path, under their first folder and file name.
        std::string path = Assets::manifest.FindByGroupAndName(rawPath, realName);
        if (!path.empty()) {
            // Only a path that was found is cached here. A miss is looked up again on the next
            // call, so a manifest that arrives later can still answer it.
            m_s_res_path_cache[key] = path;
        }
        return path;
    }
    std::string path;
    // A single path is taken as it is, whatever language folder it lies in.
    if (info->second.size() == 1) {
        path = info->second.front();
    } else {
        // With several paths, the first one containing the current language path wins and ends the
        // search; otherwise the last one containing "Default" is used. For "res/Default/a.png" and
        // "res/en/a.png" with the current path "en/", the second is chosen; with "fr/" the first
        // is. Both tests are case-sensitive.
        const std::string& current = PathHelper::GetCurLangPath();
        std::string fallback;
        for (const std::string& candidate : info->second) {
            if (candidate.find(kDefaultFolder) != std::string::npos) {
                fallback = candidate;
            }
            if (!current.empty() && candidate.find(current) != std::string::npos) {
                path = candidate;
                break;
            }
        }
        if (path.empty()) {
            path = fallback;
        }
    }
    // The result is cached even when no candidate matched and it is empty, and it stays until
    // ResetManifestAsset clears the cache.
    return m_s_res_path_cache[key] = path;
}

std::shared_ptr<Asset> AssetBundleManager::StartLoad(const std::string& rawPath, const std::string& realName,
                                                     const std::type_info& type, bool async) {
    std::string path = GetResPath(rawPath, realName);
    std::shared_ptr<Asset> asset = async ? Assets::LoadAsync(path, type) : Assets::Load(path, type);
    // The callback is stored in the record itself, so capturing a shared pointer would make the
    // record own itself and never be freed.
    std::weak_ptr<Asset> weak = asset;
    asset->unloadCallback = [rawPath, name = Lower(realName), weak] {
        auto held = weak.lock();
        // The cached entry is removed only if the record is still alive and nobody holds a
        // reference. The local shared pointer also keeps the record alive while its map entry is
        // erased.
        if (held && held->references <= 0) {
            if (auto group = s_loadedAssets.find(rawPath); group != s_loadedAssets.end()) {
                group->second.erase(name);
            }
        }
    };
    return asset;
}

std::shared_ptr<Asset> AssetBundleManager::FinishLoad(const std::string& rawPath, const std::string& realName,
                                                      std::shared_ptr<Asset> asset, bool isWanted) {
    // The caller decides whether the result is wanted. An unwanted one is logged and not cached,
    // and the caller gets null.
    if (!isWanted) {
        LogMissing(realName, rawPath);
        return nullptr;
    }
    AddAsset(rawPath, realName, asset);
    return asset;
}

void AssetBundleManager::LoadAsync(const std::string& rawPath, const std::string& realName,
                                   const std::type_info& type, LoadedCallback callback) {
    // An unresolved path is logged, but the load still goes ahead with the empty path. Whether it
    // produced anything is judged later, in InstantiateSceneNodeAsync.
    if (GetResPath(rawPath, realName).empty()) {
        LogMissing(realName, rawPath);
    }
    std::shared_ptr<Asset> asset = StartLoad(rawPath, realName, type, true);
    AssetBundleManager& runner = Runner();
    runner.StartRoutine(runner.InstantiateSceneNodeAsync(rawPath, realName, asset, std::move(callback)));
}

// The parameters are taken by value because the routine outlives the call that started it;
// references to the caller's strings could dangle after the first wait.
Engine::Routine AssetBundleManager::InstantiateSceneNodeAsync(std::string rawPath, std::string realName,
                                                              std::shared_ptr<Asset> asset,
                                                              LoadedCallback callback) {
    if (!asset) {
        co_return;
    }
    // This polling also drives the load: a ResourcesAssetAsync reads its file inside isDone.
    while (!asset->isDone()) {
        co_await Engine::NextFrame{};
    }
    // The callback is for success only. A load that ends with no object is logged, is not cached
    // and does not call it.
    if (!asset->asset) {
        LogMissing(realName, rawPath);
        co_return;
    }
    AddAsset(rawPath, realName, asset);
    if (callback) {
        callback(rawPath, realName);
    }
}

void AssetBundleManager::LoadResourcesQAsync(std::vector<std::pair<std::string, std::string>> needLoadDic,
                                             LoadedCallback progressCallback) {
    if (needLoadDic.empty()) {
        return;
    }
    // Loads the pairs strictly one after another. With a, b and c, it loads a, reports it, removes
    // it and calls itself with b and c, until the list is empty. The list sits behind a shared
    // pointer so that the copyable, const callback can still change it. An empty list returns at
    // once, without a progress call.
    auto rest = std::make_shared<std::vector<std::pair<std::string, std::string>>>(std::move(needLoadDic));
    auto [group, name] = rest->front();
    LoadAsync(group, name, typeid(Engine::Resource),
              [rest, progressCallback = std::move(progressCallback)](const std::string& loadedGroup,
                                                                     const std::string& loadedName) {
                  if (progressCallback) {
                      progressCallback(loadedGroup, loadedName);
                  }
                  rest->erase(rest->begin());
                  if (!rest->empty()) {
                      LoadResourcesQAsync(std::move(*rest), progressCallback);
                  }
              });
}

std::vector<ContentObject>* AssetBundleManager::LoadAllResource(const std::string& rawPath,
                                                                const std::string& realName,
                                                                const std::type_info& type,
                                                                Engine::Component* bindSpriteObj) {
    std::string path = GetResPath(rawPath, realName);
    if (path.empty()) {
        LogMissing(realName, rawPath);
        return nullptr;
    }
    std::shared_ptr<Asset> asset = Assets::LoadAll(path, type);
    std::weak_ptr<Asset> weak = asset;
    // On unload the group's named objects go in any case, but its cached records go only when this
    // record has no references left.
    asset->unloadCallback = [rawPath, name = Lower(realName), weak] {
        s_loadedTexture.erase(rawPath);
        auto held = weak.lock();
        if (held && held->references <= 0) {
            s_loadedAssets.erase(rawPath);
        }
    };
    AddAsset(rawPath, realName, asset);
    // Only a load bound to a component ties the record to that component's node and files the
    // single objects for FindTexture; other callers work from the returned array.
    if (bindSpriteObj) {
        AutoReleaseOnDestroy(bindSpriteObj->node(), asset);
        for (const ContentObject& object : asset->assetsArray) {
            std::string objectName = Manifest::GetAssetName(object->Path());
            // The key is the object's file name without its extension: "icon_01.png" is stored as
            // "icon_01". A name with no dot is kept whole, since substr accepts npos as its
            // length.
            AddTexture(rawPath, objectName.substr(0, objectName.rfind('.')), object);
        }
    }
    // The pointer leads into the record, so it is valid only as long as the record lives and keeps
    // its array.
    return &asset->assetsArray;
}

ContentObject AssetBundleManager::GetSpriteObj(Engine::Component* bindSpriteObj,
                                               const std::string& bundleName, const std::string& spriteName,
                                               const std::type_info& type) {
    if (ContentObject cached = FindTexture(bundleName, spriteName)) {
        // A sheet is filed with the bundle name as both group and asset name, because the first
        // request loads it that way through LoadAllResource below.
        if (std::shared_ptr<Asset> sheet = GetAsset(bundleName, bundleName)) {
            std::weak_ptr<Asset> weak = sheet;
            // This replaces the callback that LoadAllResource set. From here on, the bundle's
            // objects are dropped only if the count is 0 when the sheet unloads.
            sheet->unloadCallback = [bundleName, weak] {
                auto held = weak.lock();
                if (held && held->references <= 0) {
                    s_loadedTexture.erase(bundleName);
                }
            };
            // Each cache hit with a sheet record adds one reference, and a bound component's node
            // is registered to give it back.
            sheet->Retain();
            if (bindSpriteObj) {
                AutoReleaseOnDestroy(bindSpriteObj->node(), sheet);
            }
        }
        return cached;
    }
    LoadAllResource(bundleName, bundleName, type, bindSpriteObj);
    return FindTexture(bundleName, spriteName);
}

std::pair<std::string, std::string> AssetBundleManager::FallbackSprite() {
    std::string text = NULL_SPRITE;
    std::size_t slash = text.find('/');
    // Splits at the first slash, so "a/b/c" would give "a" and "b/c". With no slash, npos + 1
    // wraps to 0 and both halves are the whole text.
    return {text.substr(0, slash), text.substr(slash + 1)};
}

std::shared_ptr<Asset> AssetBundleManager::LoadLevelAsync(const std::string& rawPath,
                                                          const std::string& realName, bool) {
    std::string path = GetResPath(rawPath, realName);
    if (path.empty()) {
        LogMissing(realName, rawPath);
        // Callers must check for null: an unresolved scene gives no record at all.
        return nullptr;
    }
    return Assets::LoadSceneAsync(path);
}

void AssetBundleManager::LoadScenesAsync(const std::string& bundleName, const std::string& realName, bool,
                                         std::function<void()> callback) {
    StartRoutine(ELoadScenesAsync(bundleName, realName, std::move(callback)));
}

Engine::Routine AssetBundleManager::ELoadScenesAsync(std::string bundleName, std::string assetName,
                                                     std::function<void()> callback) {
    std::shared_ptr<Asset> scene = LoadLevelAsync(bundleName, assetName, false);
    if (!scene) {
        // The callback also runs when the scene cannot be resolved, so it signals the end of the
        // attempt and not success.
        if (callback) {
            callback();
        }
        co_return;
    }
    while (!scene->isDone()) {
        co_await Engine::NextFrame{};
    }
    // The scene is opened by name, and only after its content record is done.
    auto operation = Engine::SceneManager::LoadSceneAsync(assetName);
    if (!operation->IsDone()) {
        co_await Engine::NextFrame{};
    }
    if (callback) {
        callback();
    }
}

void AssetBundleManager::StartUnload(const std::function<void()>& isFinish,
                                     const std::function<void(int, int)>& progress, bool) {
    // Works on a copy of the registry, so callbacks that add or remove records cannot invalidate
    // the loop. The copy also keeps each record alive until the end.
    std::vector<std::shared_ptr<Asset>> registered = Assets::assets;
    int total = static_cast<int>(registered.size());
    int i = 0;
    for (const auto& asset : registered) {
        ++i;
        if (asset->isDone()) {
            const std::string& path = asset->assetPath;
            // The length check must come first: for a path shorter than the suffix the subtraction
            // would wrap around and compare would throw.
            bool sceneFile = path.size() >= std::char_traits<char>::length(kSceneSuffix) &&
                             path.compare(path.size() - std::char_traits<char>::length(kSceneSuffix),
                                          std::string::npos, kSceneSuffix) == 0;
            if (sceneFile) {
                asset->Release();
            } else if (asset->references > 0) {
                // Records other than scenes are not released here. One that is still referenced is
                // only logged, with a request to confirm that it need not be cleaned up.
                Log::Info(
                    fmt::format("引用计数为{},请确认是否是不需要清理的资源:{}", asset->references, path));
            }
        }
        if (progress) {
            // The count starts at 1, so three records report (1, 3), (2, 3) and (3, 3), including
            // those not yet done. An empty registry reports nothing.
            progress(i, total);
        }
    }
    s_loadedAssets.clear();
    if (isFinish) {
        isFinish();
    }
}

void AssetBundleManager::ResetManifestAsset(std::function<void()> finish) {
    s_loadedTexture.clear();
    s_loadedAssets.clear();
    m_s_res_path_cache.clear();
    // Release only lowers the count and unloads nothing, so the registry can be walked directly.
    // Records still loading keep their references.
    for (const auto& asset : Assets::assets) {
        if (asset->isDone()) {
            asset->Release();
        }
    }
    AssetBundleManager& runner = Runner();
    runner.StartRoutine(runner.ReInit(std::move(finish)));
}

Engine::Routine AssetBundleManager::ReInit(std::function<void()> finish) {
    // Everything after this wait happens in a later frame than the reset, so finish must be used
    // to learn when the new maps are in place.
    co_await Engine::NextFrame{};
    Initialize();
    // Runs after Initialize and before finish, so loads started from finish use the reopened
    // bundles.
    RestartBundles();
    Log::KT("重新载入AB相关文件: True");
    if (finish) {
        finish();
    }
}

void AssetBundleManager::RestartBundles() {
    // Without a bundle manifest no bundles are in use, and there is nothing to reopen.
    if (!Bundles::manifest) {
        return;
    }
    // The update may have replaced bundles that are open now, the current scene's among them:
    // they close, the manifests are read again, and what is loaded from here on comes from the
    // installed files. Objects the current scene holds stay with it until it goes.
    Engine::Resources::Forget();
    try {
        // A missing file is logged and goes no further, so ReInit still reaches its finish
        // callback. Other exceptions pass through.
        Assets::InitializeBundle();
    } catch (const FileNotFoundError& failure) {
        Log::Error(fmt::format("the bundles cannot start again: {}", failure.what()));
    }
}

void AssetBundleManager::AutoReleaseOnDestroy(Engine::Node* node, std::shared_ptr<Asset> asset) {
    ReleaseAssetOnDestroy::Instance().Register(node, std::move(asset));
}

namespace {

/// The kinds a script may load at once: the simple name of a resource type.
std::shared_ptr<Asset> LoadKind(const std::string& rawPath, const std::string& realName,
                                const std::string& kind) {
    // Everything up to the last dot is ignored, so "Engine.Sprite" and "Sprite" select the same
    // type.
    std::string_view simple = kind;
    if (std::size_t dot = simple.rfind('.'); dot != std::string_view::npos) {
        simple = simple.substr(dot + 1);
    }
    if (simple == "Template") {
        return AssetBundleManager::LoadResource<Engine::Template>(rawPath, realName);
    }
    if (simple == "Sprite") {
        return AssetBundleManager::LoadResource<Engine::Sprite>(rawPath, realName);
    }
    if (simple == "Texture") {
        return AssetBundleManager::LoadResource<Engine::Texture>(rawPath, realName);
    }
    if (simple == "Material") {
        return AssetBundleManager::LoadResource<Engine::Material>(rawPath, realName);
    }
    // Each type needs its own template call above, so an unlisted kind is refused with an
    // exception and not loaded as something else.
    throw std::invalid_argument("LoadResource: scripts load a Template, Sprite, Texture or Material, not " +
                                kind);
}

}  // namespace

void AssetBundleManager::Describe(Engine::TypeBuilder<AssetBundleManager>& type) {
    using Loaded = Engine::Delegate<void(std::string, std::string)>;
    type.Base<Engine::Component>()
        .Static("Instance", &AssetBundleManager::Instance)
        .Static("LoadResource", &LoadKind)
        .Static(
            "LoadResourceAsync",
            +[](const std::string& rawPath, const std::string& realName, const Loaded& loaded) {
                // Scripts have no choice of type here: this entry loads an AudioClip. The delegate
                // is copied into the callback because the load finishes after this call has
                // returned.
                LoadResourceAsync<Engine::AudioClip>(
                    rawPath, realName,
                    [loaded](const std::string& path, const std::string& name) { loaded(path, name); });
            })
        .Static(
            "LoadSprite", +[](AssetBundleManager* manager, Engine::Component* bindSpriteObj,
                              const std::string& bundleName, const std::string& spriteName) {
                // Registered as a static, so the script passes the manager as the first argument,
                // and it must not be null.
                return manager->LoadSprite<Engine::Sprite>(bindSpriteObj, bundleName, spriteName);
            });
}

}  // namespace Oru
