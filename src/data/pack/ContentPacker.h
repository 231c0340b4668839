#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/pack/MetaFile.h"

namespace Oru {

/// Content that cannot be packed; the message names the file (and the node
/// and field for a scene).
class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PackOptions {
    std::string content;  ///< the content tree
    std::string out;      ///< the packaged resources folder
    std::string package;  ///< the package archive; "" puts it beside `out` as out + ".apk"
    int contentVersion = 1;
};

/// Turns the content tree into packaged resources, both as a folder (for a
/// desktop run) and as the package archive (read by `--phone` below "assets/").
///
/// The tree: "bundles.json" puts content into bundles by path:
/// {"level": {"paths": ["scenes/level.json", "templates/"], "dependencies": ["common"]}, ...};
/// a file goes to the first bundle with a path that equals it, is a folder
/// ("…/") above it or a beginning ("…*") of it, and keeps its path inside the bundle (a scene "scenes/X.json"
/// becomes "scenes/X.stage"). Every other file outside "bundles/" is a packaged
/// resource at the same path. A file's first folder is its group, its file name
/// without extension its name: the "buildInfo" map lists "group@name" (lower
/// case) → its asset path, "Assets/Resources/" + the file's path for a packaged
/// one and the path inside its bundle for a bundled one; files below a language
/// folder ("Default/", "Zh-cn/", ...) are variants under one entry. A reference
/// from one file to another must be served when it is read: a packaged file may
/// name packaged files only (it loads before any bundle opens), a bundled one
/// files of its own bundle, of the bundles it depends on, or packaged ones. Each folder
/// "bundles/X" is the bundle "X.rq" ("bundles/pics.hd" the variant bundle
/// "pics.hd"), holding its files as "assets/x/..." (lower case); a
/// "dependencies.txt" in it names the bundles it needs, one a line; its files
/// are in "buildInfo" as "x@name", and the bundle as a whole as "x@x". Bundles go
/// to "AssetBundles/PLATFORM/" with the platform bundle (the bundle manifest)
/// and "manifest.rq" (the text manifest, listed as a variant bundle so that
/// the asynchronous start finds it as "manifest"). "Settings/config.sql", when
/// present, fills "Settings/config.db". "meta.json" lists the files the update
/// diffs: the bundles and the database, with their 32-bit xxHash and size.
/// Scenes ("scenes/*.json") and templates ("templates/*.json") must build:
/// a wrong component, field or reference fails the packing.
class ContentPacker {
public:
    static constexpr const char* kDesktopPlatform = "StandaloneWindows";
    static constexpr const char* kPhonePlatform = "Android";
    static constexpr const char* kBundlesFolder = "bundles";
    static constexpr const char* kLayout = "bundles.json";
    static constexpr const char* kDependencies = "dependencies.txt";
    static constexpr const char* kDatabaseSource = "Settings/config.sql";
    static constexpr const char* kDatabase = "Settings/config.db";
    static constexpr const char* kBuildInfo = "buildInfo.json";
    static constexpr const char* kMeta = MetaFile::kFileName;

    explicit ContentPacker(PackOptions options);
    /// Packs everything; throws PackError.
    void Run();

    /// The "buildInfo" map of the content's resources.
    std::map<std::string, std::vector<std::string>> BuildInfo() const;

private:
    struct Bundle {
        std::string name;
        std::string folder;
        std::vector<std::string> dependencies;                   ///< direct, then closed over
        std::vector<std::pair<std::string, std::string>> files;  ///< entry, source file
        std::vector<std::uint8_t> bytes;
        bool byPath = false;  ///< filled by "bundles.json", its files keeping their paths
    };
    /// One output file: its path relative to the output root and its bytes.
    using Files = std::map<std::string, std::vector<std::uint8_t>>;

    void CheckScenes() const;
    /// The files "bundles.json" puts into bundles: path → bundle name.
    std::map<std::string, std::string> AssignedFiles() const;
    std::vector<std::string> ResourceFiles() const;
    void CheckReferences(const std::vector<Bundle>& bundles) const;
    std::vector<Bundle> ReadBundles() const;
    static void CloseDependencies(std::vector<Bundle>& bundles);
    Files BundleFiles(std::vector<Bundle>& bundles, const std::string& platform) const;
    std::vector<std::uint8_t> MakeDatabase() const;
    std::string MetaJson(const Files& diffed) const;
    void WriteFolder(const Files& files) const;
    void WriteArchive(const Files& files) const;

    PackOptions m_options;
};

}  // namespace Oru
