#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "engine/scene/Node.h"
#include "net/sproto/SprotoCodec.h"
#include "script/host/HotfixManager.h"

namespace {

void LoadBenchModule() {
    Folio::RegisterAllTypes();
    Script::ModuleImage image;
    image.Add("Game/Bench.lua", R"(
        local Bench = class("Game.Bench")
        function Bench.Add(a, b) return a + b end
        function Bench.Walk(node, count)
            local sum = 0
            for i = 1, count do
                node.localPosition = Vector3(i, 0, 0)
                sum = sum + node.localPosition.x
            end
            return sum
        end
    )");
    Script::HotfixManager::Instance().Initialize();
    Script::HotfixManager::Instance().InitApp(image.Serialize(), std::nullopt);
}

/// The host calling a script static by name with two arguments.
void HostCallsScript(benchmark::State& state) {
    LoadBenchModule();
    std::vector<Engine::Value> args = {1, 2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Script::HotfixManager::Instance().InvokeStatic("Game.Bench", "Add", args));
    }
    Script::HotfixManager::Instance().Reload();
}
BENCHMARK(HostCallsScript);

/// A script writing and reading a node's position through the bindings, per access pair.
void ScriptTouchesNode(benchmark::State& state) {
    LoadBenchModule();
    Engine::Node* node = Engine::Node::Create("bench");
    constexpr int kAccesses = 1000;
    std::vector<Engine::Value> args = {Engine::Value(node), kAccesses};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Script::HotfixManager::Instance().InvokeStatic("Game.Bench", "Walk", args));
    }
    state.SetItemsProcessed(state.iterations() * kAccesses);
    Engine::DestroyImmediate(node);
    Script::HotfixManager::Instance().Reload();
}
BENCHMARK(ScriptTouchesNode);

/// Encoding and packing a small sproto message.
void SprotoEncodeAndPack(benchmark::State& state) {
    Sproto::SprotoStream stream;
    Sproto::SprotoPack pack;
    for (auto _ : state) {
        stream.Seek(0);
        Sproto::SprotoTypeSerialize serializer(4);
        serializer.open(stream);
        serializer.write_integer(0, 1234567);
        serializer.write_string(1, "a message of modest length");
        serializer.write_integer_list(3, {1, 2, 3, 4, 5});
        serializer.close();
        benchmark::DoNotOptimize(pack.pack(stream.Written()));
    }
}
BENCHMARK(SprotoEncodeAndPack);

}  // namespace
