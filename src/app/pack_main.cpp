#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/Registration.h"
#include "data/pack/ContentPacker.h"

int main(int argc, char** argv) {
    CLI::App app{"folio-pack: turns the content tree into packaged resources."};
    Oru::PackOptions options;
    app.add_option("--content", options.content, "Content folder")->required();
    app.add_option("--out", options.out, "Output folder")->required();
    app.add_option("--package", options.package, "Package archive (default: the output folder + .apk)");
    app.add_option("--content-version", options.contentVersion, "Content version written to meta.json");
    CLI11_PARSE(app, argc, argv);
    Folio::RegisterAllTypes();
    try {
        Oru::ContentPacker(options).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "folio-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
