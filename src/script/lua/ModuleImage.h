#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace Script {

/// The script module as the packer writes it: the two bytes "MZ", a format
/// byte, then a count and the named Lua source files, each name and text
/// with a 32-bit little-endian length. Names are paths below the scripts
/// folder ("Game/GameStart.lua").
class ModuleImage {
public:
    struct File {
        std::string name;
        std::string source;
    };

    static constexpr std::uint8_t kFormat = 1;

    /// Reads an image; throws ScriptError for one that is not a module image.
    static ModuleImage Parse(const Engine::Bytes& bytes);
    /// Every .lua file below `folder`, in name order.
    static ModuleImage FromFolder(const std::string& folder);
    /// True when the bytes begin with "MZ" (a plain, not enciphered, image).
    static bool IsPlain(const Engine::Bytes& bytes);

    Engine::Bytes Serialize() const;
    /// What the packer does: checks every file of `scriptsFolder` and writes
    /// the image to `outFile`, enciphered when the current settings hold a
    /// script cipher key. Throws ScriptError naming the file and line of
    /// a syntax error.
    static void Pack(const std::string& scriptsFolder, const std::string& outFile);
    /// Compiles every file without running it; throws ScriptError naming the
    /// file and line of the first syntax error.
    void CheckSyntax() const;

    void Add(std::string name, std::string source) { files.push_back({std::move(name), std::move(source)}); }
    const File* Find(std::string_view name) const;

    std::vector<File> files;
};

}  // namespace Script
