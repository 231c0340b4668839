#pragma once

// The few services of the framework core and the data layer that the script
// host calls: the log, the module asset and the module cipher. They are
// gathered here so that each is one call site.

#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"

namespace Script::HostServices {

void LogInfo(std::string_view text);
/// A console warning or error (not written to the log file).
void ConsoleWarning(std::string_view text);
void ConsoleError(std::string_view text);

/// A packaged text asset of a group, as loaded by the asset system.
struct ModuleAsset {
    std::string name;
    std::optional<Engine::Bytes> bytes;
    int references = 1;
};
/// Loads the text asset `name` of group `group`; null when there is none.
std::shared_ptr<ModuleAsset> LoadTextAsset(std::string_view group, std::string_view name);
/// Gives back one reference of an asset, never below 0.
void ReleaseAsset(ModuleAsset& asset);

/// A module image as stored: returned as it is when it begins with "MZ",
/// deciphered otherwise.
Engine::Bytes DecodeModule(const Engine::Bytes& bytes);

}  // namespace Script::HostServices
