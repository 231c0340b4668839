/*
 * Measures what it costs to cross between C++ and Lua, and ends with a separate bench of sproto
 * encoding. The scripted benches build a module image in memory, hand its serialized bytes to the
 * HotfixManager singleton and then call functions by name or step whole frames. They share that
 * one host, so each sets it up before its loop and ends with Reload. TickBareLua uses a Lua state
 * of its own and bypasses the host, which makes it the baseline for the frame bench.
 */
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "app/Registration.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "net/sproto/SprotoCodec.h"
#include "script/host/HotfixManager.h"

namespace {

// Callers run this before their timed loop and pair it with a Reload after it, because the
// function may be entered again for another measuring pass on the same singleton.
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
    // Walk gets the node and the loop count, so one call does 1,000 writes and 1,000 reads and
    // returns 1 + 2 + ... + 1000 = 500500.
    std::vector<Engine::Value> args = {Engine::Value(node), kAccesses};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Script::HotfixManager::Instance().InvokeStatic("Game.Bench", "Walk", args));
    }
    // One item is a write plus a read, so the single host call that starts Walk is spread over
    // 1,000 items.
    state.SetItemsProcessed(state.iterations() * kAccesses);
    Engine::DestroyImmediate(node);
    Script::HotfixManager::Instance().Reload();
}
BENCHMARK(ScriptTouchesNode);

// The Lua chunk in TickBareLua spells out 10000 itself and must change along with this number. A
// larger value here would make lua_rawgeti push nil there, and lua_getfield on nil raises an error
// outside any protected call.
constexpr int kBehaviours = 10000;

/// What each behaviour does per frame, in both forms below.
constexpr const char* kCounterSource = R"(
    local Counter = class("Game.Counter", CompLikeEntity)
    function Counter:ctor() self.count = 0 end
    function Counter:Start() self.needUpdate = true end
    function Counter:Update() self.count = self.count + 1 end
    function Counter.Place(node, count)
        for i = 1, count do SceneNodeExtension.AddHotFixComponent(node, Game.Counter()) end
    end
)";

/// One frame of 10,000 script behaviours on one binder, each adding to a field.
void TickScriptBehaviours(benchmark::State& state) {
    Folio::RegisterAllTypes();
    Script::ModuleImage image;
    image.Add("Game/Counter.lua", kCounterSource);
    Script::HotfixManager& host = Script::HotfixManager::Instance();
    host.Initialize();
    host.InitApp(image.Serialize(), std::nullopt);
    Engine::Node* node = Engine::Node::Create("behaviours");
    std::vector<Engine::Value> args = {Engine::Value(node), kBehaviours};
    host.InvokeStatic("Game.Counter", "Place", args);
    Engine::Frame::Step();  // the binder's Start runs before its first tick
    for (auto _ : state) {
        Engine::Frame::Step();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
    Engine::DestroyImmediate(node);
    host.Reload();
}
BENCHMARK(TickScriptBehaviours)->Name("Tick/Script10k")->Unit(benchmark::kMillisecond);

/// The floor for the bench above: the same 10,000 Update calls on plain
/// tables, each through lua_pcall from C++.
void TickBareLua(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, R"(
        local Counter = {}
        Counter.__index = Counter
        function Counter:Update() self.count = self.count + 1 end
        objects = {}
        for i = 1, 10000 do objects[i] = setmetatable({count = 0}, Counter) end
    )");
    std::vector<int> objects;
    std::vector<int> methods;
    lua_getglobal(L, "objects");
    for (int i = 1; i <= kBehaviours; ++i) {
        lua_rawgeti(L, -1, i);
        // Update is not in the object itself; the lookup finds it through the metatable's __index.
        // The stack is now the list, the object, the function.
        lua_getfield(L, -1, "Update");
        // luaL_ref pops the top value, so the function has to be stored first and the object
        // second, which leaves the list on top for the next round.
        methods.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        objects.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    }
    lua_pop(L, 1);
    for (auto _ : state) {
        for (int i = 0; i < kBehaviours; ++i) {
            // lua_pcall expects the function below its arguments, so the method is pushed before
            // the object that becomes self. With no results requested, a successful call leaves
            // the stack at its earlier height.
            lua_rawgeti(L, LUA_REGISTRYINDEX, methods[static_cast<std::size_t>(i)]);
            lua_rawgeti(L, LUA_REGISTRYINDEX, objects[static_cast<std::size_t>(i)]);
            if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
                state.SkipWithError(lua_tostring(L, -1));
                break;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
    // Closing the state also releases the registry references, so they need no luaL_unref.
    lua_close(L);
}
BENCHMARK(TickBareLua)->Name("Tick/BareLua10k")->Unit(benchmark::kMillisecond);

/// Encoding and packing a small sproto message.
void SprotoEncodeAndPack(benchmark::State& state) {
    Sproto::SprotoStream stream;
    Sproto::SprotoPack pack;
    for (auto _ : state) {
        // The stream is reused across iterations, so each message starts again from position 0.
        stream.Seek(0);
        Sproto::SprotoTypeSerialize serializer(4);
        serializer.open(stream);
        serializer.write_integer(0, 1234567);
        serializer.write_string(1, "a message of modest length");
        // Tags are written in ascending order with 2 left out, so the encoder also meets a gap.
        serializer.write_integer_list(3, {1, 2, 3, 4, 5});
        serializer.close();
        benchmark::DoNotOptimize(pack.pack(stream.Written()));
    }
}
BENCHMARK(SprotoEncodeAndPack);

}  // namespace
