#include "engine/scene/Time.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace Engine {
namespace {

/// Fixed steps one frame may run. Far above what a frame of a third of a second
/// needs; it bounds a tiny fixed step or a huge time scale, which a script may
/// set, and which would otherwise never let the frame end.
constexpr int kMaxFixedStepsPerFrame = 1000;

struct Clocks {
    std::function<double()> clock;
    double startReal = 0;
    double lastReal = -1;
    double unscaledDelta = 0;
    double scaledDelta = 0;
    double smoothDelta = 0;
    double gameTime = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedStep = Time::kFixedStep;
    float scale = 1;
    long frames = 0;
    int fixedThisFrame = 0;
    bool inFixed = false;
};

double SystemSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Clocks& GetClocks() {
    static Clocks clocks{SystemSeconds, SystemSeconds()};
    return clocks;
}

/// The share of the way a frame moves the smoothed frame time.
constexpr double kSmoothing = 0.2;

}  // namespace

float Time::DeltaTime() {
    const Clocks& c = GetClocks();
    return static_cast<float>(c.inFixed ? c.fixedStep : c.scaledDelta);
}
float Time::SmoothDeltaTime() {
    return static_cast<float>(GetClocks().smoothDelta);
}
float Time::FixedDeltaTime() {
    return static_cast<float>(GetClocks().fixedStep);
}
void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0)) {
        throw std::invalid_argument("a fixed step must be longer than 0 s");
    }
    GetClocks().fixedStep = seconds;
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(GetClocks().unscaledDelta);
}
double Time::GameTime() {
    const Clocks& c = GetClocks();
    return c.inFixed ? c.fixedTime : c.gameTime;
}
double Time::UnscaledTime() {
    return GetClocks().unscaledTime;
}
double Time::FixedTime() {
    return GetClocks().fixedTime;
}
double Time::RealtimeSinceStartup() {
    const Clocks& c = GetClocks();
    return c.clock() - c.startReal;
}
float Time::TimeScale() {
    return GetClocks().scale;
}
void Time::SetTimeScale(float scale) {
    GetClocks().scale = std::max(0.0f, scale);
}
long Time::FrameCount() {
    return GetClocks().frames;
}
bool Time::InFixedStep() {
    return GetClocks().inFixed;
}

void Time::SetClock(std::function<double()> clock) {
    Clocks& c = GetClocks();
    c.clock = clock ? std::move(clock) : std::function<double()>(SystemSeconds);
    c.startReal = c.clock() - c.unscaledTime;
    c.lastReal = -1;
}

void Time::BeginFrame() {
    Clocks& c = GetClocks();
    double now = c.clock();
    double delta = c.lastReal < 0 ? 0.0 : std::clamp(now - c.lastReal, 0.0, kMaximumDelta);
    c.lastReal = now;
    c.unscaledDelta = delta;
    c.scaledDelta = delta * c.scale;
    // Each frame moves the smoothed time a fifth of the way to its own; the
    // first real frame starts it.
    c.smoothDelta =
        c.smoothDelta > 0 ? c.smoothDelta + (c.scaledDelta - c.smoothDelta) * kSmoothing : c.scaledDelta;
    c.unscaledTime += delta;
    c.gameTime += c.scaledDelta;
    c.fixedThisFrame = 0;
    ++c.frames;
}

void Time::SetInFixedStep(bool fixed) {
    GetClocks().inFixed = fixed;
}

void Time::AdvanceFixed() {
    Clocks& c = GetClocks();
    c.fixedTime += c.fixedStep;
    ++c.fixedThisFrame;
}

bool Time::FixedStepDue() {
    Clocks& c = GetClocks();
    if (c.fixedThisFrame >= kMaxFixedStepsPerFrame) {
        c.fixedTime = std::max(c.fixedTime, c.gameTime);  // the rest of the backlog is dropped
        return false;
    }
    return c.fixedTime + c.fixedStep <= c.gameTime + 1e-9;
}

}  // namespace Engine
