/*
 * Holds two separate indexes. BundleManifest reads and writes JSON that gives each bundle a hash
 * and a list of dependencies. Manifest reads a line-based text that says which bundle holds which
 * asset path, and answers lookups in both directions. Its tables refer to each other by position
 * in allBundles and allAssets, so they must be filled and cleared together, and entries must not
 * be removed or reordered on their own.
 */
#include "data/assets/Manifest.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <xxhash.h>

#include "core/log/Log.h"

namespace Oru {
namespace {

// Reads four words of eight digits, the first digits going into hash[0]: "0000001f" at the front
// makes hash[0] 31. The length and digit check comes first because std::stoul alone would accept
// signs, spaces and trailing text.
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

/// The lines of a text whatever its line endings: "\r\n", "\n" or a lone "\r".
std::vector<std::string_view> SplitLines(std::string_view text) {
    // The views point into `text`, so the caller must keep that text alive while using them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // A "\r\n" pair is stepped over as one ending: in "a\r\nb" the end is 1 and the next start
        // is 3. Blank lines come out as empty views, but a final line ending adds no extra line.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace

BundleHash BundleManifest::HashOf(const std::uint8_t* bytes, std::size_t size) {
    // The high half goes first, the order in which ToJson prints the words and ParseHash reads
    // them back.
    XXH128_hash_t hash = XXH3_128bits(bytes, size);
    return {static_cast<std::uint32_t>(hash.high64 >> 32), static_cast<std::uint32_t>(hash.high64),
            static_cast<std::uint32_t>(hash.low64 >> 32), static_cast<std::uint32_t>(hash.low64)};
}

std::shared_ptr<BundleManifest> BundleManifest::Parse(const std::string& json) {
    rapidjson::Document document;
    // The iterative flag keeps RapidJSON from recursing, so deeply nested input cannot exhaust the
    // call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        throw std::invalid_argument("the bundle manifest is not a JSON object");
    }
    // From here a missing or wrongly typed "bundles", "hash", "dependencies" or "variants" is
    // treated as absent and leaves its default. A bundle that is no object, a malformed hash text
    // or a list item that is no text throws std::invalid_argument, and no partial manifest is
    // returned.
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
        // The zero padding is required, since ParseHash accepts exactly 32 digits: a word of 31
        // must print as "0000001f", not "1f".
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
    // An unknown name gives the same zero hash as an entry that was parsed without one, so the
    // result does not tell the two apart.
    return found == bundles.end() ? BundleHash{} : found->second.hash;
}

std::vector<std::string> BundleManifest::GetAllDependencies(const std::string& name) const {
    auto found = bundles.find(name);
    // The list is returned as stored; dependencies of dependencies are not gathered here.
    return found == bundles.end() ? std::vector<std::string>{} : found->second.dependencies;
}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : bundles) {
        names.push_back(name);
    }
    return names;
}

void Manifest::Init() {
    amap.clear();
    bmap.clear();
    allAssets.clear();
    allBundles.clear();
}

// Replaces the whole index. For the lines "ui:" and "\tart/a.png", the first sets allBundles[0] to
// "ui" and current to 0; the second stores the path at allAssets[0], adds 0 to bmap["ui"] and sets
// amap["art/a.png"] to 0.
void Manifest::Load(const std::string& text) {
    Init();
    int current = -1;
    for (std::string_view view : SplitLines(text)) {
        std::string line(view);
        if (line.empty()) {
            continue;
        }
        // A colon anywhere makes the line a bundle line and the text after it is dropped, so an
        // asset path must not contain one.
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string bundle = line.substr(0, colon);
            if (std::find(allBundles.begin(), allBundles.end(), bundle) != allBundles.end()) {
                Log::Error("发现重复的包名字，需要检查：" + bundle);
            }
            // A repeated name is logged but still gets a new position. Its assets join the earlier
            // ones in bmap, which is keyed by name.
            allBundles.push_back(bundle);
            current = static_cast<int>(allBundles.size()) - 1;
            continue;
        }
        // An asset line before the first bundle line belongs to no bundle and is skipped.
        if (current < 0) {
            continue;
        }
        // Only leading tabs are removed; spaces stay part of the asset path.
        const std::size_t start = line.find_first_not_of('\t');
        if (start == std::string::npos) {
            continue;  // only tabs
        }
        std::string asset = line.substr(start);
        bmap[allBundles[static_cast<std::size_t>(current)]].push_back(static_cast<int>(allAssets.size()));
        allAssets.push_back(asset);
        // When a path is listed twice, the last bundle wins here, while bmap and allAssets keep
        // both listings.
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

// The group is the first folder of the path and the name is the file name without its last
// extension, both compared without regard to ASCII case. Group "art" and name "icon" find
// "Art/ui/Icon.png". The first match in manifest order wins, and a path without "/" has no group
// and never matches.
std::string Manifest::FindByGroupAndName(const std::string& group, const std::string& name) const {
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    std::string wantedGroup = lower(group);
    std::string wantedName = lower(name);
    for (const std::string& asset : allAssets) {
        std::size_t slash = asset.find('/');
        if (slash == std::string::npos || lower(asset.substr(0, slash)) != wantedGroup) {
            continue;
        }
        std::string file = lower(GetAssetName(asset));
        // Without a dot rfind gives npos, and substr then keeps the whole file name.
        if (file.substr(0, file.rfind('.')) == wantedName) {
            return asset;
        }
    }
    return "";
}

bool Manifest::ContainsBundle(const std::string& bundle) const {
    // A bundle line with no assets under it is in allBundles but has no bmap entry, so the second
    // search is needed.
    return bmap.count(bundle) > 0 ||
           std::find(allBundles.begin(), allBundles.end(), bundle) != allBundles.end();
}

bool Manifest::ContainsAsset(const std::string& assetPath) const {
    return amap.count(assetPath) > 0;
}

std::vector<std::string> Manifest::GetBundleAssets(const std::string& bundleName) const {
    std::vector<std::string> assets;
    if (auto found = bmap.find(bundleName); found != bmap.end()) {
        // Positions were appended while loading, so the paths come out in manifest order; an
        // unknown bundle gives an empty list.
        for (int index : found->second) {
            assets.push_back(allAssets[static_cast<std::size_t>(index)]);
        }
    }
    return assets;
}

}  // namespace Oru
