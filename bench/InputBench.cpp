/*
 * Feeds touch events for two fingers into the input system and times the dispatching together with
 * the frame that follows. Both fingers go down and one frame is stepped before timing starts, so
 * the loop contains only moves. Each iteration dispatches its moves, advances the substituted
 * clock by 1/30 and steps once.
 */
#include <cmath>

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "engine/input/Gestures.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"

using namespace Engine;

namespace {

/// One frame of an empty world in which two fingers pinch and twist, each
/// finger reporting `range` moves, with a listener on every pinch step.
void PinchFrame(benchmark::State& state) {
    Folio::RegisterAllTypes();
    double now = 0;
    Time::SetClock([&now] { return now; });
    long steps = 0;
    Gestures::Listener count([&steps](const GestureRecord&) { ++steps; });
    Gestures::AddListener(GestureKind::Pinch, count);
    InputEvent event;
    event.kind = InputEvent::Kind::TouchDown;
    for (long finger : {1L, 2L}) {
        event.finger = finger;
        event.position = Vector2(300.0f + 200.0f * static_cast<float>(finger - 1), 600.0f);
        InputEvents::Dispatch(event);
    }
    Frame::Step();
    event.kind = InputEvent::Kind::TouchMove;
    const int moves = static_cast<int>(state.range(0));
    float spread = 0;
    for (auto _ : state) {
        spread = spread > 200 ? 0 : spread + 1;
        for (int i = 0; i < moves; ++i) {
            // The fingers sit opposite each other round (400, 600). With spread 1 the arm is 101
            // long at one degree, which puts them near (299.0, 598.2) and (501.0, 601.8). Spread
            // changes once per frame, so all moves of a frame repeat the same two positions.
            float angle = glm::radians(spread);
            Vector2 arm = Vector2(std::cos(angle), std::sin(angle)) * (100.0f + spread);
            event.finger = 1;
            event.position = Vector2(400, 600) - arm;
            InputEvents::Dispatch(event);
            event.finger = 2;
            event.position = Vector2(400, 600) + arm;
            InputEvents::Dispatch(event);
        }
        now += 1.0 / 30;
        Frame::Step();
    }
    benchmark::DoNotOptimize(steps);
    // Drops the clock lambda before the local now it refers to goes out of scope.
    Time::SetClock(nullptr);
}
BENCHMARK(PinchFrame)->Arg(1)->Arg(16);

}  // namespace
