// The save file: read as the game reads it at start, then written again.
#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "data/saves/SaveLevel.h"
#include "engine/base/Fault.h"
#include "engine/os/Application.h"
#include "engine/os/SaveStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initializer runs once per process, so the folder and default file are set on the
    // first input only.
    static const bool ready = [] {
        Engine::Application::SetDataFolder(FuzzSupport::Folder());
        Engine::SaveStore::SetDefaultFile("Folio.kvs");
        return true;
    }();
    (void)ready;
    const std::filesystem::path file = std::filesystem::path(FuzzSupport::Folder()) / "Folio.kvs";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The store and the SaveLevel singleton outlive one input. Both are reset after the new file
    // is written and before LoadItems, so that items of an earlier input do not mix with this one.
    Engine::SaveStore::Forget();
    SaveLevel::Instance().items.clear();
    SaveLevel::Instance().LoadItems();
    Engine::SaveStore::LoadString("name");
    Engine::SaveStore::SaveString("name", "again");
    if (Engine::SaveStore::LoadString("name") != "again") {
        __builtin_trap();  // saving must start afresh after an unreadable file
    }
    // The folder is shared by all inputs of the process, so files with this mark are removed
    // before they pile up.
    for (const auto& entry : std::filesystem::directory_iterator(FuzzSupport::Folder())) {
        if (entry.path().filename().string().find(".unreadable") != std::string::npos) {
            std::filesystem::remove(entry.path());
        }
    }
    return 0;
}
