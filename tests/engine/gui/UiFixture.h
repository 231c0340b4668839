#pragma once

#include <gtest/gtest.h>

#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/CanvasScaler.h"
#include "engine/gui/events/EventSystem.h"
#include "engine/gui/events/GraphicRaycaster.h"
#include "engine/gui/graphics/Image.h"
#include "engine/gui/graphics/Text.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "support/TestSupport.h"

namespace UiTest {

using namespace Engine;

/// A screen with an overlay canvas and an event system driven by a pointer the test moves.
class UiFixture : public testing::Test {
protected:
    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        Screen::SetSize({750, 1334});
        UIInput::SetSource([this] {
            UIInputFrame frame = m_input;
            m_input.text.clear();
            m_input.keysDown.clear();
            return frame;
        });
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Input::Reset();     // no finger or button left down for the next test
        Tweens::KillAll();  // nor a tween of no node still running
        UIInput::SetSource(nullptr);
        Time::SetClock(nullptr);
        Screen::SetSize(Screen::kDesignSize);
    }

    void Step(double seconds = 1.0 / 30) {
        m_now += seconds;
        Frame::Step();
    }

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        Node* node = Node::Create(name);
        node->AddComponent<RectTransform>();
        auto* canvas = node->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        node->AddComponent<CanvasScaler>();
        node->AddComponent<GraphicRaycaster>();
        if (!EventSystem::current()) {
            Node::Create("EventSystem")->AddComponent<EventSystem>();
        }
        Canvas::ForceUpdateCanvases();
        return canvas;
    }

    static RectTransform* MakeRect(Node* parent, const std::string& name, Vector2 position, Vector2 size,
                                   Vector2 anchorMin = Vector2(0.5f), Vector2 anchorMax = Vector2(0.5f)) {
        Node* node = Node::Create(name, parent);
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    static Image* MakeImage(Node* parent, const std::string& name, Vector2 position, Vector2 size) {
        return MakeRect(parent, name, position, size)->GetNode().AddComponent<Image>();
    }

    /// The mouse at `at`, held or not, for the next frame.
    void Pointer(Vector2 at, bool held, int id = -1) { m_input.pointers = {{id, at, held, {}}}; }
    void Click(Vector2 at) {
        Pointer(at, true);
        Step();
        Pointer(at, false);
        Step();
    }

    double m_now = 50;
    UIInputFrame m_input;
};

/// Screen point of a canvas-space point on the design-sized overlay canvas.
inline Vector2 OnScreen(Vector2 canvasPoint) {
    return canvasPoint + Vector2(375, 667);
}

}  // namespace UiTest
