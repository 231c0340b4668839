/*
 * Opens bundle archives from disk or the web, keeps them in one table by name and reads content
 * objects out of them. LoadInternal resolves the variant and the file, makes the record, opens its
 * dependencies and counts a reference for each holder; Update later closes what is done and
 * unreferenced. Asynchronous bundles do their reading inside isDone, so they advance only when
 * polled, which Update does each pass. BundleSource connects the table to the resource store, so
 * reading a content path can open its bundle. The platform bundle comes first, because its
 * manifest supplies the variants, hashes and dependencies of the others.
 */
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
#include "data/assets/AssetBundleManager.h"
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
// One below the starting rank in RemapVariantName, so that an inactive variant beats having none
// but loses to any active one.
constexpr int kInactiveRank = std::numeric_limits<int>::max() - 1;
// Given to the platform bundle, which carries the manifest and so has no hash in it to be checked
// against; Bundle::OnLoad skips the test for this value.
constexpr BundleHash kPlatformHash = {1, 0, 0, 0};
constexpr const char* kWebPrefixes[] = {"http://", "https://", "file://", "ftp://"};
constexpr const char* kFilePrefix = "file://";
constexpr int kDownloadTimeoutSeconds = 10;

std::string Lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for the negative values that a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Serves content out of the bundles: "bundle:NAME/ENTRY" from the open bundle NAME, and a
/// content path that the text manifest lists from the bundle that holds it, so that the content
/// store's loaders, and the references between content files, read objects out of bundles.
/// A listed path whose bundle nobody holds opens it through the table for the read; unheld, it
/// closes again in the next sweep.
class BundleSource : public Engine::FileSource {
public:
    std::optional<Engine::Bytes> Read(std::string_view path) const override {
        auto [archive, entry] = Find(path);
        return archive ? archive->Read(entry) : std::nullopt;
    }
    // Goes through Find like Read does, so a mere existence test can open a bundle and read its
    // whole file.
    bool Exists(std::string_view path) const override {
        auto [archive, entry] = Find(path);
        return archive && archive->FileExists(entry);
    }
    std::string Describe(std::string_view path) const override {
        std::string bundle = Assets::GetBundleName(std::string(path));
        return bundle.empty() ? std::string(path) : std::string(path) + " (bundle " + bundle + ")";
    }

private:
    static std::pair<std::shared_ptr<Engine::Archive>, std::string> Find(std::string_view path) {
        if (path.substr(0, std::char_traits<char>::length(kBundleScheme)) == kBundleScheme) {
            return Split(path.substr(std::char_traits<char>::length(kBundleScheme)));
        }
        std::string entry(path);
        std::string bundle = Assets::GetBundleName(entry);
        if (bundle.empty()) {
            return {};
        }
        return {OpenFor(bundle), entry};
    }

    /// "NAME/ENTRY": a bundle name may hold "/" itself, so the longest open name wins.
    static std::pair<std::shared_ptr<Engine::Archive>, std::string> Split(std::string_view rest) {
        std::shared_ptr<Bundle> best;
        for (const auto& [name, bundle] : Bundles::bundles) {
            // The size test comes first, as it keeps the index in range. With "ui" and "ui/common"
            // open, "ui/common/a.png" fits both, and the longer name wins and leaves the entry
            // "a.png".
            if (rest.size() > name.size() && rest.substr(0, name.size()) == name &&
                rest[name.size()] == '/' && (!best || name.size() > best->name.size())) {
                best = bundle;
            }
        }
        if (!best || !best->assetBundle()) {
            return {};
        }
        return {best->assetBundle(), std::string(rest.substr(best->name.size() + 1))};
    }

    static std::shared_ptr<Engine::Archive> OpenFor(const std::string& bundleName) {
        // The table is keyed by the remapped name, so a lookup by the raw name could miss an open
        // bundle.
        std::string name = Bundles::RemapVariantName(bundleName);
        if (auto found = Bundles::bundles.find(name); found != Bundles::bundles.end()) {
            // An asynchronous open that has had its frame finishes now.
            found->second->isDone();
            return found->second->error.empty() ? found->second->assetBundle() : nullptr;
        }
        std::shared_ptr<Bundle> opened = Bundles::Load(name);
        if (!opened) {
            return nullptr;
        }
        // The reference goes back before the read. The caller holds the archive through its own
        // shared pointer, so the read still works if a sweep closes the bundle meanwhile.
        opened->Release();
        return opened->error.empty() ? opened->assetBundle() : nullptr;
    }
};

std::shared_ptr<BundleSource>& MountedSource() {
    // One object for the whole run, so that the mounted test and the mount speak of the same
    // source.
    static std::shared_ptr<BundleSource> source = std::make_shared<BundleSource>();
    return source;
}

/// A hash the manifest does not give: the platform bundle's, or one written by hand.
bool IsKnownHash(const BundleHash& hash) {
    return hash != BundleHash{} && hash != kPlatformHash;
}

}  // namespace

// Called at start-up and again before object loads; the test keeps it to a single mount.
void Bundles::MountSource() {
    if (!Engine::Resources::IsMounted(*MountedSource())) {
        Engine::Resources::Mount(MountedSource());
    }
}

// --- Bundle

void Bundle::OnLoad() {
    // The whole file is read and checked against the manifest's hash, so that a bundle cut short
    // or damaged on disk fails here, with a reason, instead of half-loading its content later.
    std::optional<Engine::Bytes> bytes = path.empty() ? std::nullopt : Engine::PackageFiles::Read(path);
    if (!bytes) {
        error = path + (path.empty() ? " LoadFromFile failed. No such file."
                                     : " LoadFromFile failed. The file cannot be read.");
        return;
    }
    if (IsKnownHash(version) && BundleManifest::HashOf(bytes->data(), bytes->size()) != version) {
        error = path + " LoadFromFile failed. The file does not match its hash in the bundle manifest.";
        return;
    }
    // The bytes move into the archive here, so the hash test has to come before this. From now on
    // the archive reads from memory, not from the file on disk.
    m_archive = Engine::Archive::OpenMemory(std::move(*bytes), path);
    if (!m_archive) {
        error = path + " LoadFromFile failed. The file is not a bundle archive.";
    }
}

void Bundle::OnUnload() {
    // Drops only the bundle's own hold; code that still has the shared pointer can finish reading.
    m_archive = nullptr;
}

// Tries the exact entry first, then compares file names without regard to case or folder, with or
// without the entry's extension: "Btn" finds "btn.png", but "btn.jpg" does not. When several
// entries fit, the first in archive order wins. Returns "" when nothing fits or the bundle is not
// open.
std::string Bundle::FindEntry(const std::string& assetName) {
    std::shared_ptr<Engine::Archive> archive = error.empty() ? assetBundle() : nullptr;
    if (!archive) {
        return "";
    }
    if (archive->FileExists(assetName)) {
        return assetName;
    }
    std::string wanted = Lower(Manifest::GetAssetName(assetName));
    for (const std::string& entry : archive->Entries()) {
        std::string file = Lower(Manifest::GetAssetName(entry));
        std::size_t dot = file.rfind('.');
        if (file == wanted || (dot != std::string::npos && file.substr(0, dot) == wanted)) {
            return entry;
        }
    }
    return "";
}

// Needs an open archive; the callers make sure of that. Text and untyped requests get the raw
// bytes in a new object on each call, while other types go through the resource store.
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
    // BundleSource resolves both path forms used below, so it has to be mounted before the load.
    Bundles::MountSource();
    // A file the text manifest lists under this bundle loads by its own path, so that it is one
    // object whether a record or a reference from other content asks for it.
    std::string path = Assets::GetBundleName(entry) == name ? entry : kBundleScheme + name + "/" + entry;
    // A resource error becomes null, the same answer as for a missing entry; other exceptions pass
    // on to the caller.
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

// Gives null instead of a request when the bundle has failed or is not open yet, so an
// asynchronous bundle must be done first. The request holds the bundle weakly and does not keep it
// from closing.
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

// The first poll in a later frame loads the object in full: requested in frame 100, it answers
// false in 100 and loads in 101. If the bundle is gone by then, the request is done without an
// object.
bool AssetRequest::isDone() {
    if (!m_done && Engine::Time::FrameCount() > m_requestFrame) {
        // Set before the load, so that a poll made during it cannot start a second one.
        m_done = true;
        if (std::shared_ptr<Bundle> bundle = m_bundle.lock()) {
            m_asset = bundle->LoadAsset(m_assetName, *m_type);
        }
    }
    return m_done;
}

// Entries ending in "/" are folders and are passed over. An entry that does not load as the type
// is left out, so the result can be shorter than the entry list.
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

// Only notes the request and its frame; the reading happens in isDone. An empty path fails at
// once, without waiting for a frame.
void BundleAsync::OnLoad() {
    m_requested = !path.empty();
    m_requestFrame = Engine::Time::FrameCount();
    if (!m_requested) {
        error = path + " LoadFromFileAsync falied. No such file.";
    }
}

// Answers true on failure as well, so callers look at `error` afterwards. The poll that finds a
// later frame reads and checks the whole file within that one call.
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

// Never starts the read itself: the result stays null until an isDone call has opened the archive.
std::shared_ptr<Engine::Archive> BundleAsync::assetBundle() {
    return error.empty() ? m_archive : nullptr;
}

// The version is part of the key, so a new version of the same address gets its own file and is
// never served from an older copy.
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
    // Has to be worked out while `path` still holds the address.
    std::string cached = CachePath(path, version);
    m_cached = true;
    if (std::filesystem::exists(cached)) {
        path = cached;
        BundleAsync::OnLoad();
        return;
    }
    Runloop::Instance();  // the download reports through it
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(cached).parent_path(), ignored);
    // The callbacks share this state instead of pointing at the bundle, so they stay valid if the
    // bundle goes away before the download ends.
    auto download = std::make_shared<Download>();
    m_download = download;
    auto request = std::make_shared<HttpRequest>(path);
    request->SetGetMethod();
    request->SetTimeout(kDownloadTimeoutSeconds);
    auto task = std::make_shared<HttpDownloadTask>();
    task->SetSavePath(cached);
    task->SetOnTaskProgressCallback([download](HttpDownloadTask&, std::int64_t current, std::int64_t total) {
        // 50 of 200 bytes gives 0.25; an unknown total gives 0 instead of a division by zero.
        download->progress = total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
    });
    // The address is copied into the callback because `path` names the cache file by the time it
    // runs.
    task->SetOnTaskFinishCallback([download, url = path](HttpDownloadTask&, const ErrorPtr& failure) {
        download->finished = true;
        if (failure) {
            download->error = url + " LoadFromFileAsync falied. " + failure->Description.value_or("");
        }
    });
    path = cached;
    task->Start(std::move(request));
}

// Goes through the download first and the open second. A download found finished in frame 200
// starts the open there, and the file is read from frame 201 on, as BundleAsync waits for a later
// frame. A failed download is done in the same call.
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
        // Dropped so that the step from download to open happens once.
        m_download = nullptr;
    }
    bool done = BundleAsync::isDone();
    if (done && !error.empty() && m_cached) {
        // A cached file that failed its check would fail every later open of this version.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        // Reached after a failed download too, where it clears whatever was saved. The flag is
        // reset so that later polls do not delete again.
        m_cached = false;
    }
    return done;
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

// The load's reference is not given back here, so the sweep leaves the platform bundle open.
bool Bundles::Initialize(const std::string& path) {
    activeVariants.clear();
    dataPath = path;
    std::shared_ptr<Bundle> platform = LoadInternal(Utility::GetPlatformName(), true, false);
    return platform && platform->error.empty() && ReadManifest(platform);
}

// The caller polls the result until it is done and then passes it to ReadManifest; until that
// succeeds, other loads lack the new manifest.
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

// Returns null only when an ordinary bundle is asked for without a manifest. A file that fails to
// open still gives a bundle, with `error` set, so callers have to test both.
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
    // An open entry is returned in whatever state it is: a plain Load can get an asynchronous
    // bundle that is not done, or one that failed. Its dependencies are not counted again, since
    // the record holds them once.
    if (auto found = bundles.find(name); found != bundles.end()) {
        ++found->second->references;
        return found->second;
    }
    BundleHash hash = isLoadingAssetBundleManifest ? kPlatformHash : manifest->GetAssetBundleHash(name);
    std::shared_ptr<Bundle> bundle;
    bool web = std::any_of(std::begin(kWebPrefixes), std::end(kWebPrefixes),
                           [&](const char* prefix) { return url.rfind(prefix, 0) == 0; });
    // Web bundles are asynchronous even for a plain Load.
    if (web) {
        bundle = std::make_shared<BundleWeb>(url, hash);
    } else if (asyncRequest) {
        bundle = std::make_shared<BundleAsync>(url, hash);
    } else {
        bundle = std::make_shared<Bundle>(url, hash);
    }
    bundle->name = name;
    // Entered before the dependencies are opened, so that a bundle reached again through them is
    // found in the table instead of being loaded without end.
    bundles[name] = bundle;
    bundle->Load();
    if (!isLoadingAssetBundleManifest) {
        LoadDependencies(bundle, name, asyncRequest, depth + 1, main);
    }
    ++bundle->references;
    return bundle;
}

// LoadInternal has counted a reference on each dependency, which belongs to this bundle until
// UnloadDependencies. If A needs B, loading A once leaves one reference on each.
void Bundles::LoadDependencies(const std::shared_ptr<Bundle>& bundle, const std::string& assetBundleName,
                               bool asyncRequest, int depth, const std::string& main) {
    for (const std::string& dependency : manifest->GetAllDependencies(assetBundleName)) {
        if (std::shared_ptr<Bundle> opened = LoadInternal(dependency, false, asyncRequest, depth, main)) {
            bundle->dependencies.push_back(opened);
        }
    }
}

// Only lowers the counts; a dependency that reaches zero closes in a later Update.
void Bundles::UnloadDependencies(Bundle& bundle) {
    for (const auto& dependency : bundle.dependencies) {
        --dependency->references;
    }
    bundle.dependencies.clear();
}

void Bundles::Update() {
    // Collected first, because erasing from the table inside the loop would invalidate its
    // iterator. The copies also keep the bundles alive after they leave the table.
    std::vector<std::shared_ptr<Bundle>> closing;
    for (const auto& [name, bundle] : bundles) {
        // isDone stands first so that it runs for every bundle in each pass, which moves
        // asynchronous opens on even when nobody else polls them.
        if (bundle->isDone() && bundle->references <= 0) {
            closing.push_back(bundle);
        }
    }
    for (const auto& bundle : closing) {
        bundles.erase(bundle->name);
        bundle->Unload();
        // If A alone held B, A closes in this pass and B in the next, as B was still referenced
        // when the list was made.
        UnloadDependencies(*bundle);
    }
}

// Closes everything whatever its count, so code that still holds a bundle is left with an unloaded
// one.
void Bundles::ClearCahe() {
    for (const auto& [name, bundle] : bundles) {
        bundle->Unload();
        UnloadDependencies(*bundle);
    }
    bundles.clear();
}

// Looks only at the part before the first dot; the suffix asked for plays no part. With "ui.sd"
// and "ui.hd" listed and "hd" active, "ui", "ui.sd" and "ui.hd" all give "ui.hd". A name without a
// listed variant comes back unchanged.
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
        // A variant's rank is its place in activeVariants, so earlier entries are preferred.
        int rank = active == activeVariants.end() ? kInactiveRank
                                                  : static_cast<int>(active - activeVariants.begin());
        // The strict comparison lets the first listed variant win a tie, which decides the choice
        // when none is active.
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

// The first callback with a non-empty answer wins; an empty one passes the question on, in the end
// to dataPath.
std::string Bundles::GetDataPath(const std::string& bundleName) {
    for (const auto& callback : overrideBaseDownloadingURL) {
        std::string path = callback(bundleName);
        if (!path.empty()) {
            return path;
        }
    }
    return dataPath;
}

// Tries the listed bundle entry first, then the bundles already open, then the packaged ".json"
// and last the packaged ".stage". "Town" is looked up as "scenes/Town.stage" first.
std::optional<std::string> ReadSceneText(std::string_view name) {
    // The packer files a bundled scene as "scenes/NAME.stage"; the text manifest says which
    // bundle holds it.
    std::string packed = "scenes/" + std::string(name) + AssetBundleManager::kSceneSuffix;
    if (Assets::manifest.ContainsAsset(packed)) {
        // This read can open the bundle, and so change the table; it is over before the loop below
        // walks that table.
        if (auto text = Engine::Resources::ReadText(packed)) {
            return text;
        }
    }
    for (const auto& [bundleName, bundle] : Bundles::bundles) {
        std::shared_ptr<Engine::Archive> archive = bundle->error.empty() ? bundle->assetBundle() : nullptr;
        if (!archive) {
            continue;
        }
        for (const char* extension : {".json", ".stage"}) {
            // FindEntry matches by file name, so the scene may lie in any folder of the bundle;
            // within one bundle ".json" is preferred.
            std::string entry = bundle->FindEntry(std::string(name) + extension);
            if (auto bytes = entry.empty() ? std::nullopt : archive->Read(entry)) {
                return std::string(bytes->begin(), bytes->end());
            }
        }
    }
    if (auto text = Engine::Resources::ReadText("scenes/" + std::string(name) + ".json")) {
        return text;
    }
    return Engine::Resources::ReadText(packed);
}

}  // namespace Oru
