#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>

#include <CLI/CLI.hpp>
#include <rapidjson/document.h>

#include "app/Registration.h"
#include "core/settings/AppSettings.h"
#include "core/startup/CompIniter.h"
#include "engine/os/Application.h"
#include "engine/os/MainLoop.h"
#include "engine/os/Package.h"
#include "engine/os/Screen.h"
#include "engine/os/WorkerPool.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace {

/// The scene the process opens first; its loader brings in the start-up.
constexpr const char* kStartScene = "start";
constexpr int kLargestSide = 8192;

/// The packaged resources sit beside the bin/ folder of the executable.
std::string ResourcesFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path("build/bin") : exe.parent_path()).parent_path() / "res";
}

/// Whether the game has a scene of that name: a packaged one, or one the asset map lists in a
/// bundle (group "scenes"), read before any bundle opens.
bool IsScene(const std::string& name) {
    if (Engine::Resources::Exists("scenes/" + name + ".json")) {
        return true;
    }
    auto text = Engine::Resources::ReadText("buildInfo.json");
    rapidjson::Document map;
    map.Parse(text ? text->c_str() : "");
    std::string key = "scenes@" + name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return !map.HasParseError() && map.IsObject() && map.HasMember(key.c_str());
}

/// "750x1334" to a size; throws CLI::ValidationError.
glm::ivec2 ParseSize(const std::string& text) {
    static const std::regex kSize(R"((\d{1,5})x(\d{1,5}))");
    std::smatch match;
    if (!std::regex_match(text, match, kSize)) {
        throw CLI::ValidationError("--size", "wants WIDTHxHEIGHT, as 750x1334, not \"" + text + "\"");
    }
    glm::ivec2 size{std::stoi(match[1]), std::stoi(match[2])};
    if (size.x < 16 || size.y < 16 || size.x > kLargestSide || size.y > kLargestSide) {
        throw CLI::ValidationError("--size", "each side is 16 to 8192 pixels, not \"" + text + "\"");
    }
    return size;
}

/// A count of frames; throws CLI::ValidationError.
int ParseFrames(const std::string& text) {
    static const std::regex kCount(R"(\d{1,9})");
    if (!std::regex_match(text, kCount)) {
        throw CLI::ValidationError("--frames", "wants a number of frames, 0 or more, not \"" + text + "\"");
    }
    return std::stoi(text);
}

/// Worker jobs (downloads, extraction, copies) are stopped and joined while
/// everything they touch still stands; only then do the scenes go.
void Quit() {
    Engine::WorkerPool::Shared().Stop();
    Engine::SceneManager::Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Folio: decorate the pages of a paper book.", "folio"};
    Engine::LaunchOptions options;
    options.dataDir = Engine::Application::DataFolder();
    std::string size = "750x1334";
    cli.add_option("--data", options.dataDir, "The player's data folder")->capture_default_str();
    cli.add_option("--settings", options.settingsFile, "The deployment's settings file");
    cli.add_flag("--phone", options.phone, "Run as on a handset: touch input, packaged content");
    cli.add_option("--size", size, "The screen the game sees, WIDTHxHEIGHT")->capture_default_str();
    int notch = 0;
    cli.add_option("--notch", notch,
                   "Keep the top PIXELS of the screen out of its safe area, as a handset's notch")
        ->check(CLI::Range(0, kLargestSide));
    cli.add_option("--scene", options.scene, "Open this scene after start-up");
    cli.add_flag("--headless", options.headless, "Run without a display");
    std::string frames;
    cli.add_option("--frames", frames, "Run this many frames, then quit");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file");
    cli.set_version_flag("--version", FOLIO_VERSION);
    try {
        cli.parse(argc, argv);
        options.size = ParseSize(size);
        if (notch >= options.size.y) {
            throw CLI::ValidationError("--notch", "must leave part of the screen safe");
        }
        options.frames = frames.empty() ? -1 : ParseFrames(frames);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "folio: %s (see folio --help)\n", e.what());
        return 2;
    }
    try {
        if (!options.settingsFile.empty()) {
            Oru::AppSettings::SetCurrent(Oru::AppSettings::Load(options.settingsFile));
        }
    } catch (const Oru::SettingsError& e) {
        std::fprintf(stderr, "folio: %s\n", e.what());
        return 2;
    }

    Folio::RegisterAllTypes();
    Engine::Application::SetDataFolder(options.dataDir);
    std::string resources = ResourcesFolder();
    Engine::Application::SetContentFolder(resources);
    try {
        if (options.phone) {
            // As on a handset: the content comes out of the package archive.
            Engine::Application::SetMobile(true);
            Engine::Application::SetPackageArchive(resources + ".apk");
            Engine::Resources::Mount(std::make_shared<Engine::ArchiveSource>(resources + ".apk"));
        } else {
            Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(resources));
        }
        // A scene asked for by name opens after the whole start-up, in place
        // of the script package's first scene; a wrong name fails here, at once.
        if (!options.scene.empty() && !IsScene(options.scene)) {
            throw std::runtime_error("no scene " + options.scene + " (scenes/" + options.scene + ".json)");
        }
        CompIniter::requestedScene = options.scene;
        Engine::MainLoop loop(options);
        if (notch > 0) {
            Engine::Screen::SetSafeArea({0, 0, float(options.size.x), float(options.size.y - notch)});
        }
        Engine::SceneManager::LoadScene(kStartScene);
        int status = loop.Run();
        Quit();
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "folio: %s\n", e.what());
        Quit();
        return 2;
    }
}
