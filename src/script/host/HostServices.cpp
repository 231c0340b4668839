#include "script/host/HostServices.h"

#include <cstdio>

#include "script/lua/ModuleImage.h"
#include "script/lua/ScriptRef.h"

namespace Script::HostServices {

// To wire after the framework core lands: Log.Info.
void LogInfo(std::string_view text) {
    std::fprintf(stdout, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void ConsoleWarning(std::string_view text) {
    std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(text.size()), text.data());
}

void ConsoleError(std::string_view text) {
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
}

// To wire after the data layer lands: AssetBundleManager.LoadResource of a
// text asset. Until then the packed module is read from the resources at
// GROUP/NAME.bytes, where folio-pack writes it.
std::shared_ptr<ModuleAsset> LoadTextAsset(std::string_view group, std::string_view name) {
    std::string path = std::string(group) + "/" + std::string(name) + ".bytes";
    if (!Engine::Resources::Exists(path)) {
        return nullptr;
    }
    auto asset = std::make_shared<ModuleAsset>();
    asset->name = std::string(name);
    asset->bytes = Engine::Resources::ReadBytes(path);
    return asset;
}

void ReleaseAsset(ModuleAsset& asset) {
    if (asset.references > 0) {
        --asset.references;
    }
}

// To wire after the data layer lands: FileHelper.FileDecode with the
// framework's file cipher for images that do not begin with "MZ".
Engine::Bytes DecodeModule(const Engine::Bytes& bytes) {
    if (ModuleImage::IsPlain(bytes)) {
        return bytes;
    }
    throw ScriptError("the script module is enciphered, and no cipher is wired to the script host");
}

}  // namespace Script::HostServices
