#include "data/assets/Bundle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "core/log/Log.h"
#include "core/studio/GameUtils.h"
#include "core/time/Runloop.h"
#include "data/assets/Assets.h"
#include "data/assets/TextAsset.h"
#include "data/files/PathHelper.h"
#include "data/files/Utility.h"
#include "engine/os/Package.h"
#include "engine/scene/Time.h"
#include "update/http/HttpDownloadTask.h"

namespace Oru {
namespace {

constexpr const char* kBundleScheme = "bundle:";
constexpr int kInactiveRank = std::numeric_limits<int>::max() - 1;
constexpr BundleHash kPlatformHash = {1, 0, 0, 0};
constexpr const char* kWebPrefixes[] = {"http://", "https://", "file://", "ftp://"};
constexpr const char* kFilePrefix = "file://";
constexpr int kDownloadTimeoutSeconds = 10;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Serves "bundle:NAME/ENTRY" from the open bundles, so that the content
/// store's loaders read objects out of bundles.
class BundleSource : public Engine::FileSource {
public:
    std::optional<Engine::Bytes> Read(std::string_view path) const override {
        auto [archive, entry] = Split(path);
        return archive ? archive->Read(entry) : std::nullopt;
    }
    bool Exists(std::string_view path) const override {
        auto [archive, entry] = Split(path);
        return archive && archive->FileExists(entry);
    }
    std::string Describe(std::string_view path) const override { return std::string(path); }

private:
    static std::pair<std::shared_ptr<Engine::Archive>, std::string> Split(std::string_view path) {
        if (path.substr(0, std::char_traits<char>::length(kBundleScheme)) != kBundleScheme) {
            return {};
        }
        path.remove_prefix(std::char_traits<char>::length(kBundleScheme));
        std::size_t slash = path.find('/');
        if (slash == std::string_view::npos) {
            return {};
        }
        auto found = Bundles::bundles.find(std::string(path.substr(0, slash)));
        if (found == Bundles::bundles.end() || !found->second->assetBundle()) {
            return {};
        }
        return {found->second->assetBundle(), std::string(path.substr(slash + 1))};
    }
};

/// Opens a bundle file, also one inside the package archive.
std::shared_ptr<Engine::Archive> OpenArchive(const std::string& path) {
    if (Engine::PackagePath::IsInside(path)) {
        auto bytes = Engine::PackageFiles::Read(path);
        return bytes ? Engine::Archive::OpenMemory(std::move(*bytes), path) : nullptr;
    }
    return Engine::Archive::Open(path);
}

}  // namespace

// --- Bundle

void Bundle::OnLoad() {
    m_archive = path.empty() ? nullptr : OpenArchive(path);
    if (!m_archive) {
        error = path + " LoadFromFile failed.";
    }
}

void Bundle::OnUnload() {
    m_archive = nullptr;
}

std::string Bundle::FindEntry(const std::string& assetName) {
    std::shared_ptr<Engine::Archive> archive = error.empty() ? assetBundle() : nullptr;
    if (!archive) {
        return "";
    }
    std::string wanted = Lower(assetName);
    for (const std::string& entry : archive->Entries()) {
        std::string file = Lower(Manifest::GetAssetName(entry));
        std::size_t dot = file.rfind('.');
        if (file == wanted || (dot != std::string::npos && file.substr(0, dot) == wanted)) {
            return entry;
        }
    }
    return "";
}

ContentObject Bundle::LoadEntry(const std::string& entry, const std::type_info& type) {
    std::shared_ptr<Engine::Archive> archive = assetBundle();
    if (type == typeid(TextAsset) || type == typeid(Engine::Resource)) {
        auto bytes = archive->Read(entry);
        if (!bytes) {
            return nullptr;
        }
        auto text = std::make_shared<TextAsset>();
        text->bytes = std::move(*bytes);
        text->SetPath(entry);
        return text;
    }
    std::string path = kBundleScheme + name + "/" + entry;
    if (!Engine::Resources::Exists(path)) {
        Engine::Resources::Mount(std::make_shared<BundleSource>());
    }
    try {
        return Engine::Resources::Load(type, path);
    } catch (const Engine::ResourceError&) {
        return nullptr;
    }
}

ContentObject Bundle::LoadAsset(const std::string& assetName, const std::type_info& type) {
    std::string entry = FindEntry(assetName);
    return entry.empty() ? nullptr : LoadEntry(entry, type);
}

std::shared_ptr<AssetRequest> Bundle::LoadAssetAsync(const std::string& assetName,
                                                     const std::type_info& type) {
    if (!error.empty() || !assetBundle()) {
        return nullptr;
    }
    return std::make_shared<AssetRequest>(weak_from_this(), assetName, type);
}

AssetRequest::AssetRequest(std::weak_ptr<Bundle> bundle, std::string assetName, const std::type_info& type)
    : m_bundle(std::move(bundle)),
      m_assetName(std::move(assetName)),
      m_type(&type),
      m_requestFrame(Engine::Time::FrameCount()) {}

bool AssetRequest::isDone() {
    if (!m_done && Engine::Time::FrameCount() > m_requestFrame) {
        m_done = true;
        if (std::shared_ptr<Bundle> bundle = m_bundle.lock()) {
            m_asset = bundle->LoadAsset(m_assetName, *m_type);
        }
    }
    return m_done;
}

std::vector<ContentObject> Bundle::LoadAllAssets(const std::type_info& type) {
    std::vector<ContentObject> objects;
    std::shared_ptr<Engine::Archive> archive = error.empty() ? assetBundle() : nullptr;
    if (!archive) {
        return objects;
    }
    for (const std::string& entry : archive->Entries()) {
        if (!entry.empty() && entry.back() != '/') {
            if (ContentObject object = LoadEntry(entry, type)) {
                objects.push_back(std::move(object));
            }
        }
    }
    return objects;
}

void BundleAsync::OnLoad() {
    m_requested = !path.empty();
    m_requestFrame = Engine::Time::FrameCount();
    if (!m_requested) {
        error = path + " LoadFromFileAsync falied.";
    }
}

bool BundleAsync::isDone() {
    if (!error.empty()) {
        return true;
    }
    if (m_archive) {
        return true;
    }
    if (!m_requested || Engine::Time::FrameCount() <= m_requestFrame) {
        return false;
    }
    m_requested = false;
    Bundle::OnLoad();
    return true;
}

std::shared_ptr<Engine::Archive> BundleAsync::assetBundle() {
    return error.empty() ? m_archive : nullptr;
}

std::string BundleWeb::CachePath(const std::string& url, const BundleHash& version) {
    // A digest names the file, so that nothing in the address reaches the path.
    std::string key =
        fmt::format("{}#{:08x}{:08x}{:08x}{:08x}", url, version[0], version[1], version[2], version[3]);
    return PathHelper::DataPath() + kCacheFolder + Tallowick::Utils::GameUtils::GetMD5(key) +
           Utility::SUFFIX.data();
}

void BundleWeb::OnLoad() {
    if (path.rfind(kFilePrefix, 0) == 0) {
        path = path.substr(std::char_traits<char>::length(kFilePrefix));
        BundleAsync::OnLoad();
        return;
    }
    std::string cached = CachePath(path, version);
    if (std::filesystem::exists(cached)) {
        path = cached;
        BundleAsync::OnLoad();
        return;
    }
    Runloop::Instance();  // the download reports through it
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(cached).parent_path(), ignored);
    auto download = std::make_shared<Download>();
    m_download = download;
    auto request = std::make_shared<HttpRequest>(path);
    request->SetGetMethod();
    request->SetTimeout(kDownloadTimeoutSeconds);
    auto task = std::make_shared<HttpDownloadTask>();
    task->SetSavePath(cached);
    task->SetOnTaskProgressCallback([download](HttpDownloadTask&, std::int64_t current, std::int64_t total) {
        download->progress = total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
    });
    task->SetOnTaskFinishCallback([download, url = path](HttpDownloadTask&, const ErrorPtr& failure) {
        download->finished = true;
        if (failure) {
            download->error = url + " LoadFromFileAsync falied. " + failure->Description.value_or("");
        }
    });
    path = cached;
    task->Start(std::move(request));
}

bool BundleWeb::isDone() {
    if (m_download) {
        if (!m_download->finished) {
            return false;
        }
        if (!m_download->error.empty()) {
            error = m_download->error;
        } else {
            BundleAsync::OnLoad();
        }
        m_download = nullptr;
    }
    return BundleAsync::isDone();
}

float BundleWeb::progress() {
    if (m_download) {
        return m_download->progress;
    }
    return BundleAsync::progress();
}

// --- Bundles

bool Bundles::ReadManifest(const std::shared_ptr<Bundle>& platform) {
    std::shared_ptr<Engine::Archive> archive = platform->assetBundle();
    auto text = archive ? archive->Read(BundleManifest::kEntryName) : std::nullopt;
    if (!text) {
        return false;
    }
    try {
        manifest = BundleManifest::Parse(std::string(text->begin(), text->end()));
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

bool Bundles::Initialize(const std::string& path) {
    activeVariants.clear();
    dataPath = path;
    std::shared_ptr<Bundle> platform = LoadInternal(Utility::GetPlatformName(), true, false);
    return platform && platform->error.empty() && ReadManifest(platform);
}

std::shared_ptr<Bundle> Bundles::StartInitializeAsync(const std::string& path) {
    activeVariants.clear();
    dataPath = path;
    return LoadInternal(Utility::GetPlatformName(), true, true);
}

std::shared_ptr<Bundle> Bundles::Load(const std::string& assetBundleName) {
    return LoadInternal(assetBundleName, false, false);
}

std::shared_ptr<Bundle> Bundles::LoadAsync(const std::string& assetBundleName) {
    return LoadInternal(assetBundleName, false, true);
}

std::shared_ptr<Bundle> Bundles::LoadInternal(const std::string& assetBundleName,
                                              bool isLoadingAssetBundleManifest, bool asyncRequest, int depth,
                                              const std::string& main) {
    std::string name = assetBundleName;
    if (!isLoadingAssetBundleManifest) {
        if (!manifest) {
            return nullptr;
        }
        name = RemapVariantName(name);
    }
    std::string url = PathHelper::FullPathForFileName(name).FullPath;
    if (auto found = bundles.find(name); found != bundles.end()) {
        ++found->second->references;
        return found->second;
    }
    BundleHash hash = isLoadingAssetBundleManifest ? kPlatformHash : manifest->GetAssetBundleHash(name);
    std::shared_ptr<Bundle> bundle;
    bool web = std::any_of(std::begin(kWebPrefixes), std::end(kWebPrefixes),
                           [&](const char* prefix) { return url.rfind(prefix, 0) == 0; });
    if (web) {
        bundle = std::make_shared<BundleWeb>(url, hash);
    } else if (asyncRequest) {
        bundle = std::make_shared<BundleAsync>(url, hash);
    } else {
        bundle = std::make_shared<Bundle>(url, hash);
    }
    bundle->name = name;
    bundles[name] = bundle;
    bundle->Load();
    if (!isLoadingAssetBundleManifest) {
        LoadDependencies(bundle, name, asyncRequest, depth + 1, main);
    }
    ++bundle->references;
    return bundle;
}

void Bundles::LoadDependencies(const std::shared_ptr<Bundle>& bundle, const std::string& assetBundleName,
                               bool asyncRequest, int depth, const std::string& main) {
    for (const std::string& dependency : manifest->GetAllDependencies(assetBundleName)) {
        if (std::shared_ptr<Bundle> opened = LoadInternal(dependency, false, asyncRequest, depth, main)) {
            bundle->dependencies.push_back(opened);
        }
    }
}

void Bundles::UnloadDependencies(Bundle& bundle) {
    for (const auto& dependency : bundle.dependencies) {
        --dependency->references;
    }
    bundle.dependencies.clear();
}

void Bundles::Update() {
    std::vector<std::shared_ptr<Bundle>> closing;
    for (const auto& [name, bundle] : bundles) {
        if (bundle->isDone() && bundle->references <= 0) {
            closing.push_back(bundle);
        }
    }
    for (const auto& bundle : closing) {
        bundles.erase(bundle->name);
        bundle->Unload();
        UnloadDependencies(*bundle);
    }
}

void Bundles::ClearCahe() {
    for (const auto& [name, bundle] : bundles) {
        bundle->Unload();
        UnloadDependencies(*bundle);
    }
    bundles.clear();
}

std::string Bundles::RemapVariantName(const std::string& assetBundleName) {
    if (!manifest) {
        return assetBundleName;
    }
    std::string base = assetBundleName.substr(0, assetBundleName.find('.'));
    int bestRank = std::numeric_limits<int>::max();
    std::string best;
    for (const std::string& variant : manifest->GetAllAssetBundlesWithVariant()) {
        std::size_t dot = variant.find('.');
        if (variant.substr(0, dot) != base) {
            continue;
        }
        std::string suffix = dot == std::string::npos ? "" : variant.substr(dot + 1);
        auto active = std::find(activeVariants.begin(), activeVariants.end(), suffix);
        int rank = active == activeVariants.end() ? kInactiveRank
                                                  : static_cast<int>(active - activeVariants.begin());
        if (rank < bestRank) {
            bestRank = rank;
            best = variant;
        }
    }
    if (best.empty()) {
        return assetBundleName;
    }
    if (bestRank == kInactiveRank) {
        Log::Warn("Ambigious asset bundle variant chosen because there was no matching active variant: " +
                  best);
    }
    return best;
}

std::string Bundles::GetDataPath(const std::string& bundleName) {
    for (const auto& callback : overrideBaseDownloadingURL) {
        std::string path = callback(bundleName);
        if (!path.empty()) {
            return path;
        }
    }
    return dataPath;
}

std::optional<std::string> ReadSceneText(std::string_view name) {
    for (const auto& [bundleName, bundle] : Bundles::bundles) {
        std::shared_ptr<Engine::Archive> archive = bundle->error.empty() ? bundle->assetBundle() : nullptr;
        if (!archive) {
            continue;
        }
        for (const char* extension : {".json", ".stage"}) {
            std::string entry = bundle->FindEntry(std::string(name) + extension);
            if (auto bytes = entry.empty() ? std::nullopt : archive->Read(entry)) {
                return std::string(bytes->begin(), bytes->end());
            }
        }
    }
    return Engine::Resources::ReadText("scenes/" + std::string(name) + ".json");
}

}  // namespace Oru
