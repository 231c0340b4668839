// The packed script module of a content update.
#include "FuzzSupport.h"
#include "script/lua/ModuleImage.h"
#include "script/lua/ScriptRef.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = FuzzSupport::Bytes(data, size);
    try {
        Script::ModuleImage::IsPlain(bytes);
        Script::ModuleImage::Parse(bytes);
    } catch (const Script::ScriptError&) {
    }
    return 0;
}
