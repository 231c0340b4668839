#include <filesystem>

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "data/assets/Assets.h"
#include "data/files/PathHelper.h"
#include "engine/os/Application.h"
#include "engine/os/Window.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

/// The packed content beside the bin/ folder of this program.
std::string ResourcesFolder() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "res").string();
}

/// The demo scene (lit, soft shadows, particles) at the game's screen size,
/// headless on whatever GL the machine has, to the pixels read back.
void DemoFrame(benchmark::State& state) {
    Folio::RegisterAllTypes();
    Application::SetContentFolder(ResourcesFolder());
    Resources::Mount(std::make_shared<FolderSource>(ResourcesFolder()));
    Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
    Oru::Assets::InitializeBundle();
    WindowOptions options;
    options.headless = true;
    options.samples = static_cast<int>(state.range(0));
    Window window(options);
    SceneManager::LoadScene("demo");
    for (auto _ : state) {
        Frame::Step();
        RenderSystem::RenderFrame();
        window.Present();
        benchmark::DoNotOptimize(window.ReadScreen());
    }
    state.counters["draws"] = RenderSystem::Counters().drawCalls;
    SceneManager::Shutdown();
    Oru::Bundles::ClearCahe();
    Resources::UnmountAll();
}
BENCHMARK(DemoFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
