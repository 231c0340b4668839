#include <vector>

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

/// One step of `count` move tweens, each on its own node; the tweens loop
/// back and forth so that every step moves every node.
void StepMoves(benchmark::State& state) {
    Folio::RegisterAllTypes();
    const int count = static_cast<int>(state.range(0));
    std::vector<Node*> nodes;
    nodes.reserve(count);
    for (int i = 0; i < count; ++i) {
        nodes.push_back(Node::Create("moved"));
        Tweens::Move(*nodes.back(), {10, static_cast<float>(i), 0}, 1).Repeat(-1, LoopMode::PingPong);
    }
    constexpr float kFrame = 1.0f / 60;
    for (auto _ : state) {
        Tweens::Step(UpdateMode::Normal, kFrame);
    }
    Tweens::KillAll();
    for (Node* node : nodes) {
        DestroyImmediate(node);
    }
    state.SetComplexityN(count);
}
BENCHMARK(StepMoves)->Name("Tween/Move10k")->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(StepMoves)
    ->Name("Tween/scaling")
    ->RangeMultiplier(4)
    ->Range(1000, 64000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
