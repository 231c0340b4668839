#pragma once

#include <filesystem>
#include <memory>

#include "data/assets/Assets.h"
#include "data/files/PathHelper.h"
#include "data/tables/DataJson.h"
#include "engine/os/Application.h"
#include "engine/os/Package.h"
#include "engine/resources/Resources.h"

namespace TestSupport {

/// The content as the build packs it (build/res) as one tree, without starting the bundles:
/// the packaged resources, and the files of every bundle at their own paths. For tests of
/// parts that read content by path and know nothing of bundles.
inline void MountPackedContent() {
    Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(FOLIO_RES_DIR));
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(FOLIO_RES_DIR) /
                                                                 "AssetBundles" / "StandaloneWindows")) {
        if (entry.path().extension() == ".rq" && entry.path().filename() != "manifest.rq") {
            Engine::Resources::Mount(std::make_shared<Engine::ArchiveSource>(entry.path().string(), ""));
        }
    }
}

/// Serves the content as the build packs it (build/res) the way the game does:
/// the content folder, the resources, the language folders, the JSON table
/// store, and the bundles started (with the asset registry's node, so that the
/// per-frame sweep runs). For the test binaries, which know where the packed content is.
inline void UsePackedContent() {
    Engine::Application::SetContentFolder(FOLIO_RES_DIR);
    Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(FOLIO_RES_DIR));
    Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
    Oru::DataJson::Init();
    Oru::Assets::CheckInstance();
    Oru::Assets::InitializeBundle();
}

}  // namespace TestSupport
