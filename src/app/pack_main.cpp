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

namespace fs = std::filesystem;

namespace {

/// Runs a program with its arguments (no shell in between); answers its exit status.
int RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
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

/// Renders every SVG of the packed tree to a PNG beside it. Answers false,
/// having said why, when one cannot be rendered.
bool RenderPictures(const fs::path& out) {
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
        if (!error.empty()) {
            std::fprintf(stderr, "folio-pack: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"folio-pack: turns the content tree into packaged resources."};
    std::string content;
    std::string out;
    app.add_option("--content", content, "Content folder")->required();
    app.add_option("--out", out, "Output folder")->required();
    CLI11_PARSE(app, argc, argv);
    fs::create_directories(out);
    fs::copy(content, out, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return RenderPictures(out) ? 0 : 1;
}
