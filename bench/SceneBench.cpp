#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

class Spin : public Component {
public:
    float speed = 1;
    Ref<Node> target;
    static void Describe(TypeBuilder<Spin>& type) {
        type.Base<Component>().Field("speed", &Spin::speed).Field("target", &Spin::target);
    }
};

/// 1,000 copies of a ten-node template with a component on each node.
void InstantiateTemplate(benchmark::State& state) {
    Folio::RegisterAllTypes();
    Types::Register<Spin>("BenchSpin");
    Node* original = Node::Create("template");
    original->SetActive(false);
    for (int i = 0; i < 9; ++i) {
        Node::Create("part" + std::to_string(i), original)->AddComponent<Spin>()->target = original;
    }
    original->AddComponent<Spin>();
    Node* parent = Node::Create("copies");
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            Instantiate(*original, parent);
        }
        state.PauseTiming();
        while (parent->ChildCount() > 0) {
            DestroyImmediate(parent->Child(0));
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(InstantiateTemplate)->Name("Instantiate/1000x10")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(InstantiateTemplate)
    ->Name("Instantiate/scaling")
    ->RangeMultiplier(4)
    ->Range(250, 4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

/// A component without tick hooks, as most are.
class Still : public Component {};

/// One frame among N idle nodes: the cost must not grow with N.
void IdleFrame(benchmark::State& state) {
    Folio::RegisterAllTypes();
    Node* parent = Node::Create("idle");
    for (int i = 0; i < state.range(0); ++i) {
        Node::Create("n", parent)->AddComponent<Still>();
    }
    Frame::Step();  // every base hook runs once and leaves its tick list
    for (auto _ : state) {
        Frame::Step();
    }
    DestroyImmediate(parent);
}
BENCHMARK(IdleFrame)
    ->Name("Frame/IdleNodes")
    ->Arg(100)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
