#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/Registration.h"
#include "engine/base/Fault.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"

int main(int argc, char** argv) {
    CLI::App app{"Folio: decorate the pages of a paper book."};
    std::string resources = "build/res";
    std::string scene;
    int frames = -1;
    app.add_option("--res", resources, "Packaged resources folder");
    app.add_option("--scene", scene, "Open this scene after start-up");
    app.add_option("--frames", frames, "Run this many frames, then quit");
    app.set_version_flag("--version", FOLIO_VERSION);
    CLI11_PARSE(app, argc, argv);

    Folio::RegisterAllTypes();
    Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(resources));
    try {
        if (!scene.empty()) {
            Engine::SceneManager::LoadScene(scene);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "folio: %s\n", e.what());
        return 2;
    }
    Engine::Frame::Run(frames < 0 ? 1 : frames);
    Engine::SceneManager::Shutdown();
    return Engine::Fault::Count() > 0 ? 1 : 0;
}
