#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

#include "app/ContentGenerators.h"
#include "update/ResManifest.h"

int main(int argc, char** argv) {
    CLI::App app{"folio-pack: turns the content tree into packaged resources."};
    std::string content;
    std::string out;
    app.add_option("--content", content, "Content folder")->required();
    app.add_option("--out", out, "Output folder")->required();
    int contentVersion = 1;
    app.add_option("--content-version", contentVersion,
                   "Content version written to meta.json; the output folder can be served as an update");
    CLI11_PARSE(app, argc, argv);
    namespace fs = std::filesystem;
    fs::create_directories(out);
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        fs::path relative = fs::relative(entry.path(), content);
        if (entry.is_directory()) {
            fs::create_directories(fs::path(out) / relative);
        } else if (std::string name = entry.path().filename().string();
                   !name.ends_with(".gen.lua") && !name.ends_with(".lib.lua")) {
            fs::copy_file(entry.path(), fs::path(out) / relative, fs::copy_options::overwrite_existing);
        }
    }
    auto errors = Folio::RunContentGenerators(content, out);
    for (const std::string& error : errors) {
        std::fprintf(stderr, "folio-pack: %s\n", error.c_str());
    }
    if (!errors.empty()) {
        return 1;
    }
    Oru::ResManifest::Publish(out, contentVersion);
    return 0;
}
