// The bundle manifest, and the text manifest beside it.
#include "FuzzSupport.h"
#include "data/assets/Bundle.h"
#include "data/assets/TextAsset.h"

using namespace Oru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = FuzzSupport::Text(data, size);
    try {
        BundleManifest::Parse(text);
    } catch (const std::invalid_argument&) {
    }
    Manifest manifest;
    manifest.Load(text);
    return 0;
}
