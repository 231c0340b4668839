#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "engine/os/Application.h"
#include "engine/os/Window.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "level/book/HierarchyCtrl.h"
#include "level/book/SpriteCtrl.h"

using namespace Engine;

namespace {

constexpr int kItems = 200;
constexpr int kColumns = 20;
constexpr float kPageWidth = 0.9f;  ///< of the page's 0.99, where items lie
constexpr float kPageDepth = 1.2f;  ///< of the page's 1.305
constexpr int kSettleFrames = 90;   ///< the book opens before the frames are timed
constexpr int kWarmFrames = 5;
constexpr double kFrameTime = 1.0 / 30;
constexpr std::array<const char*, 8> kPictures = {"cat",   "bird",  "butterfly", "cloud",
                                                  "daisy", "heart", "star",      "sun"};

/// The packed content beside the bin/ folder of this program.
std::string ResourcesFolder() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "res").string();
}

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Lays `kItems` stickers on the level's page in rows, as the sticker tool
/// places them: through the page's layering, each with its own picture.
void LayItems() {
    auto* layers = FindNode("Layers")->GetComponent<HierarchyCtrl>();
    auto sticker = Resources::Load<Template>("templates/item_sticker.json");
    constexpr int kRows = kItems / kColumns;
    for (int i = 0; i < kItems; ++i) {
        Node* item = sticker->Instantiate(&layers->GetNode());
        item->SetName("Sprite" + std::to_string(i));
        layers->AddItem(item);
        const int column = i % kColumns;
        const int row = i / kColumns;
        float x = kPageWidth * (static_cast<float>(column) / (kColumns - 1) - 0.5f);
        float z = kPageDepth * (static_cast<float>(row) / (kRows - 1) - 0.5f);
        item->SetPosition({x, layers->GetPosY(), z});
        auto* sprite = item->GetComponent<SpriteCtrl>();
        sprite->SetTitleTex(kPictures[static_cast<std::size_t>(i) % kPictures.size()]);
        sprite->SetOrderQueue(layers->GetRenderQueue());
        layers->AddSecond(item);
    }
}

/// The level scene with 200 stickers on its page, at the game's screen size
/// on the headless window's GL (Mesa's llvmpipe on a machine without a GPU).
///
/// "engine_ms" is the main thread's CPU time for the engine's frame: the
/// frame's logic (Frame::Step) and the renderer issuing its draws
/// (RenderSystem::RenderFrame); presenting and reading back are left out.
/// llvmpipe shades vertices and bins triangles on the calling thread, so to
/// leave the driver out run the benchmark under Mesa's no-op driver
/// (GALLIUM_NOOP=1), which accepts every GL call and draws nothing; what
/// remains of Mesa's own state tracking is still counted, so the figure errs
/// high. Without it the same counter includes llvmpipe's work on the thread.
/// The benchmark's own time per iteration is the whole frame as a player
/// waits for it, presented and read back (which waits for the rasteriser's
/// threads to finish); "fps" is its inverse. "cpu_ms" is the processor time
/// of every thread of the process, the rasteriser's included, for a frame;
/// "kept" the share of the screen copied from the kept opaque picture.
void Level_Frame200(benchmark::State& state) {
    Folio::RegisterAllTypes();
    Application::SetMobile(false);
    // As the game runs it: the packaged resources, with the level's content read from its bundles.
    Application::SetContentFolder(ResourcesFolder());
    Resources::Mount(std::make_shared<FolderSource>(ResourcesFolder()));
    Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
    Oru::AssetBundleManager::Initialize();
    Oru::Assets::InitializeBundle();
    WindowOptions options;
    options.headless = true;
    options.size = {750, 1334};
    options.samples = static_cast<int>(state.range(0));
    Window window(options);
    double now = 0;
    Time::SetClock([&now] { return now; });
    SceneManager::LoadScene("level");
    for (int i = 0; i < kSettleFrames; ++i) {
        now += kFrameTime;
        Frame::Step();
    }
    LayItems();
    for (int i = 0; i < kWarmFrames; ++i) {  // shaders compiled, pictures uploaded
        now += kFrameTime;
        Frame::Step();
        RenderSystem::RenderFrame();
        window.Present();
    }
    double engine = 0;
    double kept = 0;
    auto started = std::chrono::steady_clock::now();
    double processStarted = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        now += kFrameTime;
        double before = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        Frame::Step();
        RenderSystem::RenderFrame();
        engine += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
        kept += RenderSystem::Counters().keptPixels;
        window.Present();
        benchmark::DoNotOptimize(window.ReadScreen());
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    auto frames = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = 1000 * engine / frames;
    state.counters["cpu_ms"] = 1000 * (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStarted) / frames;
    state.counters["fps"] = frames / wall;
    state.counters["draws"] = RenderSystem::Counters().drawCalls;
    state.counters["kept"] = kept / (750.0 * 1334.0) / frames;
    SceneManager::Shutdown();
    Time::SetClock(nullptr);
    Oru::Bundles::ClearCahe();
    Resources::UnmountAll();
}
// The argument: the screen's multisampling (the window's default is 4).
BENCHMARK(Level_Frame200)
    ->Name("Level/Frame200")
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
