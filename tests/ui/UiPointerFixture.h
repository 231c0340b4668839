#pragma once

#include <gtest/gtest.h>

#include "core/time/RqTimer.h"
#include "engine/gui/core/Canvas.h"
#include "engine/gui/core/CanvasScaler.h"
#include "engine/gui/events/EventSystem.h"
#include "engine/gui/events/GraphicRaycaster.h"
#include "engine/gui/graphics/Image.h"
#include "engine/input/Input.h"
#include "engine/os/Application.h"
#include "engine/os/Screen.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "support/TestSupport.h"

namespace UiTest {

using namespace Engine;

/// A design-sized screen driven by real input events, with an overlay canvas
/// and an event system made on demand.
class UiPointerFixture : public testing::Test {
protected:
    using Kind = InputEvent::Kind;

    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        Screen::SetSize({750, 1334});
        Step();
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Input::Reset();  // no finger or button left down for the next test
        Tweens::KillAll();
        Oru::RqTimer::DestroyAll();
        Application::SetMobile(false);
        Screen::SetSize(Screen::kDesignSize);
        Time::SetClock(nullptr);
    }
    void Step() {
        m_now += 1.0 / 30;
        Frame::Step();
    }
    static void Send(Kind kind, Vector2 position = Vector2(0.0f), long finger = 0) {
        InputEvent event;
        event.kind = kind;
        event.position = position;
        event.finger = finger;
        InputEvents::Dispatch(event);
    }
    /// Moves the mouse there, presses and releases it, a frame each.
    void Click(Vector2 at) {
        Send(Kind::MouseMove, at);
        Step();
        Send(Kind::MouseDown, at);
        Step();
        Send(Kind::MouseUp, at);
        Step();
    }
    /// Presses at `from`, moves to `to` in two steps and releases there.
    void Drag(Vector2 from, Vector2 to) {
        Send(Kind::MouseMove, from);
        Send(Kind::MouseDown, from);
        Step();
        Send(Kind::MouseMove, (from + to) * 0.5f);
        Step();
        Send(Kind::MouseMove, to);
        Step();
        Send(Kind::MouseUp, to);
        Step();
    }

    Node* MakeCanvas() {
        Node* node = Node::Create("Canvas");
        node->AddComponent<RectTransform>();
        node->AddComponent<Canvas>();
        node->AddComponent<CanvasScaler>();
        node->AddComponent<GraphicRaycaster>();
        Node::Create("EventSystem")->AddComponent<EventSystem>();
        return node;
    }
    /// An image of `size` centred at screen point `centre`.
    static Node* MakeImage(Node* parent, const std::string& name, Vector2 centre, Vector2 size = {200, 200}) {
        Node* node = Node::Create(name, parent);
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre - Vector2(375, 667));
        node->AddComponent<Image>();
        return node;
    }

    double m_now = 40;
};

}  // namespace UiTest
