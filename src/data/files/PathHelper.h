#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Oru {

/// The languages whose packaged content may exist.
enum class EnumI18nType : std::int32_t {
    kDefault = -1,
    kZh_cn = 0,
    kEn_us = 1,
    kAr = 2,
    kJp = 3,
    kZh_tw = 4,
    kBr = 5,
};

class I18nHelper {
public:
    static inline EnumI18nType s_curLang = EnumI18nType::kDefault;

    /// The member's name without its first letter, '_' turned into '-', and a
    /// closing '/': "Default/", "Zh-cn/", "En-us/".
    static std::string GetCurLangFolder(EnumI18nType type);
    static void SwitchLang(EnumI18nType type);
};

/// A resolved file: where it was found and its name.
struct ResFile {
    std::string FullPath;
    std::string FileName;
    bool IsAbsolutePath = false;
};

/// The folders of the game and the search order of resource files: a file
/// that the update put into the patch or data folder wins over the packaged
/// copy. Main thread only; Init runs before the first lookup.
class PathHelper {
public:
    static inline const std::string s_appName = "RqFramework";

    static void Init(EnumI18nType type);
    static void Reload(EnumI18nType type);
    /// The first search folder that holds the file; the shared empty record
    /// (FullPath "") when none does. Successful lookups are cached until a purge;
    /// the record answered stays valid until then.
    static const ResFile& FullPathForFileName(const std::string& fileName);
    static void PurgeCachedEntries();
    static void PrintPath();
    static bool IsLangExist(EnumI18nType type);
    static void AddSearchPath(std::string path, bool isFront);
    static void AddI18nPath(const std::string& path1, const std::string& path2, bool isFont);
    static void AddI18nPath(const std::string& path1, bool isFont);
    static void AddPatchHash(const std::string& path);
    static const std::vector<std::string>& GetSearchPath();
    static const std::string& GetCurLangPath();
    static void SetEditorPlatformName(std::string platform);
    static std::string GetRelativePath();
    /// Whether the path lies inside the packaged content or the persistent data folder.
    static bool IsAbsolutePath(const std::string& fullPath);

    /// The writable data root, "…/rqframework/".
    static std::string DataPath();
    static std::string PatchPath();
    static std::string DownloadPath();
    /// The read-only content root of the installed package.
    static std::string AppContentPath();
    static std::string PlatformName();
    /// "AssetBundles/" + PlatformName, relative.
    static std::string AssetBundlePath();

    static void Describe(Engine::TypeBuilder<PathHelper>& type);
};

}  // namespace Oru
