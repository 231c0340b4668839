#pragma once

#include <memory>

#include "data/files/PathHelper.h"
#include "data/tables/DataJson.h"
#include "engine/os/Application.h"
#include "engine/resources/Resources.h"

namespace TestSupport {

/// Serves the content as the build packs it (build/res) the way start-up does:
/// the content folder, the resources, the language folders and the JSON table
/// store. For the test binaries, which know where the packed content is.
inline void UsePackedContent() {
    Engine::Application::SetContentFolder(FOLIO_RES_DIR);
    Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(FOLIO_RES_DIR));
    Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
    Oru::DataJson::Init();
}

}  // namespace TestSupport
