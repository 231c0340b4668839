#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace Engine {

struct InputEvent;

/// Thrown when no window or GL context can be had; the message says what to do.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    glm::ivec2 size{750, 1334};  ///< the screen the game sees
    bool headless = false;       ///< no display: SDL's offscreen video driver
    bool mouseAsTouch = false;   ///< report the mouse as finger 0, as on a handset
    std::string title = "Folio";
    /// Multisampling of the screen; by default 4 on a graphics card and none on a
    /// software rasteriser, where it would halve the frame rate.
    std::optional<int> samples;
};

/// The game's one window and its OpenGL ES 3 context.
///
/// The game draws into an offscreen screen of `size` pixels (multisampled);
/// `Present` resolves it and, in a window, shows it scaled to fit, keeping its
/// aspect. Headless runs take the same path without a display. Window events
/// become InputEvents in game pixels (origin lower left) and go out through
/// InputEvents::Dispatch. Main thread only; one window per process at a time.
class Window {
public:
    /// Opens the window and makes its context current; throws WindowError.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The open window, or null.
    static Window* Current();
    /// True when the current context draws on the processor rather than a graphics card.
    static bool SoftwareRasteriser();

    glm::ivec2 Size() const { return m_options.size; }
    bool Headless() const { return m_options.headless; }
    /// Dots per inch of the display; a handset's when none is known.
    float Dpi() const { return m_dpi; }

    /// Reads the window's events and dispatches them.
    void PollEvents();
    /// Shows the drawn screen.
    void Present();
    /// The last drawn screen, resolved, bottom row first.
    std::shared_ptr<Texture> ReadScreen();

    /// The on-screen keyboard's state: text events arrive while it is on.
    void StartTextInput();
    void StopTextInput();
    bool TextInputActive() const;

    /// Whether a frame drawn now would be seen: the window is neither hidden
    /// nor minimised, and has the focus (a window never told otherwise has it).
    bool Showing() const { return !m_hidden && !m_minimised && m_focused; }
    /// Whether the display asked for the window's pixels again since the last
    /// call (a window drawn over, or shown again).
    bool TakeExposed() { return std::exchange(m_exposed, false); }

    bool QuitRequested() const { return m_quit; }
    void RequestQuit() { m_quit = true; }

    /// Window pixels to game pixels (origin lower left).
    Vector2 ToGame(Vector2 windowPoint) const;

private:
    struct Native;
    void CreateScreen();
    unsigned ResolvedScreen();
    void HandleEvent(const void* raw);
    void FollowWithTwin(const InputEvent& finger);

    WindowOptions m_options;
    std::unique_ptr<Native> m_native;
    float m_dpi = 0;
    bool m_quit = false;
    bool m_minimised = false;
    bool m_hidden = false;
    bool m_focused = true;
    bool m_exposed = false;
};

}  // namespace Engine
