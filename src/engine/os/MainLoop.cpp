#include "engine/os/MainLoop.h"

#include <cstdio>
#include <fstream>

#include <SDL.h>

#include "engine/base/Fault.h"
#include "engine/input/Input.h"
#include "engine/os/Application.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/scene/Frame.h"

namespace Engine {
namespace {
constexpr int kPollOrder = -200;

MainLoop*& CurrentLoop() {
    static MainLoop* application = nullptr;
    return application;
}
}  // namespace

MainLoop::MainLoop(LaunchOptions options) : m_options(std::move(options)) {
    WindowOptions window;
    window.size = m_options.size;
    window.headless = m_options.headless;
    window.mouseAsTouch = m_options.phone;
    m_window = std::make_unique<Window>(window);
    // The window's events go out before the input system applies the frame's queue.
    m_inputHook = Frame::AddHook(
        Phase::Input,
        [this] {
            m_window->PollEvents();
            if (m_window->QuitRequested() || Input::QuitRequested()) {
                m_quit = true;
            }
        },
        kPollOrder);
    m_renderHook = Frame::AddHook(Phase::Render, [] { RenderSystem::RenderFrame(); });
    CurrentLoop() = this;
}

MainLoop::~MainLoop() {
    Frame::RemoveHook(m_inputHook);
    Frame::RemoveHook(m_renderHook);
    CurrentLoop() = nullptr;
}

MainLoop* MainLoop::Current() {
    return CurrentLoop();
}

int MainLoop::Run() {
    int faultsBefore = Fault::Count();
    for (int frame = 0; !m_quit && (m_options.frames < 0 || frame < m_options.frames); ++frame) {
        std::uint64_t start = SDL_GetPerformanceCounter();
        Frame::Step();
        m_window->Present();
        WaitForFrameTime(start);
    }
    // A window's quit request went out as an InputEvent, and the input system
    // tells the components; a run that ends otherwise tells them here.
    if (!m_window->QuitRequested()) {
        Frame::SendApplicationQuit();
    }
    int status = 0;
    if (!m_options.screenshot.empty() && !WriteScreenshot()) {
        status = 1;
    }
    if (m_options.frames >= 0 && Fault::Count() > faultsBefore) {
        status = 1;
    }
    return status;
}

void MainLoop::WaitForFrameTime(std::uint64_t frameStart) const {
    if (Application::TargetFrameRate() <= 0 || m_window->Headless()) {
        return;
    }
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    double wait = 1.0 / Application::TargetFrameRate() - elapsed;
    if (wait > 0) {
        SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
}

bool MainLoop::WriteScreenshot() {
    Bytes png = m_window->ReadScreen()->ToPng();
    std::ofstream file(m_options.screenshot, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file) {
        std::fprintf(stderr, "folio: cannot write the screenshot %s\n", m_options.screenshot.c_str());
        return false;
    }
    return true;
}

}  // namespace Engine
