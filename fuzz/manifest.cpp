// The update manifest a server sends.
#include "FuzzSupport.h"
#include "update/ResManifest.h"

// ManifestError is the accepted answer to bad text; an exception of another type escapes and stops
// the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Oru::ResManifest manifest;
    try {
        manifest.ParseText(FuzzSupport::Text(data, size), "fuzz");
    } catch (const Oru::ManifestError&) {
    }
    return 0;
}
