/*
 * Times RqPathWrapper::ManualUpdate alone: the path, its waypoints and the renderer components are
 * built once before the loop, and no frame is stepped, so each iteration rebuilds the mesh from
 * the same unchanged input.
 */
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/path/RqPathMagic.h"
#include "ui/path/RqPathWrapper.h"

namespace {

using namespace Engine;

/// One rebuild of a smooth 16-sided tube along a looped path of four
/// waypoints, as the tube does after every drawn frame.
void RebuildTube(benchmark::State& state) {
    Node* node = Node::Create("track");
    auto* path = node->AddComponent<RqPathMagic>();
    path->autoStart = false;
    path->loop = true;
    for (Vector3 point : {Vector3(-2, 0, -3), Vector3(2, 1, -1), Vector3(1, 0, 3), Vector3(-2, 1, 1)}) {
        auto waypoint = std::make_shared<Waypoint>();
        waypoint->position = point;
        path->waypoints.push_back(waypoint);
    }
    node->AddComponent<MeshFilter>();
    node->AddComponent<MeshRenderer>();
    auto* tube = node->AddComponent<RqPathWrapper>();
    tube->isRectangle = false;
    // The benchmark argument sets the sides, so the registration below yields one run with 4 and
    // one with 16.
    tube->sides = static_cast<int>(state.range(0));
    tube->smooth = true;
    for (auto _ : state) {
        tube->ManualUpdate();
        benchmark::DoNotOptimize(tube->newMesh);
    }
    // The library may call this function several times while it settles the iteration count.
    SceneManager::Shutdown();
}
BENCHMARK(RebuildTube)->Name("Path/tube rebuild, sides")->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
