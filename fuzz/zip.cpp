// A downloaded ZIP archive, extracted into a folder of its own.
#include <filesystem>
#include <sstream>

#include "FuzzSupport.h"
#include "update/zip/Unzip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string out = FuzzSupport::Folder() + "/unzipped";
    std::filesystem::remove_all(out);
    std::istringstream stream(FuzzSupport::Text(data, size));
    Oru::Unzip unzip("fuzz.zip", out);
    if (unzip.OpenWithStream(stream)) {
        unzip.UnZipSync();
    }
    unzip.Close();
    return 0;
}
