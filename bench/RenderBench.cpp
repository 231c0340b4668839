#include <ctime>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "data/assets/Assets.h"
#include "data/files/PathHelper.h"
#include "engine/os/Application.h"
#include "engine/os/Window.h"
#include "engine/render/Material.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/render/content/Primitives.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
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

/// A picture of `size` pixels: a soft colour wash, and with `disc` a round
/// sticker whose corners are clear.
std::shared_ptr<Texture> FloorPicture(int size, bool disc, float alpha) {
    auto picture = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Vector2 at = (Vector2(x, y) + 0.5f) / static_cast<float>(size);
            float inside =
                disc ? glm::clamp((0.5f - glm::length(at - 0.5f)) * size * 0.5f, 0.0f, 1.0f) : 1.0f;
            picture->SetPixel(x, y, Color(at.x, at.y, 1.0f - at.x, alpha * inside));
        }
    }
    picture->Apply();
    return picture;
}

Node* FloorQuad(const std::string& name, Vector2 at, Vector2 size, float depth,
                std::shared_ptr<Material> material) {
    Node* node = Node::Create(name);
    node->SetPosition({at.x, at.y, depth});
    node->SetLocalScale({size.x, size.y, 1.0f});
    node->AddComponent<MeshFilter>()->sharedMesh = Primitives::Quad();
    node->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return node;
}

/// The floor a frame of the game can reach on the same rasteriser: three
/// full-screen layers (an opaque one and two blended over it) and 200 blended
/// 100-pixel quads of a 256-pixel picture at the game's screen size,
/// presented and read back as the level's frame is. Nothing else is drawn.
/// "cpu_ms" is the processor time of every thread, the rasteriser's included,
/// for a frame.
void Render_Floor200(benchmark::State& state) {
    constexpr glm::ivec2 kScreen{750, 1334};
    constexpr int kQuads = 200;
    constexpr int kColumns = 10;
    constexpr float kQuadSize = 100;
    Resources::Mount(std::make_shared<FolderSource>(ResourcesFolder()));
    WindowOptions options;
    options.headless = true;
    options.size = kScreen;
    options.samples = 0;
    Window window(options);
    SceneManager::CreateScene("floor");
    Node* eye = Node::Create("Camera");
    eye->SetPosition({kScreen.x / 2.0f, kScreen.y / 2.0f, -10.0f});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kScreen.y / 2.0f;
    camera->farClipPlane = 100;
    auto opaque = std::make_shared<Material>(Resources::Load<Shader>("shaders/unlit.shader"));
    opaque->SetMainTexture(FloorPicture(512, false, 1.0f));
    auto layer = std::make_shared<Material>(Resources::Load<Shader>("shaders/unlit-transparent.shader"));
    layer->SetMainTexture(FloorPicture(512, false, 0.5f));
    auto sticker = std::make_shared<Material>(Resources::Load<Shader>("shaders/unlit-transparent.shader"));
    sticker->SetMainTexture(FloorPicture(256, true, 1.0f));
    Vector2 middle = Vector2(kScreen) / 2.0f;
    FloorQuad("Back", middle, Vector2(kScreen), 30, opaque);
    FloorQuad("Layer1", middle, Vector2(kScreen), 20, layer);
    FloorQuad("Layer2", middle, Vector2(kScreen), 10, layer);
    for (int i = 0; i < kQuads; ++i) {
        Vector2 at{(static_cast<float>(i % kColumns) + 0.5f) * kScreen.x / kColumns,
                   (static_cast<float>(i / kColumns) + 0.5f) * kScreen.y / (kQuads / kColumns)};
        FloorQuad("Quad" + std::to_string(i), at, Vector2(kQuadSize), 5 - 0.01f * i, sticker);
    }
    for (int i = 0; i < 3; ++i) {  // shaders compiled, pictures uploaded
        RenderSystem::RenderFrame();
        window.Present();
    }
    timespec before{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    for (auto _ : state) {
        Frame::Step();
        RenderSystem::RenderFrame();
        window.Present();
        benchmark::DoNotOptimize(window.ReadScreen());
    }
    timespec after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    double cpu = static_cast<double>(after.tv_sec - before.tv_sec) +
                 static_cast<double>(after.tv_nsec - before.tv_nsec) * 1e-9;
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
    state.counters["draws"] = RenderSystem::Counters().drawCalls;
    SceneManager::Shutdown();
    Resources::UnmountAll();
}
BENCHMARK(Render_Floor200)->Name("Render/Floor200")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
