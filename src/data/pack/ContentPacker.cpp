/*
 * Reads a content tree, checks it and writes it out twice: as a folder for the desktop platform
 * and as a ZIP package for the phone. Run drives the order: scenes are checked first, then loose
 * files, the name map, the bundles and the database are gathered, and only then are the outputs
 * written. ReadBundles yields one list of bundles from two sources, the rules in the layout file
 * and the subfolders of the bundles folder, and later steps rely on it being sorted and its
 * dependencies closed. Errors travel as PackError. The helpers at the top are stateless; the
 * member functions share only the options and the files on disk, and several of them read the
 * layout and walk the tree again on each call.
 */
#include "data/pack/ContentPacker.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sqlite3.h>
#include <zip.h>

#include "data/assets/Bundle.h"
#include "data/files/PathHelper.h"
#include "data/pack/MetaFile.h"
#include "engine/os/DataFile.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace Oru {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kAssetPrefix = "Assets/Resources/";
// Used twice: in front of each path in the package archive, and in front of the entries of bundles
// made from a folder.
constexpr const char* kArchiveRoot = "assets/";
constexpr const char* kManifestBundle = "manifest.rq";
constexpr const char* kBundleSuffix = ".rq";
constexpr const char* kPackedList = ".packed";  ///< the files the last pack wrote into the folder
constexpr time_t kFixedTime = 315532800;        // 1980-01-01, the earliest a ZIP entry can say

const EnumI18nType kLanguages[] = {EnumI18nType::kDefault, EnumI18nType::kZh_cn, EnumI18nType::kEn_us,
                                   EnumI18nType::kAr,      EnumI18nType::kJp,    EnumI18nType::kZh_tw,
                                   EnumI18nType::kBr};

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char holding a UTF-8 byte can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only a file that cannot be opened throws; an empty file gives an empty vector.
Bytes ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw PackError(path.string() + ": cannot be read");
    }
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The slash put before both texts ties the match to the start of a path segment, at any depth: a
// folder "MyDefault" is not taken for "Default".
bool IsLanguageVariant(const std::string& relative) {
    return std::any_of(std::begin(kLanguages), std::end(kLanguages), [&](EnumI18nType language) {
        return ("/" + relative).find("/" + I18nHelper::GetCurLangFolder(language)) != std::string::npos;
    });
}

/// A ZIP archive of the files, built in a file and read back.
Bytes ZipBytes(const std::vector<std::pair<std::string, Bytes>>& files, const fs::path& scratch) {
    int error = 0;
    // ZIP_TRUNCATE drops whatever an interrupted run left in the scratch file. Entries are only
    // registered in the loop; the file is written by zip_close.
    zip_t* zip = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        throw PackError(scratch.string() + ": cannot make an archive");
    }
    for (const auto& [name, bytes] : files) {
        // libzip frees the copy with the archive; an empty file needs none.
        void* copy = bytes.empty() ? nullptr : std::malloc(bytes.size());
        if (copy) {
            std::memcpy(copy, bytes.data(), bytes.size());
        }
        // The last argument hands the malloc copy over to libzip, which is why it must come from
        // malloc and not from a vector. If malloc fails, a null pointer with a nonzero size is
        // refused and the step ends in the error below.
        zip_source_t* source = zip_source_buffer(zip, copy, bytes.size(), copy ? 1 : 0);
        zip_int64_t index =
            source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive owns a source only once zip_file_add has succeeded, so here it is still
            // ours to free. zip_discard then drops the archive without writing it.
            zip_source_free(source);
            zip_discard(zip);
            throw PackError(fmt::format("{}: cannot add {}", scratch.string(), name));
        }
        // A fixed time, so that packing the same content gives the same bytes and hashes.
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), kFixedTime, 0);
        // Pictures are compressed already: stored as they are, they read without inflating.
        if (name.ends_with(".png")) {
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
    }
    // A failed zip_close leaves the archive open, so it has to be discarded as well.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        throw PackError(scratch.string() + ": cannot write the archive");
    }
    // An empty list of files leaves nothing to read, as libzip writes no file for an archive
    // without entries, and so ends in the error of ReadBytes.
    Bytes bytes = ReadBytes(scratch);
    fs::remove(scratch);
    return bytes;
}

/// One bundle of "bundles.json".
struct LayoutBundle {
    // As written in the layout; BundleFileName turns it into the file name.
    std::string name;
    // Rules in the form Covers understands, not plain paths.
    std::vector<std::string> paths;
    std::vector<std::string> dependencies;
};

// Checks that a JSON value is a list of strings and copies it; `where` is the place in the file
// that the error message names.
std::vector<std::string> Texts(const rapidjson::Value& list, const std::string& where) {
    std::vector<std::string> texts;
    if (!list.IsArray()) {
        throw PackError(where + ": not a list of texts");
    }
    for (const auto& text : list.GetArray()) {
        if (!text.IsString()) {
            throw PackError(where + ": not a list of texts");
        }
        texts.emplace_back(text.GetString(), text.GetStringLength());
    }
    return texts;
}

// No layout file is a valid case and gives an empty list. The bundles keep the order they have in
// the file, which matters because AssignedFiles gives a path to the first one that covers it.
std::vector<LayoutBundle> ReadLayout(const fs::path& content) {
    fs::path file = content / ContentPacker::kLayout;
    std::vector<LayoutBundle> layout;
    if (!fs::exists(file)) {
        return layout;
    }
    Bytes bytes = ReadBytes(file);
    rapidjson::Document json;
    json.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (json.HasParseError() || !json.IsObject()) {
        throw PackError(std::string(ContentPacker::kLayout) + ": not a JSON object");
    }
    for (const auto& member : json.GetObject()) {
        std::string where = fmt::format("{}: {}", ContentPacker::kLayout, member.name.GetString());
        if (!member.value.IsObject() || !member.value.HasMember("paths")) {
            throw PackError(where + ": wants an object with \"paths\"");
        }
        LayoutBundle bundle{member.name.GetString(), Texts(member.value["paths"], where + ".paths"), {}};
        if (member.value.HasMember("dependencies")) {
            bundle.dependencies = Texts(member.value["dependencies"], where + ".dependencies");
        }
        layout.push_back(std::move(bundle));
    }
    return layout;
}

/// A rule names a file, a folder ("…/") or the files whose path begins with a text ("…*").
bool Covers(const std::string& rule, const std::string& path) {
    // An empty rule covers no file, and handling it here keeps back() away from an empty string.
    if (rule.empty() || rule == path) {
        return rule == path;
    }
    // "scenes/le*" covers "scenes/level.json" and also "scenes/left/a.json", since the star stands
    // for the rest of the path, slashes included. A lone "*" covers everything.
    if (rule.back() == '*') {
        return path.rfind(rule.substr(0, rule.size() - 1), 0) == 0;
    }
    // The slash must be part of the rule: "templates/" covers "templates/a.json", while
    // "templates" covers only a file of exactly that name.
    return rule.back() == '/' && path.rfind(rule, 0) == 0;
}

/// The file name of a bundle: "x" is "x.rq"; a name with a "." (a variant) stays.
std::string BundleFileName(const std::string& name) {
    // Applying this twice changes nothing: "Level" gives "level.rq", which has a dot and stays. A
    // dependency may therefore be written with or without the suffix.
    std::string lower = Lower(name);
    return lower.find('.') == std::string::npos ? lower + kBundleSuffix : lower;
}

/// The path of a content file inside its bundle: a scene is filed as "scenes/NAME.stage".
std::string EntryOf(const std::string& path) {
    if (path.rfind("scenes/", 0) == 0 && path.ends_with(".json")) {
        // Five is the length of ".json": "scenes/level.json" is cut to "scenes/level" and becomes
        // "scenes/level.stage".
        return path.substr(0, path.size() - 5) + ".stage";
    }
    return path;
}

/// The quoted texts of a file (the places where content names other content).
std::vector<std::string> QuotedTexts(const Bytes& bytes) {
    // This is a plain scan for quotes, not a parser, so it works on every text format the packer
    // checks. It returns keys and ordinary values along with paths; the caller keeps those that
    // match a known file.
    std::vector<std::string> texts;
    const char* text = reinterpret_cast<const char*>(bytes.data());
    std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] != '"') {
            continue;
        }
        std::size_t end = i + 1;
        // The scan gives up at a backslash, at the end of the data or after 255 characters, so a
        // text with an escape in it or an overlong one is not returned.
        while (end < size && text[end] != '"' && text[end] != '\\' && end - i < 256) {
            ++end;
        }
        if (end < size && text[end] == '"') {
            texts.emplace_back(text + i + 1, end - i - 1);
        }
        // Together with the ++i of the loop this steps past the closing quote, which would
        // otherwise count as the opening of the next text.
        i = end;
    }
    return texts;
}

// Decides which files are searched for references; others, such as pictures, are not opened for
// that. The comparison is case-sensitive.
bool IsTextContent(const std::string& path) {
    for (const char* extension : {".json", ".mat", ".shader", ".gltf", ".rendertexture", ".stage"}) {
        if (path.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> Lines(const Bytes& bytes) {
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        // Removes white space everywhere in the line, not just at its ends. That takes care of the
        // "\r" of Windows line ends, but a name cannot contain a space.
        line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
                   line.end());
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

ContentPacker::ContentPacker(PackOptions options) : m_options(std::move(options)) {
    // Derives the package name from the output folder: "build/./pack/" is normalized to
    // "build/pack/", loses its last slash and becomes "build/pack.apk". With the slash left on,
    // the archive would land inside the folder as ".apk".
    if (m_options.package.empty()) {
        m_options.package = fs::path(m_options.out).lexically_normal().string();
        while (!m_options.package.empty() && m_options.package.back() == '/') {
            m_options.package.pop_back();
        }
        m_options.package += ".apk";
    }
}

// Maps each path covered by a layout rule to the file name of its bundle. Both ResourceFiles,
// which leaves these paths out, and ReadBundles, which collects them, use it, so the two agree on
// where a file belongs.
std::map<std::string, std::string> ContentPacker::AssignedFiles() const {
    std::vector<LayoutBundle> layout = ReadLayout(m_options.content);
    std::map<std::string, std::string> assigned;
    if (layout.empty()) {
        return assigned;
    }
    for (const auto& entry : fs::recursive_directory_iterator(m_options.content)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // generic_string gives forward slashes on every platform, as the rules are written with
        // them.
        std::string relative = fs::relative(entry.path(), m_options.content).generic_string();
        for (const LayoutBundle& bundle : layout) {
            if (std::any_of(bundle.paths.begin(), bundle.paths.end(),
                            [&](const std::string& rule) { return Covers(rule, relative); })) {
                assigned[relative] = BundleFileName(bundle.name);
                // The first bundle that covers the file wins, so a narrow rule has to stand in the
                // layout before a broader one: with "scenes/" first, a later "scenes/level.json"
                // gets nothing.
                break;
            }
        }
    }
    return assigned;
}

// The files that are packaged loose: whatever is not in the bundles folder, not an input of the
// packer itself and not assigned by the layout.
std::vector<std::string> ContentPacker::ResourceFiles() const {
    std::map<std::string, std::string> assigned = AssignedFiles();
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(m_options.content)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string relative = fs::relative(entry.path(), m_options.content).generic_string();
        if (relative.rfind(std::string(kBundlesFolder) + "/", 0) == 0 || relative == kDatabaseSource ||
            relative == kLayout || assigned.count(relative)) {
            continue;
        }
        files.push_back(relative);
    }
    // Directory iteration has no defined order. Sorting keeps the lists in the name map, and the
    // choice of file an error names first, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::map<std::string, std::vector<std::string>> ContentPacker::BuildInfo() const {
    std::map<std::string, std::vector<std::string>> infos;
    // The file that first claimed each key, language variants aside. It covers loose and bundled
    // files alike, so a clash between the two is found too.
    std::map<std::string, std::string> plainOwner;
    for (const std::string& relative : ResourceFiles()) {
        std::size_t slash = relative.find('/');
        // A file directly in the content root has no group and gets no entry in the map, though it
        // is still packaged.
        if (slash == std::string::npos) {
            continue;
        }
        std::string group = relative.substr(0, slash);
        // Only the first folder and the stem count: "ui/icons/Title.png" has the key "ui@title",
        // and "ui/old/title.json" would clash with it.
        std::string key = Lower(group + "@" + fs::path(relative).stem().string());
        // Variants skip the ownership check because sharing a key is their purpose; they are added
        // to the same list as the plain file.
        if (!IsLanguageVariant(relative)) {
            auto [owner, fresh] = plainOwner.emplace(key, relative);
            if (!fresh) {
                throw PackError(
                    fmt::format("{} and {} have the same group and name", owner->second, relative));
            }
        }
        infos[key].push_back(kAssetPrefix + relative);
    }
    // Bundle assets by (bundle folder, name), and each bundle as a whole by (folder, folder).
    for (const Bundle& bundle : ReadBundles()) {
        // A bundle from the layout keeps its content paths, so its keys are built as for loose
        // files: the entry "scenes/Level.stage" gives "scenes@level". The path listed is the entry
        // itself, without the asset prefix.
        if (bundle.byPath) {
            for (const auto& [entry, source] : bundle.files) {
                std::string key =
                    Lower(entry.substr(0, entry.find('/')) + "@" + fs::path(entry).stem().string());
                if (!IsLanguageVariant(entry)) {
                    auto [owner, fresh] = plainOwner.emplace(key, entry);
                    if (!fresh) {
                        throw PackError(
                            fmt::format("{} and {} have the same group and name", owner->second, entry));
                    }
                }
                infos[key].push_back(entry);
            }
            continue;
        }
        // Here the bundle's folder is the group, whatever subfolder a file is in:
        // "bundles/Pics/a/Cat.png" gives "pics@cat". Language folders get no exemption, so two
        // files with the same stem in one bundle always fail.
        std::string group = Lower(bundle.folder);
        for (const auto& [entry, source] : bundle.files) {
            std::string key = group + "@" + Lower(fs::path(entry).stem().string());
            auto [owner, fresh] = plainOwner.emplace(key, source);
            if (!fresh) {
                throw PackError(fmt::format("{} and {} have the same group and name", owner->second, source));
            }
            infos[key].push_back(entry);
        }
        std::string whole = group + "@";
        whole += group;
        // The first file stands for the whole bundle, unless a file named like the bundle has
        // already taken the key, as "pics/pics.png" would.
        if (!bundle.files.empty() && !infos.count(whole)) {
            infos[whole].push_back(bundle.files.front().first);
        }
    }
    return infos;
}

// Tests content by building it: scenes are loaded, templates only parsed. Run mounts the content
// folder beforehand and unmounts it afterwards.
void ContentPacker::CheckScenes() const {
    for (const char* folder : {"scenes", "templates"}) {
        fs::path root = fs::path(m_options.content) / folder;
        if (!fs::is_directory(root)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") {
                continue;
            }
            Bytes bytes = ReadBytes(entry.path());
            std::string text(bytes.begin(), bytes.end());
            std::string relative = fs::relative(entry.path(), m_options.content).generic_string();
            try {
                if (std::string(folder) == "scenes") {
                    Engine::SceneManager::LoadSceneFromText(entry.path().stem().string(), text,
                                                            Engine::LoadSceneMode::Additive);
                } else {
                    Engine::Template::Parse(relative, text);
                }
            } catch (const std::exception& e) {
                // Shutdown is called on the failing path too, so the scenes loaded for the check
                // do not outlive it.
                Engine::SceneManager::Shutdown();
                throw PackError(fmt::format("{}: {}", relative, e.what()));
            }
        }
    }
    Engine::SceneManager::Shutdown();
}

// Builds the full bundle list without the archive bytes, which BundleFiles fills in. The result is
// sorted by name and has its dependencies closed.
std::vector<ContentPacker::Bundle> ContentPacker::ReadBundles() const {
    std::vector<Bundle> bundles;
    std::map<std::string, std::string> assigned = AssignedFiles();
    for (const LayoutBundle& layout : ReadLayout(m_options.content)) {
        Bundle bundle;
        bundle.name = BundleFileName(layout.name);
        bundle.folder = layout.name;
        bundle.byPath = true;
        for (const std::string& dependency : layout.dependencies) {
            bundle.dependencies.push_back(BundleFileName(dependency));
        }
        for (const auto& [path, owner] : assigned) {
            if (owner == bundle.name) {
                bundle.files.emplace_back(EntryOf(path), (fs::path(m_options.content) / path).string());
            }
        }
        // This also catches a bundle whose rules do match files, when bundles earlier in the
        // layout have claimed them all.
        if (bundle.files.empty()) {
            throw PackError(fmt::format("{}: {} holds no file", kLayout, layout.name));
        }
        bundles.push_back(std::move(bundle));
    }
    fs::path root = fs::path(m_options.content) / kBundlesFolder;
    // A default-constructed directory_iterator is the end iterator, so a missing bundles folder
    // makes the loop run zero times instead of throwing.
    for (const auto& folder :
         fs::is_directory(root) ? fs::directory_iterator(root) : fs::directory_iterator()) {
        if (!folder.is_directory()) {
            continue;
        }
        Bundle bundle;
        bundle.folder = folder.path().filename().string();
        bundle.name = BundleFileName(bundle.folder);
        // Two bundles with one file name would overwrite each other in the output. Names are
        // compared after BundleFileName, so case and a missing suffix make no difference.
        if (std::any_of(bundles.begin(), bundles.end(),
                        [&](const Bundle& b) { return b.name == bundle.name; })) {
            throw PackError(
                fmt::format("{}/{}: {} names this bundle too", kBundlesFolder, bundle.folder, kLayout));
        }
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::string relative = fs::relative(entry.path(), folder.path()).generic_string();
            // Only the list at the top of the bundle folder counts, and it is not packed; a file
            // of that name in a subfolder is ordinary content.
            if (relative == kDependencies) {
                for (const std::string& line : Lines(ReadBytes(entry.path()))) {
                    bundle.dependencies.push_back(BundleFileName(line));
                }
                continue;
            }
            // The whole entry is lowered, folder and extension included:
            // "bundles/Pics/Icons/A.PNG" becomes "assets/pics/icons/a.png".
            bundle.files.emplace_back(Lower(std::string(kArchiveRoot) + bundle.folder + "/" + relative),
                                      entry.path().string());
        }
        std::sort(bundle.files.begin(), bundle.files.end());
        bundles.push_back(std::move(bundle));
    }
    // Sorting has to come before CloseDependencies, which keeps pointers into the vector. It also
    // fixes the numbering in the text manifest.
    std::sort(bundles.begin(), bundles.end(),
              [](const Bundle& a, const Bundle& b) { return a.name < b.name; });
    CloseDependencies(bundles);
    return bundles;
}

// Replaces each list of direct dependencies with all bundles reachable from it, in depth-first
// order. If a needs b and c, and b needs d, then a ends up with b, d, c.
void ContentPacker::CloseDependencies(std::vector<Bundle>& bundles) {
    std::map<std::string, const Bundle*> byName;
    for (const Bundle& bundle : bundles) {
        byName[bundle.name] = &bundle;
    }
    // Results are collected apart and written back at the end, so that each walk reads the direct
    // lists and not ones already closed.
    std::map<std::string, std::vector<std::string>> closed;
    for (const Bundle& bundle : bundles) {
        std::vector<std::string> order;
        // Starting with the bundle itself keeps it out of its own list; together with the check in
        // the loop this makes cycles end.
        std::set<std::string> seen{bundle.name};
        // Pushed in reverse, so that the dependency listed first is popped first.
        std::vector<std::string> stack(bundle.dependencies.rbegin(), bundle.dependencies.rend());
        while (!stack.empty()) {
            std::string name = stack.back();
            stack.pop_back();
            if (!seen.insert(name).second) {
                continue;
            }
            auto found = byName.find(name);
            if (found == byName.end()) {
                throw PackError(
                    bundle.byPath
                        ? fmt::format("{}: {} depends on no bundle {}", kLayout, bundle.folder, name)
                        : fmt::format("bundles/{}/{}: no bundle {}", bundle.folder, kDependencies, name));
            }
            order.push_back(name);
            stack.insert(stack.end(), found->second->dependencies.rbegin(),
                         found->second->dependencies.rend());
        }
        closed[bundle.name] = std::move(order);
    }
    for (Bundle& bundle : bundles) {
        bundle.dependencies = closed[bundle.name];
    }
}

// Looks in text files for the paths of files that the layout put into a bundle, and fails if the
// bundle might not be open when the text is read. Bundles made from folders take no part, neither
// as source nor as target.
void ContentPacker::CheckReferences(const std::vector<Bundle>& bundles) const {
    std::map<std::string, const Bundle*> owner;
    for (const Bundle& bundle : bundles) {
        if (bundle.byPath) {
            for (const auto& [entry, source] : bundle.files) {
                // Keyed by the path in the content tree, not by the bundle entry, because content
                // names a scene as "scenes/level.json" even though it is filed as ".stage".
                owner[fs::relative(source, m_options.content).generic_string()] = &bundle;
            }
        }
    }
    if (owner.empty()) {
        return;
    }
    auto check = [&](const std::string& path, const Bundle* from) {
        if (!IsTextContent(path)) {
            return;
        }
        for (std::string text : QuotedTexts(ReadBytes(fs::path(m_options.content) / path))) {
            // Drops a part after "#", so "models/a.gltf#Body" is looked up as "models/a.gltf".
            // Without a "#", find returns npos and the text stays whole.
            text = text.substr(0, text.find('#'));
            auto found = owner.find(text);
            // A text that is no bundled path passes, be it a loose file, a plain word or a wrong
            // path; a file in the same bundle is available anyway.
            if (found == owner.end() || found->second == from) {
                continue;
            }
            const Bundle& to = *found->second;
            if (!from) {
                throw PackError(
                    fmt::format("{} names {}, which is in bundle {}: a packaged file loads before "
                                "any bundle opens",
                                path, text, to.name));
            }
            // The list is already closed, so an indirect dependency is enough.
            if (std::find(from->dependencies.begin(), from->dependencies.end(), to.name) ==
                from->dependencies.end()) {
                throw PackError(
                    fmt::format("{} (bundle {}) names {}, which is in bundle {}: {} must depend on it", path,
                                from->name, text, to.name, from->folder));
            }
        }
    };
    for (const std::string& path : ResourceFiles()) {
        // A null bundle marks a loose file, for which any bundled target is an error.
        check(path, nullptr);
    }
    for (const auto& [path, bundle] : owner) {
        check(path, bundle);
    }
}

// Makes the archives of one platform. Run calls it once for each platform with the same list, so
// the bytes in each bundle are rebuilt on the second call.
ContentPacker::Files ContentPacker::BundleFiles(std::vector<Bundle>& bundles,
                                                const std::string& platform) const {
    Files files;
    std::string folder = "AssetBundles/" + platform + "/";
    fs::path scratch = fs::path(m_options.out) / ".bundle.zip";
    BundleManifest manifest;
    std::string textManifest;
    int index = 0;
    for (Bundle& bundle : bundles) {
        std::vector<std::pair<std::string, Bytes>> entries;
        // Each bundle gives a line "level.rq:0" with its running number, followed by its entries,
        // one a line after a tab.
        textManifest += fmt::format("{}:{}\n", bundle.name, index++);
        for (const auto& [entry, source] : bundle.files) {
            entries.emplace_back(entry, ReadBytes(source));
            textManifest += "\t" + entry + "\n";
        }
        bundle.bytes = ZipBytes(entries, scratch);
        // The hash is taken over the finished archive, not over the source files, so it describes
        // the bytes that are shipped.
        manifest.bundles[bundle.name] = {BundleManifest::HashOf(bundle.bytes.data(), bundle.bytes.size()),
                                         bundle.dependencies};
        // A name ending in anything but the usual suffix is a variant: "pics.hd" is listed,
        // "level.rq" is not.
        if (bundle.name.find('.') != std::string::npos &&
            bundle.name.substr(bundle.name.size() - 3) != kBundleSuffix) {
            manifest.variants.push_back(bundle.name);
        }
        files[folder + bundle.name] = bundle.bytes;
    }
    Bytes manifestBundle = ZipBytes({{Manifest::kFileName, ToBytes(textManifest)}}, scratch);
    // The text manifest's bundle has to be entered before ToJson runs below, or the platform
    // bundle would not list it.
    manifest.bundles[kManifestBundle] = {BundleManifest::HashOf(manifestBundle.data(), manifestBundle.size()),
                                         {}};
    manifest.variants.push_back(kManifestBundle);
    files[folder + kManifestBundle] = std::move(manifestBundle);
    // The platform bundle carries the platform's name inside the platform's folder, as in
    // "AssetBundles/Android/Android". It comes last because it holds the hashes of the others, and
    // it has no entry for itself.
    files[folder + platform] = ZipBytes({{BundleManifest::kEntryName, ToBytes(manifest.ToJson())}}, scratch);
    return files;
}

std::vector<std::uint8_t> ContentPacker::MakeDatabase() const {
    fs::path scratch = fs::path(m_options.out) / ".config.db";
    // A database left by an interrupted run would be opened as it is, and the script would then
    // run against its existing tables.
    fs::remove(scratch);
    sqlite3* db = nullptr;
    if (sqlite3_open(scratch.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(db);
        throw PackError(scratch.string() + ": cannot make the database");
    }
    fs::path source = fs::path(m_options.content) / kDatabaseSource;
    if (fs::exists(source)) {
        Bytes sql = ReadBytes(source);
        std::string text(sql.begin(), sql.end());
        char* error = nullptr;
        if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // Copied before sqlite3_free, as the buffer belongs to SQLite.
            std::string message = error ? error : "";
            sqlite3_free(error);
            sqlite3_close(db);
            fs::remove(scratch);
            throw PackError(fmt::format("{}: {}", kDatabaseSource, message));
        }
    } else {
        // An empty database still opens as one.
        sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
    }
    // Closed before reading, so that the file is complete and no longer held when it is removed.
    sqlite3_close(db);
    Bytes bytes = ReadBytes(scratch);
    fs::remove(scratch);
    return bytes;
}

std::string ContentPacker::MetaJson(const Files& diffed) const {
    std::vector<MetaFile::Entry> entries;
    for (const auto& [path, bytes] : diffed) {
        entries.push_back(MetaFile::Describe(path, bytes));
    }
    return MetaFile::Text(m_options.contentVersion, entries);
}

// Writes the folder output in place: stale files go first, then the new list is written, then the
// files themselves.
void ContentPacker::WriteFolder(const Files& files) const {
    // What an earlier pack wrote and this one does not (a file moved into a bundle, a bundle
    // dropped) must not linger where the game would still find it.
    fs::path list = fs::path(m_options.out) / kPackedList;
    // On a first pack there is no list, and the block is skipped.
    if (std::ifstream previous{list}) {
        for (std::string path; std::getline(previous, path);) {
            // Files written again this time are left to be overwritten. A line with ".." is passed
            // over, as it could lead out of the output folder.
            if (!path.empty() && !files.count(path) && path.find("..") == std::string::npos) {
                std::error_code ignored;
                fs::remove(fs::path(m_options.out) / path, ignored);
            }
        }
    }
    std::string written;
    for (const auto& [path, bytes] : files) {
        written += path + "\n";
    }
    std::string listError;
    // The list goes out before the files, so if writing breaks off halfway, the next pack still
    // knows what may be lying in the folder.
    if (!Engine::DataFile::Write(list.string(), written, &listError)) {
        throw PackError(listError);
    }
    // A file that moved into a bundle since a pack that kept no list goes as well.
    for (const auto& [path, owner] : AssignedFiles()) {
        std::error_code ignored;
        fs::remove(fs::path(m_options.out) / path, ignored);
    }
    for (const auto& [path, bytes] : files) {
        std::string error;
        std::string full = (fs::path(m_options.out) / path).string();
        if (!Engine::DataFile::Write(
                full, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error)) {
            throw PackError(error);
        }
    }
}

void ContentPacker::WriteArchive(const Files& files) const {
    std::vector<std::pair<std::string, Bytes>> entries;
    for (const auto& [path, bytes] : files) {
        entries.emplace_back(kArchiveRoot + path, bytes);
    }
    // The archive is built beside the package under another name; the package itself is written
    // only when ZipBytes has returned the complete bytes.
    fs::path scratch = m_options.package + ".writing";
    Bytes archive = ZipBytes(entries, scratch);
    std::string error;
    if (!Engine::DataFile::Write(
            m_options.package,
            std::string_view(reinterpret_cast<const char*>(archive.data()), archive.size()), &error)) {
        throw PackError(error);
    }
}

void ContentPacker::Run() {
    if (!fs::is_directory(m_options.content)) {
        throw PackError(m_options.content + ": no content folder");
    }
    // Must come early, because BundleFiles and MakeDatabase put their scratch files in this
    // folder.
    fs::create_directories(m_options.out);
    // The bundles are made anew; one dropped from the content must not linger.
    fs::remove_all(fs::path(m_options.out) / "AssetBundles");
    Engine::Resources::UnmountAll();
    Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(m_options.content));
    CheckScenes();
    Engine::Resources::UnmountAll();

    // Files that are the same for both platforms, read once.
    Files common;
    for (const std::string& relative : ResourceFiles()) {
        common[relative] = ReadBytes(fs::path(m_options.content) / relative);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [key, paths] : BuildInfo()) {
        writer.Key(key.c_str());
        writer.StartArray();
        for (const std::string& path : paths) {
            writer.String(path.c_str());
        }
        writer.EndArray();
    }
    writer.EndObject();
    // Assigned after the loop over the content, so the generated map replaces a content file of
    // the same name.
    common[kBuildInfo] = ToBytes(buffer.GetString());

    // Bundles, references and database are dealt with before the loop, so bad content found there
    // stops the pack before either output is written. The old bundle folder is already gone by
    // then.
    std::vector<Bundle> bundles = ReadBundles();
    CheckReferences(bundles);
    Bytes database = MakeDatabase();
    // Desktop first, as a folder, then the phone, as an archive. Only the bundle files and the
    // meta file are made separately for each.
    for (bool phone : {false, true}) {
        Files diffed = BundleFiles(bundles, phone ? kPhonePlatform : kDesktopPlatform);
        diffed[kDatabase] = database;
        Files files = common;
        files.insert(diffed.begin(), diffed.end());
        // Describes only the bundles and the database; the loose files and the name map are not in
        // it, nor is the meta file itself.
        files[kMeta] = ToBytes(MetaJson(diffed));
        if (phone) {
            WriteArchive(files);
        } else {
            WriteFolder(files);
        }
    }
}

}  // namespace Oru
