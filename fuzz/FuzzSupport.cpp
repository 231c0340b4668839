/*
 * Makes a folder under the system's temporary directory, named by process id, on the first call
 * and returns that same path afterwards.
 */
#include "FuzzSupport.h"

#include <filesystem>

#include <unistd.h>

namespace FuzzSupport {

std::string Folder() {
    static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("folio-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

}  // namespace FuzzSupport
