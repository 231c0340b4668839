#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Oru {

/// The one writer of "meta.json", the content manifest that the update flow
/// compares against: a version and, per file, its 32-bit xxHash (8 hex digits)
/// and its size, both as text. The packer writes it from the bytes it packs, and
/// a folder on disk can be published with it to be served as it stands.
class MetaFile {
public:
    static constexpr const char* kFileName = "meta.json";

    struct Entry {
        std::string path;  ///< relative, with forward slashes
        std::string hash;
        std::uint64_t size = 0;
    };

    /// The entry of one file's bytes.
    static Entry Describe(std::string path, const std::vector<std::uint8_t>& bytes);
    /// The manifest text; entries keep the order they are given in.
    static std::string Text(int version, const std::vector<Entry>& entries);
    /// Writes the manifest of every other file below `folder`, in path order,
    /// into the folder. Throws std::filesystem::filesystem_error when the folder
    /// cannot be read, and std::runtime_error when the manifest cannot be written.
    static void Publish(const std::string& folder, int version);
};

}  // namespace Oru
