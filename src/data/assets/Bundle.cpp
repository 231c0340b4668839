#include "data/assets/Bundle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/log/Log.h"
#include "core/studio/GameUtils.h"
#include "core/time/Runloop.h"
#include "core/util/Utility.h"
#include "data/assets/Assets.h"
#include "data/assets/TextAsset.h"
#include "data/files/PathHelper.h"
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

BundleHash ParseHash(const std::string& text) {
    BundleHash hash{};
    if (text.size() != 32 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw std::invalid_argument("a bundle hash is 32 hexadecimal digits: " + text);
    }
    for (int i = 0; i < 4; ++i) {
        hash[i] = static_cast<std::uint32_t>(std::stoul(text.substr(i * 8, 8), nullptr, 16));
    }
    return hash;
}

/// The texts of a JSON array of bundle names.
std::vector<std::string> Names(const rapidjson::Value& list, const char* what) {
    std::vector<std::string> names;
    for (const auto& name : list.GetArray()) {
        if (!name.IsString()) {
            throw std::invalid_argument(std::string("the manifest's ") + what +
                                        " hold a name that is no text");
        }
        names.emplace_back(name.GetString(), name.GetStringLength());
    }
    return names;
}

}  // namespace

// --- BundleManifest

std::shared_ptr<BundleManifest> BundleManifest::Parse(const std::string& json) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        throw std::invalid_argument("the bundle manifest is not a JSON object");
    }
    auto manifest = std::make_shared<BundleManifest>();
    if (auto bundles = document.FindMember("bundles");
        bundles != document.MemberEnd() && bundles->value.IsObject()) {
        for (const auto& bundle : bundles->value.GetObject()) {
            if (!bundle.value.IsObject()) {
                throw std::invalid_argument(std::string("the manifest's bundle ") + bundle.name.GetString() +
                                            " is not an object");
            }
            Entry entry;
            if (auto hash = bundle.value.FindMember("hash");
                hash != bundle.value.MemberEnd() && hash->value.IsString()) {
                entry.hash = ParseHash(hash->value.GetString());
            }
            if (auto list = bundle.value.FindMember("dependencies");
                list != bundle.value.MemberEnd() && list->value.IsArray()) {
                entry.dependencies = Names(list->value, "dependencies");
            }
            manifest->bundles[bundle.name.GetString()] = std::move(entry);
        }
    }
    if (auto variants = document.FindMember("variants");
        variants != document.MemberEnd() && variants->value.IsArray()) {
        manifest->variants = Names(variants->value, "variants");
    }
    return manifest;
}

std::string BundleManifest::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("bundles");
    writer.StartObject();
    for (const auto& [name, entry] : bundles) {
        writer.Key(name.c_str());
        writer.StartObject();
        writer.Key("hash");
        writer.String(fmt::format("{:08x}{:08x}{:08x}{:08x}", entry.hash[0], entry.hash[1], entry.hash[2],
                                  entry.hash[3])
                          .c_str());
        writer.Key("dependencies");
        writer.StartArray();
        for (const std::string& dependency : entry.dependencies) {
            writer.String(dependency.c_str());
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndObject();
    writer.Key("variants");
    writer.StartArray();
    for (const std::string& variant : variants) {
        writer.String(variant.c_str());
    }
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

BundleHash BundleManifest::GetAssetBundleHash(const std::string& name) const {
    auto found = bundles.find(name);
    return found == bundles.end() ? BundleHash{} : found->second.hash;
}

std::vector<std::string> BundleManifest::GetAllDependencies(const std::string& name) const {
    auto found = bundles.find(name);
    return found == bundles.end() ? std::vector<std::string>{} : found->second.dependencies;
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : bundles) {
        names.push_back(name);
    }
    return names;
}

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
    task->SetOnTaskProgressCallback([download](HttpDownloadTask&, int current, int total) {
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

// --- Manifest

void Manifest::Init() {
    amap.clear();
    bmap.clear();
    allAssets.clear();
    allBundles.clear();
}

void Manifest::Load(const std::string& text) {
    Init();
    std::istringstream lines(text);
    std::string line;
    int current = -1;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string bundle = line.substr(0, colon);
            if (std::find(allBundles.begin(), allBundles.end(), bundle) != allBundles.end()) {
                Log::Error("发现重复的包名字，需要检查：" + bundle);
            }
            allBundles.push_back(bundle);
            current = static_cast<int>(allBundles.size()) - 1;
            continue;
        }
        // An asset line before the first bundle line belongs to no bundle and is skipped.
        if (current < 0) {
            continue;
        }
        const std::size_t start = line.find_first_not_of('\t');
        if (start == std::string::npos) {
            continue;  // only tabs
        }
        std::string asset = line.substr(start);
        bmap[allBundles[static_cast<std::size_t>(current)]].push_back(static_cast<int>(allAssets.size()));
        allAssets.push_back(asset);
        amap[asset] = current;
    }
}

std::string Manifest::GetBundleName(const std::string& assetPath) const {
    auto found = amap.find(assetPath);
    if (found == amap.end() || found->second >= static_cast<int>(allBundles.size())) {
        return "";
    }
    return allBundles[static_cast<std::size_t>(found->second)];
}

std::string Manifest::GetAssetName(const std::string& assetPath) {
    std::size_t slash = assetPath.find_last_of("/\\");
    return slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
}

bool Manifest::ContainsBundle(const std::string& bundle) const {
    return bmap.count(bundle) > 0 ||
           std::find(allBundles.begin(), allBundles.end(), bundle) != allBundles.end();
}

bool Manifest::ContainsAsset(const std::string& assetPath) const {
    return amap.count(assetPath) > 0;
}

std::vector<std::string> Manifest::GetBundleAssets(const std::string& bundleName) const {
    std::vector<std::string> assets;
    if (auto found = bmap.find(bundleName); found != bmap.end()) {
        for (int index : found->second) {
            assets.push_back(allAssets[static_cast<std::size_t>(index)]);
        }
    }
    return assets;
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

// --- Asset kinds

bool HasBundleError(const Bundle& bundle) {
    return !bundle.error.empty() ||
           std::any_of(bundle.dependencies.begin(), bundle.dependencies.end(),
                       [](const auto& dependency) { return !dependency->error.empty(); });
}

bool BundleReady(Bundle& bundle) {
    return bundle.isDone() && std::all_of(bundle.dependencies.begin(), bundle.dependencies.end(),
                                          [](const auto& dependency) { return dependency->isDone(); });
}

void BundleAsset::OnLoad() {
    request = Bundles::Load(Assets::GetBundleName(assetPath));
    if (request) {
        asset = request->LoadAsset(Manifest::GetAssetName(assetPath), *assetType);
    }
}

void BundleAsset::OnUnload() {
    if (request) {
        request->Release();
    }
    request = nullptr;
}

void BundleAssetAsync::OnLoad() {
    request = Bundles::LoadAsync(Assets::GetBundleName(assetPath));
}

bool BundleAssetAsync::isDone() {
    if (loadState == kDone) {
        return true;
    }
    if (!request || HasBundleError(*request)) {
        return true;
    }
    if (loadState == kRequested) {
        if (Engine::Time::FrameCount() <= m_requestFrame) {
            return false;
        }
        asset = request->LoadAsset(Manifest::GetAssetName(assetPath), *assetType);
        loadState = kDone;
        return true;
    }
    if (!BundleReady(*request)) {
        return false;
    }
    loadState = kRequested;
    m_requestFrame = Engine::Time::FrameCount();
    return false;
}

void BundleAssetAsync::OnUnload() {
    BundleAsset::OnUnload();
    loadState = kNotStarted;
}

void BundleAllAsset::OnLoadAll() {
    request = Bundles::Load(Assets::GetBundleName(assetPath));
    if (request) {
        assetsArray = request->LoadAllAssets(*assetType);
    }
}

void BundleAllAsset::OnUnload() {
    if (request) {
        request->Release();
    }
    request = nullptr;
}

}  // namespace Oru
