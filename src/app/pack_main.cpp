#include <cstdio>
#include <filesystem>

#include <CLI/CLI.hpp>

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
    return 0;
}
