/*
 * Turns the JSON text of a content manifest into a version and an ordered file table, and compares
 * two such tables. Parse loads the bytes and hands them to ParseText, which throws ManifestError
 * at the first entry that breaks a rule; the object's own fields change only after the whole text
 * has passed. The comparisons work on the tables alone and do not open the listed files. Their
 * results follow the order of the manifests, which in turn sets the order in which UpdateCenter
 * handles the items.
 */
#include "update/ResManifest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "data/files/FileHelper.h"
#include "data/pack/MetaFile.h"
#include "engine/os/Package.h"
#include "engine/reflect/TypeBuilder.h"

namespace Oru {
namespace {

constexpr const char* kZipSuffix = ".zip";

/// Decimal digits that fit a 64-bit size.
bool IsDecimal(const std::string& text) {
    // from_chars accepts a leading minus, so the first character must be a digit: "-5" fails
    // there. "12a" fails because parsing ends before the text does, and "9223372036854775808"
    // fails as out of range. UpdateContent::GetResult relies on this when it calls std::stoll.
    std::int64_t value = 0;
    auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) && code == std::errc() &&
           end == text.data() + text.size();
}

// The result refers into the parsed document, so it must be used while that document lives. A
// missing member and one of another type give the same error.
const rapidjson::Value& StringMember(const rapidjson::Value& object, const char* name,
                                     const std::string& where) {
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        throw ManifestError(where + ": \"" + name + "\" is not a string");
    }
    return member->value;
}

MetaInfo::MetaDiff MakeDiff(int state, const std::string& path, std::string hash, std::string size) {
    MetaInfo::MetaDiff diff;
    // The match is case-sensitive: "ui/a.zip" is unpacked during installation, "ui/a.ZIP" is
    // copied as a plain file.
    diff.isZip = path.ends_with(kZipSuffix);
    diff.state = state;
    diff.url = path;
    diff.hash = std::move(hash);
    diff.size = std::move(size);
    return diff;
}

}  // namespace

bool ResManifest::IsSafeRelativePath(const std::string& path) {
    // Refuses the empty path, a leading separator of either kind and a colon in second place, as
    // in "c:x".
    if (path.empty() || path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':')) {
        return false;
    }
    // Cuts the path at both kinds of slash and compares whole parts: "a/../b" gives "a", then
    // "..", and is refused, while "a..b" is a single part and passes.
    std::size_t start = 0;
    // The bound includes size() because "a/" leads to start 2 with size 2; substr then yields an
    // empty last part and the loop ends at npos.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

ErrorPtr ResManifest::RefusalError(const std::string& message) {
    auto error = std::make_shared<Error>();
    error->Domain = ErrorDomain::Update;
    error->Code = kManifestRefused;
    error->Description = message;
    return error;
}

void ResManifest::Parse(const std::string& resFullPath) {
    if (!FileHelper::IsFileExist(resFullPath)) {
        return;
    }
    // An unreadable file is treated like a missing one. A fresh manifest then keeps version 0 and
    // no files, so a comparison reports every file of the other side as new.
    std::optional<Engine::Bytes> bytes = Engine::PackageFiles::Read(resFullPath);
    if (!bytes) {
        return;
    }
    ParseText(std::string(bytes->begin(), bytes->end()), resFullPath);
}

void ResManifest::ParseText(const std::string& text, const std::string& source) {
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());  // depth costs heap, not stack
    if (document.HasParseError()) {
        throw ManifestError(source + ": " + rapidjson::GetParseError_En(document.GetParseError()));
    }
    if (!document.IsObject()) {
        throw ManifestError(source + ": not a JSON object");
    }
    const rapidjson::Value& root = document;  // const iterators compare unambiguously under C++20
    MetaInfo::Info info;
    // The version is optional and stays 0 when absent; a value of the wrong type is an error, not
    // a default.
    auto version = root.FindMember("version");
    if (version != root.MemberEnd()) {
        if (!version->value.IsInt()) {
            throw ManifestError(source + ": \"version\" is not a 32-bit integer");
        }
        info.version = version->value.GetInt();
    }
    auto files = root.FindMember("files");
    if (files != root.MemberEnd()) {
        if (!files->value.IsObject()) {
            throw ManifestError(source + ": \"files\" is not an object");
        }
        for (const auto& file : files->value.GetObject()) {
            std::string path(file.name.GetString(), file.name.GetStringLength());
            std::string where = source;
            where.append(": file \"").append(path).append("\"");
            if (!IsSafeRelativePath(path)) {
                throw ManifestError(where + " lies outside the folder");
            }
            if (!file.value.IsObject()) {
                throw ManifestError(where + " is not an object");
            }
            MetaInfo::Header header;
            header.hash = StringMember(file.value, "hash", where).GetString();
            header.size = StringMember(file.value, "size", where).GetString();
            if (!IsDecimal(header.size)) {
                throw ManifestError(where + ": size \"" + header.size + "\" is not a number");
            }
            // When the text names a path twice, the later header replaces the earlier one but
            // keeps the first one's place.
            info.files.Set(path, std::move(header));
        }
    }
    // Assigned last, so a throw anywhere above leaves the previous version and table untouched.
    m_appVersionCode = info.version;
    m_allResMd5 = std::move(info.files);
}

void ResManifest::Publish(const std::string& folder, int version) {
    MetaFile::Publish(folder, version);
}

std::vector<MetaInfo::MetaDiff> ResManifest::CloudDiffWithLocal(const ResManifest& cloud,
                                                                const ResManifest& local) {
    // With a and b in the cloud, and b under another hash and c in local, the result is a new, b
    // changed, c removed.
    std::vector<MetaInfo::MetaDiff> result;
    for (const auto& [path, header] : cloud.m_allResMd5) {
        const MetaInfo::Header* mine = local.m_allResMd5.Find(path);
        if (!mine) {
            result.push_back(MakeDiff(kStateNew, path, header.hash, header.size));
        } else if (mine->hash != header.hash) {
            result.push_back(MakeDiff(kStateChanged, path, header.hash, header.size));
        }
    }
    for (const auto& [path, header] : local.m_allResMd5) {
        if (!cloud.m_allResMd5.Contains(path)) {
            // A removal carries size "0", so it adds nothing to the download total.
            result.push_back(MakeDiff(kStateRemoved, path, "", "0"));
        }
    }
    return result;
}

OrderedMap<MetaInfo::Header> ResManifest::Diff(const ResManifest& bundle, const ResManifest& writable) {
    // One-sided: a file that only `writable` lists does not appear in the result.
    OrderedMap<MetaInfo::Header> result;
    for (const auto& [path, header] : bundle.m_allResMd5) {
        const MetaInfo::Header* mine = writable.m_allResMd5.Find(path);
        if (!mine || mine->hash != header.hash) {
            result.Set(path, header);
        }
    }
    return result;
}

OrderedMap<MetaInfo::Header> ResManifest::DiffAll(const ResManifest& bundle, const ResManifest& writable) {
    return Diff(bundle, writable);
}

OrderedMap<MetaInfo::Header> ResManifest::DiffAllByFile(const ResManifest& bundle,
                                                        const ResManifest& writable) {
    // Hashes are not compared, so a file that both sides list with different hashes is left out
    // here, though Diff reports it.
    OrderedMap<MetaInfo::Header> result;
    for (const auto& [path, header] : bundle.m_allResMd5) {
        if (!writable.m_allResMd5.Contains(path)) {
            result.Set(path, header);
        }
    }
    return result;
}

OrderedMap<MetaInfo::Header> ResManifest::CheckAdd(const ResManifest& bundle, const ResManifest& writable) {
    return DiffAllByFile(bundle, writable);
}

void ResManifest::Describe(Engine::TypeBuilder<ResManifest>& type) {
    type.Constructor()
        .Method("Parse", &ResManifest::Parse)
        .Property("AppVersionCode", &ResManifest::AppVersionCode);
}

}  // namespace Oru
