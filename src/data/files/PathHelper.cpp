#include "data/files/PathHelper.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <fmt/format.h>

#include "core/log/Log.h"
#include "data/files/FileHelper.h"
#include "engine/os/Application.h"
#include "engine/os/Package.h"
#include "engine/reflect/TypeBuilder.h"

namespace Oru {
namespace {

constexpr const char* kPackagedLanguages = "/BundleEditing/Resources/";

/// The known file suffixes; a name with one of them is never taken as it stands.
const char* const kFileTypes[] = {
    "db",  "json", "xml",      "csv",  "txt",   "plist", "rq",   "png",  "jpg",    "bmp", "gif",
    "ccz", "pvr",  "etc1",     "webp", "tga",   "psd",   "html", "htm",  "pdf",    "doc", "docx",
    "xls", "xlsm", "xlsx",     "xltx", "pptx",  "js",    "lua",  "luac", "py",     "mp3", "mp4",
    "ogg", "tar",  "zip",      "gz",   "bz2",   "rar",   "7z",   "meta", "prefab", "fbx", "rqob",
    "fnt", "ttf",  "manifest", "",     "bytes", "dll",   "pdb",  "mdb"};

struct State {
    std::string platformName = "StandaloneWindows/";
    std::string streamingAssetsPath;
    std::string dataPath;
    std::string persistentDataPath;
    std::vector<std::string> searchPath;
    std::string curLangPath;
    std::string defaultLangPath;
    std::set<std::string> fileTypes;
    ResFile emptyResFile;
    std::map<std::string, ResFile> fullPathCache;
};

State& S() {
    static State state;
    return state;
}

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

/// The platform's three folders. On the desktop the content is the packer's
/// output folder and both data folders are the player's data folder; as on a
/// handset the content is the package archive.
void ReadPlatformFolders(State& state) {
    const std::string& archive = Engine::Application::PackageArchive();
    bool phone = Engine::Application::IsMobile() && !archive.empty();
    state.persistentDataPath = Engine::Application::DataFolder();
    if (phone) {
        state.dataPath = archive;
        std::string root = Engine::PackagePath::Root(archive);
        state.streamingAssetsPath = root.substr(0, root.size() - 1);
    } else {
        state.dataPath = Engine::Application::DataFolder();
        state.streamingAssetsPath = Engine::Application::ContentFolder();
    }
}

bool OnPhone() {
    return Engine::Application::IsMobile();
}

bool IsAndroid() {
    return OnPhone() && Engine::Application::GetPlatform() == Engine::Platform::Android &&
           !Engine::Application::PackageArchive().empty();
}

const char* EnumName(EnumI18nType type) {
    switch (type) {
        case EnumI18nType::kDefault:
            return "kDefault";
        case EnumI18nType::kZh_cn:
            return "kZh_cn";
        case EnumI18nType::kEn_us:
            return "kEn_us";
        case EnumI18nType::kAr:
            return "kAr";
        case EnumI18nType::kJp:
            return "kJp";
        case EnumI18nType::kZh_tw:
            return "kZh_tw";
        case EnumI18nType::kBr:
            return "kBr";
    }
    return nullptr;
}

}  // namespace

std::string I18nHelper::GetCurLangFolder(EnumI18nType type) {
    const char* name = EnumName(type);
    std::string text = name ? name : std::to_string(static_cast<std::int32_t>(type));
    text = text.substr(1);
    std::replace(text.begin(), text.end(), '_', '-');
    return text + "/";
}

void I18nHelper::SwitchLang(EnumI18nType type) {
    PathHelper::Reload(type);
}

void PathHelper::Init(EnumI18nType type) {
    State& state = S();
    I18nHelper::s_curLang = type;
    state.searchPath.clear();
    state.fileTypes = std::set<std::string>(std::begin(kFileTypes), std::end(kFileTypes));
    state.defaultLangPath = I18nHelper::GetCurLangFolder(EnumI18nType::kDefault);
    state.curLangPath = I18nHelper::GetCurLangFolder(type);
    ReadPlatformFolders(state);
    Log::Info(fmt::format("{} {} {}", state.defaultLangPath, state.curLangPath, AssetBundlePath()));
    for (const std::string& folder :
         {PatchPath(), DataPath() + AssetBundlePath(), DataPath(), AppContentPath() + AssetBundlePath(),
          AppContentPath(), state.streamingAssetsPath + "/"}) {
        AddSearchPath(folder, false);
    }
    PrintPath();
}

void PathHelper::Reload(EnumI18nType type) {
    S().searchPath.clear();
    S().fullPathCache.clear();
    Init(type);
}

const ResFile& PathHelper::FullPathForFileName(const std::string& fileName) {
    State& state = S();
    if (fileName.empty()) {
        return state.emptyResFile;
    }
    std::string name = Slashes(fileName);
    if (auto cached = state.fullPathCache.find(name); cached != state.fullPathCache.end()) {
        return cached->second;
    }
    bool knownSuffix = state.fileTypes.count(FileHelper::GetSuffix(name)) > 0;
    std::string found;
    for (const std::string& folder : state.searchPath) {
        if (folder.empty()) {
            if (knownSuffix) {
                continue;
            }
            found = name;
            break;
        }
        if (FileHelper::IsFileExist(folder + name)) {
            found = folder + name;
            break;
        }
    }
    if (found.empty()) {
        return state.emptyResFile;
    }
    ResFile file{found, FileHelper::GetFileName(name), IsAbsolutePath(found)};
    return state.fullPathCache[name] = std::move(file);
}

void PathHelper::PurgeCachedEntries() {
    S().fullPathCache.clear();
}

void PathHelper::PrintPath() {
    for (const std::string& folder : S().searchPath) {
        Log::KT(fmt::format("---------FileSearchPath:  {}", folder));
    }
}

bool PathHelper::IsLangExist(EnumI18nType type) {
    // Start-up asks before Init has chosen the language, so the folders are read here too.
    ReadPlatformFolders(S());
    return FileHelper::IsFolderExits(AppContentPath() + AssetBundlePath() + "assets" +
                                     ToLower(kPackagedLanguages) +
                                     ToLower(I18nHelper::GetCurLangFolder(type)));
}

void PathHelper::AddSearchPath(std::string path, bool isFront) {
    auto& list = S().searchPath;
    path = Slashes(std::move(path));
    std::erase(list, path);
    if (isFront) {
        list.insert(list.begin(), std::move(path));
    } else {
        list.push_back(std::move(path));
    }
}

void PathHelper::AddI18nPath(const std::string& path1, const std::string& path2, bool isFont) {
    State& state = S();
    bool other = state.curLangPath != state.defaultLangPath;
    std::string defaultPath = path1 + state.defaultLangPath + path2;
    std::string currentPath = path1 + state.curLangPath + path2;
    if (isFont) {
        AddSearchPath(defaultPath, true);
        if (other) {
            AddSearchPath(currentPath, true);
        }
    } else {
        if (other) {
            AddSearchPath(currentPath, false);
        }
        AddSearchPath(defaultPath, false);
    }
}

void PathHelper::AddI18nPath(const std::string& path1, bool isFont) {
    AddI18nPath(path1, "", isFont);
}

void PathHelper::AddPatchHash(const std::string& path) {
    Log::Info("*************");
    AddSearchPath(path, true);
    AddI18nPath(path, AssetBundlePath(), true);
    PrintPath();
    Log::Info("*************");
}

const std::vector<std::string>& PathHelper::GetSearchPath() {
    return S().searchPath;
}

const std::string& PathHelper::GetCurLangPath() {
    return S().curLangPath;
}

void PathHelper::SetEditorPlatformName(std::string platform) {
    S().platformName = std::move(platform);
}

std::string PathHelper::GetRelativePath() {
    if (OnPhone()) {
        return "file:///" + DataPath();
    }
    return "file://" + S().streamingAssetsPath + "/";
}

bool PathHelper::IsAbsolutePath(const std::string& fullPath) {
    const State& state = S();
    auto contains = [&](const std::string& folder) {
        return !folder.empty() && fullPath.find(folder) != std::string::npos;
    };
    return contains(state.streamingAssetsPath) || contains(state.persistentDataPath);
}

std::string PathHelper::DataPath() {
    const State& state = S();
    std::string root = OnPhone() ? state.persistentDataPath : state.dataPath;
    return (std::filesystem::path(root) / ToLower(s_appName)).string() + "/";
}

std::string PathHelper::PatchPath() {
    return DataPath() + "Patch/";
}

std::string PathHelper::DownloadPath() {
    return DataPath() + "Update/";
}

std::string PathHelper::AppContentPath() {
    const State& state = S();
    if (IsAndroid()) {
        return Engine::PackagePath::Root(state.dataPath);
    }
    return state.streamingAssetsPath + "/";
}

std::string PathHelper::PlatformName() {
    return IsAndroid() ? "Android/" : S().platformName;
}

std::string PathHelper::AssetBundlePath() {
    return "AssetBundles/" + PlatformName();
}

void PathHelper::Describe(Engine::TypeBuilder<PathHelper>& type) {
    type.Static("DataPath", &PathHelper::DataPath).Static("AppContentPath", &PathHelper::AppContentPath);
}

}  // namespace Oru
