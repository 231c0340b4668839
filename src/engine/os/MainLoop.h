#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/os/Window.h"

namespace Engine {

/// What the `folio` command was asked for.
struct LaunchOptions {
    std::string dataDir;       ///< the player's data folder
    std::string settingsFile;  ///< per-deployment settings; empty for none
    bool phone = false;        ///< run as on a handset: mobile flag, touch input, packaged content
    glm::ivec2 size{750, 1334};
    std::string scene;
    bool headless = false;
    int frames = -1;         ///< frames to run before quitting; -1 runs until the window closes
    std::string screenshot;  ///< PNG file for the last frame; empty for none
};

/// The running game: its window and frame loop.
///
/// Each frame reads the window's events (Input phase), runs Frame::Step,
/// draws every camera (Render phase) and shows the screen, no faster than the
/// application's target frame rate in a window, sleeping between frames. A
/// window that is hidden, minimised or without the focus runs its frames but
/// draws nothing. Main thread only; one at a time.
class MainLoop {
public:
    /// Opens the window; throws WindowError.
    explicit MainLoop(LaunchOptions options);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    static MainLoop* Current();
    const LaunchOptions& Options() const { return m_options; }
    Window& GetWindow() { return *m_window; }

    /// Runs frames until asked to quit or `frames` have run, then writes the
    /// screenshot. Answers the exit status: 0, or 1 when a run of counted
    /// frames reported faults or the screenshot could not be written.
    int Run();
    /// Ends the loop after the current frame.
    void Quit() { m_quit = true; }

private:
    /// Sleeps until `nextFrame` plus one frame of the target rate, which it becomes.
    void WaitForNextFrame(std::uint64_t& nextFrame) const;
    bool WriteScreenshot();

    LaunchOptions m_options;
    std::unique_ptr<Window> m_window;
    int m_inputHook = 0;
    int m_renderHook = 0;
    bool m_quit = false;
};

}  // namespace Engine
