#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "script/lua/ModuleImage.h"
#include "script/lua/ScriptRef.h"

int main(int argc, char** argv) {
    CLI::App app{"folio-pack: turns the content tree into packaged resources."};
    std::string content;
    std::string out;
    app.add_option("--content", content, "Content folder")->required();
    app.add_option("--out", out, "Output folder")->required();
    CLI11_PARSE(app, argc, argv);
    namespace fs = std::filesystem;
    fs::create_directories(out);
    fs::copy(content, out, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The scripts become the module "Hotfix" of group "Patch".
    fs::remove_all(fs::path(out) / "scripts");
    try {
        Script::ModuleImage::Pack((fs::path(content) / "scripts").string(),
                                  (fs::path(out) / "Patch" / "Hotfix.bytes").string());
    } catch (const Script::ScriptError& e) {
        std::fprintf(stderr, "folio-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
