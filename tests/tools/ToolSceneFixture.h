#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/os/Application.h"
#include "engine/os/Screen.h"
#include "engine/os/Window.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "support/PackedContent.h"
#include "support/TestSupport.h"

namespace ToolTest {

using namespace Engine;

/// The packed content on a headless design-sized screen, with the clock in
/// the test's hands and the mouse driven by real input events. Scenes load
/// by name; `Shot` draws the current frame into build/screenshots.
class ToolSceneFixture : public testing::Test {
protected:
    using Kind = InputEvent::Kind;
    static constexpr double kFrame = 1.0 / 30;

    void SetUp() override {
        Time::SetClock([this] { return m_now; });
        TestSupport::MountPackedContent();
        Application::SetContentFolder(FOLIO_RES_DIR);
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Oru::AssetBundleManager::Initialize();
        WindowOptions options;
        options.headless = true;
        options.samples = 0;
        window = std::make_unique<Window>(options);
        Screen::SetSize(Screen::kDesignSize);
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        window.reset();
        TestSupport::ForgetAssets();
        Resources::UnmountAll();
        Time::SetClock(nullptr);
    }

    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Step(2);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_now += kFrame;
            Frame::Step();
        }
    }
    void RunFor(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    static void Send(Kind kind, Vector2 position) {
        InputEvent event;
        event.kind = kind;
        event.position = position;
        InputEvents::Dispatch(event);
    }
    void Press(Vector2 at) {
        at = glm::round(at);
        Send(Kind::MouseMove, at);
        Send(Kind::MouseDown, at);
        Step();
    }
    /// Moves the held mouse to `to` in `steps` frames, on whole pixels.
    void MoveTo(Vector2 from, Vector2 to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            Send(Kind::MouseMove, glm::round(glm::mix(from, to, static_cast<float>(i) / steps)));
            Step();
        }
    }
    void Release(Vector2 at) {
        at = glm::round(at);
        Send(Kind::MouseUp, at);
        Step();
    }
    void Drag(Vector2 from, Vector2 to, int steps = 8) {
        Press(from);
        MoveTo(from, to, steps);
        Release(to);
    }
    /// Where the main camera sees a world point, in screen pixels.
    static Vector2 ScreenOf(Vector3 world) { return Vector2(Camera::main()->WorldToScreenPoint(world)); }

    /// Draws the frame and keeps it as build/screenshots/NAME.png.
    void Shot(const std::string& name) {
        RenderSystem::RenderFrame();
        auto png = window->ReadScreen()->ToPng();
        std::filesystem::path folder = std::filesystem::path(FOLIO_RES_DIR).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    std::unique_ptr<Window> window;
    double m_now = 10;
};

}  // namespace ToolTest
