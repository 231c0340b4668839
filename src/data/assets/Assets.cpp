/*
 * Keeps one shared record per asset path: a load finds or makes the record and retains it, and a
 * per-frame sweep unloads the finished records whose count has fallen to zero, then sweeps the
 * bundle table. Start-up has a fixed order, the platform bundle first and then the manifest
 * bundle, whose text fills Assets::manifest; that list decides whether a path is read from a
 * bundle or from the packaged resources. A second component ties a record's reference to the life
 * of a scene node. The scene records at the end only open and hold a bundle, without taking an
 * object out of it.
 */
#include "data/assets/Assets.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/lifetime/SingletonSceneNode.h"
#include "core/log/Log.h"
#include "data/assets/BundleAsset.h"
#include "data/assets/SceneAsset.h"
#include "data/assets/TextAsset.h"
#include "data/files/PathHelper.h"
#include "data/files/Utility.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace Oru {
namespace {

constexpr const char* kNodeName = "Assets";
constexpr const char* kManifestBundle = "manifest.rq";
// Has no suffix, unlike the name above. RemapVariantName compares only the part before the first
// dot, so both spellings pick the same variant when the bundle manifest lists one.
constexpr const char* kManifestBundleAsync = "manifest";
constexpr const char* kGcListener = "Assets.GC";

ReleaseAssetOnDestroy* g_release = nullptr;

// Gives the load's reference back once the text has gone into Assets::manifest, so that a later
// sweep can close the bundle.
void ReadTextManifest(const std::shared_ptr<Bundle>& bundle) {
    if (auto text = bundle->LoadAsset<TextAsset>(Manifest::kFileName)) {
        Assets::manifest.Load(text->Text());
        bundle->Release();
    }
}

}  // namespace

bool Assets::Initialize() {
    Log::KT("===========true");
    return true;
}

void Assets::CheckInstance() {
    if (instance) {
        return;
    }
    Engine::Node* node = Engine::Node::Create(kNodeName);
    // The node has to outlive scene changes, since its Update drives the sweep.
    Engine::DontDestroyOnLoad(node);
    instance = node->AddComponent<Assets>();
}

// An empty path is logged and still returned. The result only becomes Bundles::dataPath;
// LoadInternal looks the platform file up again by name.
std::string Assets::PlatformBundlePath(bool warn) {
    std::string name = Utility::GetPlatformName();
    const ResFile& file = PathHelper::FullPathForFileName(name);
    if (file.FullPath.empty()) {
        Log::Error(fmt::format("Could not load {}", name));
    }
    if (warn) {
        Log::Warn("#########InitBundle: " + file.FullPath);
    }
    return file.FullPath;
}

bool Assets::InitializeBundle() {
    // The table returns an open bundle by name without reading it again, so it is emptied first;
    // otherwise a restart would get the old platform bundle back.
    Bundles::ClearCahe();
    Bundles::MountSource();
    if (!Bundles::Initialize(PlatformBundlePath(true))) {
        throw FileNotFoundError("bundle manifest not exist.");
    }
    // Depends on the Initialize above: without a bundle manifest this load returns null.
    std::shared_ptr<Bundle> bundle = Bundles::Load(kManifestBundle);
    if (!bundle) {
        throw FileNotFoundError("assets manifest not exist.");
    }
    ReadTextManifest(bundle);
    return true;
}

void Assets::InitializeAsync(std::function<void()> onComplete,
                             std::function<void(const std::string& why)> onFailed) {
    CheckInstance();
    Bundles::MountSource();
    instance->StartRoutine(instance->InitializeBundleAsync(PlatformBundlePath(false), std::move(onComplete),
                                                           std::move(onFailed)));
}

// The arguments are taken by value because the routine runs on after its caller returned; `failed`
// refers to the copy of onFailed kept in the routine's own frame.
Engine::Routine Assets::InitializeBundleAsync(std::string path, std::function<void()> onComplete,
                                              std::function<void(const std::string&)> onFailed) {
    auto failed = [&onFailed](const std::string& why) {
        if (onFailed) {
            onFailed(why);
        }
    };
    std::shared_ptr<Bundle> platform = Bundles::StartInitializeAsync(path);
    if (!platform) {
        failed("no platform bundle");
        co_return;
    }
    // Polling does the work here: isDone itself reads the file once a frame has passed since the
    // request.
    while (!platform->isDone()) {
        co_await Engine::NextFrame{};
    }
    // ReadManifest runs only when the bundle opened without an error, so an empty error in this
    // branch means that the manifest entry was missing or malformed.
    if (!platform->error.empty() || !Bundles::ReadManifest(platform)) {
        failed(platform->error.empty() ? "the platform bundle holds no bundle manifest" : platform->error);
        co_return;
    }
    std::shared_ptr<Bundle> bundle = Bundles::LoadAsync(kManifestBundleAsync);
    if (!bundle) {
        failed("no manifest bundle");
        co_return;
    }
    while (!bundle->isDone()) {
        co_await Engine::NextFrame{};
    }
    if (!bundle->error.empty()) {
        failed(bundle->error);
        co_return;
    }
    ReadTextManifest(bundle);
    if (onComplete) {
        onComplete();
    }
}

// A record already listed is returned as it is: the type and the mode of the first load stay, and
// later calls only add a reference. Each call retains once, so two loads of one path need two
// releases.
std::shared_ptr<Asset> Assets::FindOrCreate(const std::string& path,
                                            const std::function<std::shared_ptr<Asset>()>& make, bool all) {
    auto found = std::find_if(assets.begin(), assets.end(),
                              [&](const auto& asset) { return asset->assetPath == path; });
    std::shared_ptr<Asset> asset;
    if (found != assets.end()) {
        asset = *found;
    } else {
        asset = make();
        // Listed before it loads, so that a request for the same path made during the load finds
        // this record instead of making a second one.
        assets.push_back(asset);
        if (all) {
            asset->LoadAll();
        } else {
            asset->Load();
        }
    }
    asset->Retain();
    return asset;
}

// The game's content ships in bundles, and only the script package, the tables and the asset map
// stay among the packaged resources: a path that the text manifest lists is read from its bundle
// (whose reference the record holds until it is unloaded), any other path from the packaged
// resources.
std::shared_ptr<Asset> Assets::Load(const std::string& path, const std::type_info& type) {
    return FindOrCreate(
        path,
        [&] {
            return manifest.ContainsAsset(path) ? CreateAssetRuntime(path, type, false)
                                                : CreateResourcesAssetRuntime(path, type, false);
        },
        false);
}

std::shared_ptr<Asset> Assets::LoadAsync(const std::string& path, const std::type_info& type) {
    return FindOrCreate(
        path,
        [&] {
            return manifest.ContainsAsset(path) ? CreateAssetRuntime(path, type, true)
                                                : CreateResourcesAssetRuntime(path, type, true);
        },
        false);
}

// Shares the list with the single loads: if the path already has a record from Load, that one
// comes back and nothing more is loaded.
std::shared_ptr<Asset> Assets::LoadAll(const std::string& path, const std::type_info& type) {
    return FindOrCreate(
        path, [&] { return CreateAllAssetRuntime(path, type); }, true);
}

// Uses the asynchronous record too, so the bundle may not be open yet on return; the caller polls
// isDone.
std::shared_ptr<Asset> Assets::LoadScene(const std::string& path) {
    return LoadSceneAsync(path);
}

std::shared_ptr<Asset> Assets::LoadSceneAsync(const std::string& path) {
    return FindOrCreate(
        path, [&] { return CreateScenesAssetRuntime(path, typeid(Engine::Resource), true); }, false);
}

std::shared_ptr<Asset> Assets::CreateAssetRuntime(const std::string& path, const std::type_info& type,
                                                  bool asyncMode) {
    if (asyncMode) {
        return std::make_shared<BundleAssetAsync>(path, type);
    }
    return std::make_shared<BundleAsset>(path, type);
}

std::shared_ptr<Asset> Assets::CreateAllAssetRuntime(const std::string& path, const std::type_info& type) {
    return std::make_shared<BundleAllAsset>(path, type);
}

std::shared_ptr<Asset> Assets::CreateScenesAssetRuntime(const std::string& path, const std::type_info& type,
                                                        bool asyncMode) {
    if (asyncMode) {
        return std::make_shared<SceneAssetAsync>(path, type);
    }
    return std::make_shared<SceneAsset>(path, type);
}

std::shared_ptr<Asset> Assets::CreateResourcesAssetRuntime(const std::string& path,
                                                           const std::type_info& type, bool asyncMode) {
    if (asyncMode) {
        return std::make_shared<ResourcesAssetAsync>(path, type);
    }
    return std::make_shared<ResourcesAsset>(path, type);
}

// Lists the dependencies before the path itself, recursively, and relies on the manifest having no
// dependency cycle. Does nothing until the bundle manifest is read.
void Assets::Add2IgnoreList(const std::string& path) {
    if (!Bundles::manifest) {
        return;
    }
    for (const std::string& dependency : Bundles::manifest->GetAllDependencies(path)) {
        Add2IgnoreList(dependency);
    }
    if (!IsIgnoreRes(path)) {
        s_ignoreList.push_back(path);
    }
}

// Takes out this one path; dependencies added along with it stay listed.
void Assets::RemoveFromIgnoreList(const std::string& path) {
    auto found = std::find(s_ignoreList.begin(), s_ignoreList.end(), path);
    if (found != s_ignoreList.end()) {
        s_ignoreList.erase(found);
    }
}

bool Assets::IsIgnoreRes(const std::string& path) {
    return std::find(s_ignoreList.begin(), s_ignoreList.end(), path) != s_ignoreList.end();
}

void Assets::Sweep() {
    for (std::size_t i = 0; i < assets.size();) {
        // This copy keeps the record alive while it is unloaded and erased from the list.
        std::shared_ptr<Asset> asset = assets[i];
        // Update stands first so that it runs for each record in each pass, referenced or not; a
        // record still at work is kept even with no references.
        if (!asset->Update() && asset->references <= 0 && !IsIgnoreRes(asset->assetPath)) {
            Log::Info("卸载包 " + asset->assetPath);
            asset->Unload();
            assets.erase(assets.begin() + static_cast<std::ptrdiff_t>(i));
            // The index stays put, because the erase moved the next record into this place: after
            // erasing 1 of 0..2, the former 2 is at 1.
            continue;
        }
        ++i;
    }
    // Runs after the records, whose unloading gives bundle references back, so that a bundle freed
    // above can close in the same pass.
    Bundles::Update();
}

void Assets::Start() {
    Engine::SceneManager::SceneUnloaded().push_back(Engine::Delegate<void(const std::string&)>(
        this, kGcListener, [this](const std::string&) { StartRoutine(GC()); }));
}

void Assets::OnDestroy() {
    auto& listeners = Engine::SceneManager::SceneUnloaded();
    // Owner and name must equal those used in Start, or the listener would stay behind with a
    // pointer to a destroyed component.
    Engine::Delegate<void(const std::string&)> mine(this, kGcListener, nullptr);
    std::erase(listeners, mine);
    // Another instance being destroyed must not clear the registered one.
    if (instance == this) {
        instance = nullptr;
    }
}

// Puts the sweep one frame after the unload event instead of inside it.
Engine::Routine Assets::GC() {
    co_await Engine::NextFrame{};
    Engine::Resources::Sweep();
}

// --- ReleaseAssetOnDestroy

ReleaseAssetOnDestroy& ReleaseAssetOnDestroy::Instance() {
    if (!g_release) {
        // Awake sets g_release while the component is added, and the dereference below depends on
        // that.
        SingletonSceneNode::GetPersistentObject()->AddComponent<ReleaseAssetOnDestroy>();
    }
    return *g_release;
}

void ReleaseAssetOnDestroy::Awake() {
    if (!g_release) {
        g_release = this;
    }
}

void ReleaseAssetOnDestroy::OnDestroy() {
    if (g_release == this) {
        g_release = nullptr;
    }
}

void ReleaseAssetOnDestroy::Register(Engine::Node* node, std::shared_ptr<Asset> asset) {
    relationList.push_back({Engine::Ref<Engine::Node>(node), std::move(asset), 0});
}

void ReleaseAssetOnDestroy::Dispose(const std::shared_ptr<Asset>& asset) {
    if (asset) {
        asset->Release();
    }
}

// Counts time only once the node is gone. With steady frames of 0.02 s, the first pass finds 0 <
// 0.02 and adds 0.02, and the second finds 0.02 >= 0.02 and releases. A longer second frame puts
// the release off further, and a frame time of zero releases at once.
void ReleaseAssetOnDestroy::Update() {
    float frame = Engine::Time::DeltaTime();
    // Goes backwards so that an erase moves only entries already visited.
    for (std::size_t i = relationList.size(); i-- > 0;) {
        AssetData& entry = relationList[i];
        if (entry.go) {
            continue;
        }
        if (entry.delayTime >= frame) {
            Dispose(entry.asset);
            relationList.erase(relationList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        entry.delayTime += frame;
    }
    // A developer's look at what is loaded: the space key lists every record.
    if (Engine::Input::GetKeyDown(Engine::Key::Space)) {
        for (const auto& asset : Assets::assets) {
            Log::KT(fmt::format("=====inMemory: {} | {}", asset->assetPath, asset->references));
        }
    }
}

// --- scene records

void SceneAsset::OnLoad() {
    request = Bundles::Load(Assets::GetBundleName(assetPath));
}

void SceneAsset::OnUnload() {
    // Bundles::Load gives null while no bundle manifest is read.
    if (request) {
        request->Release();
    }
    request = nullptr;
}

void SceneAssetAsync::OnLoad() {
    request = Bundles::LoadAsync(Assets::GetBundleName(assetPath));
}

// A missing request or a failed bundle counts as done, so that waiting code does not hang; done
// therefore does not mean that the scene can be read.
bool SceneAssetAsync::isDone() {
    if (loadState == 2) {
        return true;
    }
    if (!request || HasBundleError(*request)) {
        return true;
    }
    if (BundleReady(*request)) {
        loadState = 2;
        return true;
    }
    return false;
}

void SceneAssetAsync::OnUnload() {
    BundleAsset::OnUnload();
    // Without the reset, a record loaded again would report done before its new request is.
    loadState = 0;
}

}  // namespace Oru
