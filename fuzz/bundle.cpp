// A bundle archive from the disk, opened and every asset read.
#include "data/assets/Bundle.h"

#include <fstream>

#include "FuzzSupport.h"
#include "data/assets/TextAsset.h"

using namespace Oru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzSupport::Folder() + "/fuzz.rq";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the bundle opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Bundle bundle(path, {});
    bundle.Load();
    // Assets are read only when Load left no error; Unload runs either way.
    if (bundle.error.empty()) {
        bundle.LoadAllAssets(typeid(TextAsset));
    }
    bundle.Unload();
    return 0;
}
