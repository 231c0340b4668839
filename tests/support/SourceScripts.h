#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "script/host/HotfixManager.h"
#include "script/lua/ModuleImage.h"

namespace TestSupport {

/// Starts the script host on the game's script package read from its sources
/// (content/scripts), each module under its path there, as the packer puts it
/// together. For the test binaries, which know where the sources are.
inline void EnterSourceScripts() {
    Script::ModuleImage image;
    const std::filesystem::path root = std::filesystem::path(FOLIO_SOURCE_DIR) / "content/scripts";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() == ".lua") {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            image.Add(std::filesystem::relative(entry.path(), root).generic_string(), text.str());
        }
    }
    Script::HotfixManager::Instance().Initialize();
    Script::HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
}

}  // namespace TestSupport
