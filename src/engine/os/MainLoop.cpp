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
    // A window that nobody sees draws nothing; its frames still run.
    m_renderHook = Frame::AddHook(Phase::Render, [this] {
        if (m_window->Showing()) {
            RenderSystem::RenderFrame();
        }
    });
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
    std::uint64_t nextFrame = SDL_GetPerformanceCounter();
    for (int frame = 0; !m_quit && (m_options.frames < 0 || frame < m_options.frames); ++frame) {
        Frame::Step();
        // Shown, the new frame goes up; unseen, the last one stays, and goes up
        // again only where the display lost it.
        if (m_window->TakeExposed() || m_window->Showing()) {
            m_window->Present();
        }
        WaitForNextFrame(nextFrame);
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

void MainLoop::WaitForNextFrame(std::uint64_t& nextFrame) const {
    if (Application::TargetFrameRate() <= 0 || m_window->Headless()) {
        return;
    }
    // Frames start on a steady beat of the target rate, the thread asleep in
    // between. One that ran late starts the beat again rather than hurrying
    // the next ones to catch up.
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t period = frequency / static_cast<std::uint64_t>(Application::TargetFrameRate());
    nextFrame += period;
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (now >= nextFrame) {
        nextFrame = now;
        return;
    }
    // Whole milliseconds, rounded up: a frame starts a little late rather than
    // spinning through the rest of one.
    SDL_Delay(static_cast<Uint32>(((nextFrame - now) * 1000 + frequency - 1) / frequency));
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
