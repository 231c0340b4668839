#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "app/ContentGenerators.h"
#include "app/Registration.h"
#include "data/pack/ContentPacker.h"
#include "script/lua/ModuleImage.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kScripts = "scripts";
constexpr const char* kScriptModule = "Patch/Hotfix.bytes";

/// Copies the authored content into the staging folder, leaving out the
/// generators and their libraries, which run next and write beside it, and
/// the scripts, which become one module.
void StageContent(const fs::path& content, const fs::path& staging) {
    fs::remove_all(staging);
    fs::create_directories(staging);
    for (auto entry = fs::recursive_directory_iterator(content); entry != fs::recursive_directory_iterator();
         ++entry) {
        fs::path relative = fs::relative(entry->path(), content);
        if (relative == kScripts) {
            entry.disable_recursion_pending();
            continue;
        }
        fs::path target = staging / relative;
        std::string name = entry->path().filename().string();
        if (entry->is_directory()) {
            fs::create_directories(target);
        } else if (!name.ends_with(".gen.lua") && !name.ends_with(".lib.lua")) {
            fs::copy_file(entry->path(), target, fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"folio-pack: turns the content tree into packaged resources."};
    Oru::PackOptions options;
    std::string content;
    app.add_option("--content", content, "Content folder")->required();
    app.add_option("--out", options.out, "Output folder")->required();
    app.add_option("--package", options.package, "Package archive (default: the output folder + .apk)");
    app.add_option("--content-version", options.contentVersion, "Content version written to meta.json");
    CLI11_PARSE(app, argc, argv);
    Folio::RegisterAllTypes();
    try {
        // The packer reads one tree: the authored content plus what its generators make.
        fs::path staging = fs::path(options.out).string() + ".staging";
        StageContent(content, staging);
        auto errors = Folio::RunContentGenerators(content, staging);
        for (const std::string& error : errors) {
            std::fprintf(stderr, "folio-pack: %s\n", error.c_str());
        }
        if (!errors.empty()) {
            return 1;
        }
        // The scripts become the module "Hotfix" of group "Patch".
        Script::ModuleImage::Pack((fs::path(content) / kScripts).string(),
                                  (staging / kScriptModule).string());
        options.content = staging.string();
        Oru::ContentPacker(options).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "folio-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
