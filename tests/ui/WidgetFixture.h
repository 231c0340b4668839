#pragma once

#include <cmath>

#include "core/time/RqTimer.h"
#include "engine/gui/UiFixture.h"
#include "engine/tween/Tweens.h"

namespace UiTest {

/// A design-sized overlay canvas whose widgets the test works with the
/// mouse, frame by frame, at 30 frames a second.
class WidgetFixture : public UiFixture {
protected:
    static constexpr double kFrame = 1.0 / 30;

    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        UiFixture::TearDown();
        Oru::RqTimer::DestroyAll();  // the widgets' scheduled calls go with their test
    }

    /// A hit-testable UI node under the canvas.
    Node* MakeWidget(const std::string& name, Vector2 position = {0, 0}, Vector2 size = {100, 100}) {
        return &MakeImage(&canvas->GetNode(), name, position, size)->GetNode();
    }

    void Press(Vector2 canvasPoint) {
        Pointer(OnScreen(canvasPoint), true);
        Step(kFrame);
    }
    void Release(Vector2 canvasPoint) {
        Pointer(OnScreen(canvasPoint), false);
        Step(kFrame);
    }
    void ClickAt(Vector2 canvasPoint) {
        Press(canvasPoint);
        Release(canvasPoint);
    }
    /// Frames of `kFrame` for about `seconds`, the pointer as it was.
    void Run(double seconds) {
        for (long frames = std::lround(seconds / kFrame); frames > 0; --frames) {
            Step(kFrame);
        }
    }

    /// Timer calls still to run; cancelled ones wait in the list until the scheduler visits them.
    static int PendingTimerCalls() {
        int pending = 0;
        for (int i = 0; i < Oru::RqTimer::EditorGetStats().Active; ++i) {
            pending += Oru::RqTimer::EditorGetMethodId(i) != 0;
        }
        return pending;
    }

    /// Nothing scheduled is left: no tween and no pending timer call.
    static void ExpectNothingScheduled() {
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        EXPECT_EQ(PendingTimerCalls(), 0);
    }

    Canvas* canvas = nullptr;
};

}  // namespace UiTest
