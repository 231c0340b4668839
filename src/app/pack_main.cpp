#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ContentGenerators.h"
#include "app/Registration.h"
#include "core/settings/AppSettings.h"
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

/// Runs a program with its arguments (no shell in between); answers its exit status.
int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The size asked for in an optional "NAME.svg.json": {"width": w, "height": h}
/// (either alone keeps the picture's aspect). Empty arguments keep the SVG's own size.
std::vector<std::string> SizeArguments(const fs::path& svg, std::string& error) {
    fs::path side = svg;
    side += ".json";
    if (!fs::exists(side)) {
        return {};
    }
    std::ifstream file(side);
    std::stringstream text;
    text << file.rdbuf();
    rapidjson::Document json;
    json.Parse(text.str().c_str());
    if (json.HasParseError() || !json.IsObject()) {
        error = side.string() + ": not a JSON object";
        return {};
    }
    std::vector<std::string> arguments;
    for (const char* key : {"width", "height"}) {
        if (!json.HasMember(key)) {
            continue;
        }
        if (!json[key].IsInt() || json[key].GetInt() <= 0) {
            error = side.string() + ": " + key + " wants a whole number of pixels";
            return {};
        }
        arguments.push_back(std::string("--") + key);
        arguments.push_back(std::to_string(json[key].GetInt()));
    }
    return arguments;
}

/// Renders every SVG of the staged tree to a PNG beside it. Answers false,
/// having said why, when one cannot be rendered.
bool RenderPictures(const fs::path& out) {
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") {
            continue;
        }
        std::string error;
        std::vector<std::string> arguments = {"rsvg-convert", "--format", "png"};
        for (std::string& argument : SizeArguments(entry.path(), error)) {
            arguments.push_back(std::move(argument));
        }
        fs::path png = entry.path();
        png.replace_extension(".png");
        arguments.insert(arguments.end(), {"--output", png.string(), "--", entry.path().string()});
        if (error.empty() && RunProgram(arguments) != 0) {
            error = entry.path().string() + ": rsvg-convert could not render it (is librsvg2-bin installed?)";
        }
        // The picture replaces its source: both would claim one group and name.
        pictures.push_back(entry.path());
        if (!error.empty()) {
            std::fprintf(stderr, "folio-pack: %s\n", error.c_str());
            return false;
        }
    }
    for (const fs::path& svg : pictures) {
        fs::remove(svg);
        fs::remove(fs::path(svg) += ".json");
    }
    return true;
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
    std::string settings;
    app.add_option("--settings", settings, "Deployment settings; a script cipher key enciphers the scripts")
        ->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);
    Folio::RegisterAllTypes();
    try {
        if (!settings.empty()) {
            Oru::AppSettings::SetCurrent(Oru::AppSettings::Load(settings));
        }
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
        if (!RenderPictures(staging)) {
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
