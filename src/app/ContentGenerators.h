#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Folio {

/// Runs the content generators: every `*.gen.lua` under the content folder is a
/// small Lua program that writes files into the output folder through
/// `write_wav(path, rate, samples)`. Paths stay inside the output folder.
/// Returns the error messages, each naming its file; empty on success.
std::vector<std::string> RunContentGenerators(const std::filesystem::path& content,
                                              const std::filesystem::path& out);

}  // namespace Folio
