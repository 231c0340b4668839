#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Oru {

/// A bundle's content hash: 128 bits as four words.
using BundleHash = std::array<std::uint32_t, 4>;

/// The bundle manifest of the platform bundle: every bundle's hash and
/// dependencies, and the variant bundles. Stored in the platform bundle as
/// the JSON entry "BundleManifest.json":
/// {"bundles": {"ui.rq": {"hash": "32 hex digits", "dependencies": ["common.rq"]}},
///  "variants": ["pics.hd", "pics.sd"]}; dependencies list direct and indirect ones.
class BundleManifest {
public:
    static constexpr const char* kEntryName = "BundleManifest.json";

    /// Throws std::invalid_argument for a malformed manifest.
    static std::shared_ptr<BundleManifest> Parse(const std::string& json);
    std::string ToJson() const;
    /// The content hash of a bundle file's bytes (the 128-bit xxHash).
    static BundleHash HashOf(const std::uint8_t* bytes, std::size_t size);

    BundleHash GetAssetBundleHash(const std::string& name) const;
    std::vector<std::string> GetAllDependencies(const std::string& name) const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const { return variants; }
    std::vector<std::string> GetAllAssetBundles() const;

    struct Entry {
        BundleHash hash{};
        std::vector<std::string> dependencies;
    };
    std::map<std::string, Entry> bundles;
    std::vector<std::string> variants;
};

/// The framework's text manifest "Manifest.txt": which bundle holds each asset path.
class Manifest {
public:
    static constexpr const char* kFileName = "Manifest.txt";

    static inline std::map<std::string, int> amap;
    static inline std::map<std::string, std::vector<int>> bmap;
    std::vector<std::string> allAssets;
    std::vector<std::string> allBundles;

    void Load(const std::string& text);
    void Init();
    std::string GetBundleName(const std::string& assetPath) const;
    static std::string GetAssetName(const std::string& assetPath);
    bool ContainsBundle(const std::string& bundle) const;
    /// The first listed asset whose first folder is `group` and whose file name without its
    /// extension is `name` (both compared in lower case), or "".
    std::string FindByGroupAndName(const std::string& group, const std::string& name) const;
    bool ContainsAsset(const std::string& assetPath) const;
    std::vector<std::string> GetBundleAssets(const std::string& bundleName) const;
};

}  // namespace Oru
