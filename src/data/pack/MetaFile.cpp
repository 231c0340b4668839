/*
 * Builds a folder's manifest: Publish collects and sorts the relative paths, reads each file,
 * turns its bytes into an entry with Describe and hands the list to Text. The manifest is written
 * last, so a file that cannot be read leaves the previous one in place.
 */
#include "data/pack/MetaFile.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <xxhash.h>

#include "engine/os/DataFile.h"

namespace Oru {

namespace fs = std::filesystem;

MetaFile::Entry MetaFile::Describe(std::string path, const std::vector<std::uint8_t>& bytes) {
    // The hash uses seed 0 and is padded to eight digits, so 0xab12 becomes "0000ab12"; another
    // seed would make unchanged files look changed.
    return {std::move(path), fmt::format("{:08x}", XXH32(bytes.data(), bytes.size(), 0)), bytes.size()};
}

std::string MetaFile::Text(int version, const std::vector<Entry>& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("version");
    writer.Int(version);
    writer.Key("files");
    writer.StartObject();
    for (const Entry& entry : entries) {
        writer.Key(entry.path.c_str(), static_cast<rapidjson::SizeType>(entry.path.size()));
        writer.StartObject();
        writer.Key("hash");
        writer.String(entry.hash.c_str());
        writer.Key("size");
        writer.String(std::to_string(entry.size).c_str());
        writer.EndObject();
    }
    writer.EndObject();
    writer.EndObject();
    return buffer.GetString();
}

void MetaFile::Publish(const std::string& folder, int version) {
    std::vector<std::string> paths;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        std::string path = fs::relative(item.path(), folder).generic_string();
        // Only the manifest at the top is left out: "meta.json" is skipped, while "sub/meta.json"
        // is listed.
        if (item.is_regular_file() && path != kFileName) {
            paths.push_back(path);
        }
    }
    // Directory iteration has no specified order; sorting gives the same content the same manifest
    // text.
    std::sort(paths.begin(), paths.end());
    std::vector<Entry> entries;
    for (std::string& path : paths) {
        std::optional<std::string> text = Engine::DataFile::Read((fs::path(folder) / path).string());
        if (!text) {
            throw std::runtime_error(path + ": cannot be read");
        }
        entries.push_back(Describe(std::move(path), std::vector<std::uint8_t>(text->begin(), text->end())));
    }
    std::string error;
    if (!Engine::DataFile::Write((fs::path(folder) / kFileName).string(), Text(version, entries), &error)) {
        throw std::runtime_error(error);
    }
}

}  // namespace Oru
