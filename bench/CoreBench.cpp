/*
 * Times three core services on their own: deciphering a package, publishing an event and advancing
 * the timer scheduler. Each benchmark prepares its data before the loop, so sealing the package,
 * adding listeners and queueing calls stay out of the figures. The timer case also puts its own
 * clock into the engine and clears it at the end.
 */
#include <benchmark/benchmark.h>

#include "core/crypto/Crypt.h"
#include "core/events/EventBuses.h"
#include "core/time/RqTimer.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace {

constexpr std::size_t kScriptPackageBytes = 1 << 20;

/// Deciphering a 1 MiB script package with the file cipher's 40-byte key.
void DecipherScriptPackage(benchmark::State& state) {
    Oru::Bytes key(40, 'a');
    Oru::Bytes image(kScriptPackageBytes, 0x5A);
    Oru::Bytes sealed = Oru::Crypt::desencode(key, image);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Oru::Crypt::desdecode(key, sealed));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sealed.size()));
}
BENCHMARK(DecipherScriptPackage)->Unit(benchmark::kMillisecond);

/// One publish to ten listeners on the game-wide bus.
void PublishToTenListeners(benchmark::State& state) {
    int calls = 0;
    for (int i = 0; i < 10; ++i) {
        Oru::CrossCtxEvtManager::AddEvtListener("bench",
                                                Oru::ObjEvtListener([&](const Engine::Value&) { ++calls; }));
    }
    Engine::Value payload(true);
    for (auto _ : state) {
        Oru::CrossCtxEvtManager::PubEvt("bench", payload);
    }
    // Keeps the listeners' count observable, so the compiler cannot drop the increments.
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(PublishToTenListeners);

/// A frame of the timer scheduler with 2,000 waiting calls (500 visits).
void TimerFrameWithTwoThousandCalls(benchmark::State& state) {
    double now = 0;
    Engine::Time::SetClock([&] { return now; });
    for (int i = 0; i < 2000; ++i) {
        // A delay of a million against a clock that moves 1/30 per iteration would need 30 million
        // iterations to run out, so the loop measures waiting calls and not fired ones.
        Oru::RqTimer::In(1e6f, [] {});
    }
    for (auto _ : state) {
        now += 1.0 / 30;
        Oru::RqTimer::Advance();
    }
    Oru::RqTimer::DestroyAll();
    Engine::SceneManager::Shutdown();
    // The clock lambda holds a reference to the local now, so it has to be replaced before this
    // function returns.
    Engine::Time::SetClock(nullptr);
}
BENCHMARK(TimerFrameWithTwoThousandCalls);

}  // namespace
