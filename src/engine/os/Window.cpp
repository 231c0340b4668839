/*
 * Opens one SDL window with an OpenGL ES 3 context and gives the game an offscreen screen of fixed
 * size, which Present scales into the window with black bars where the shapes differ. The
 * constructor starts SDL, makes the context, then calls CreateScreen, which passes the screen to
 * RenderSystem and its size and density to Screen. In the other direction PollEvents feeds
 * HandleEvent, which turns SDL events into InputEvents in game pixels through ToGame and
 * dispatches them; FollowWithTwin may add a second finger after a mouse event.
 */
#include "engine/os/Window.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

#include "engine/input/InputEvent.h"
#include "engine/os/Screen.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/render/gl/Gl.h"

namespace Engine {
namespace {

/// In sanitizer builds, keeps the software GL drivers mapped until the process
/// ends: the leak checker runs after they would be unloaded, and would then
/// count what they still hold as lost.
void KeepGlDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    for (const char* driver : {"libEGL_mesa.so.0", "swrast_dri.so", "kms_swrast_dri.so"}) {
        std::string path = driver;
        // Driver modules need the full path of their folder, while the EGL library is found by the
        // loader's own search.
        if (path.ends_with("_dri.so")) {
            path = std::string(FOLIO_DRI_FOLDER) + "/" + path;
        }
        // RTLD_NODELETE keeps the library mapped even after its last close. A driver that is not
        // installed gives null, which is ignored.
        dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
    }
#endif
}

constexpr float kHandsetDpi = 326;  ///< the phone whose screen the default size is
// Lower limit, in pixels, for both sides of the game's screen and of the window; it also keeps
// FitRect from dividing by zero.
constexpr int kSmallestSide = 16;
constexpr int kCardSamples = 4;  ///< the screen's multisampling on a graphics card

// The one open window, or null. It is handed out by reference so that the constructor and
// destructor can set it.
Window*& CurrentWindow() {
    static Window* window = nullptr;
    return window;
}

// Judges by the environment alone, without connecting to a display. A variable that is set but
// empty counts as unset.
bool HasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

// Letters, digits and function keys are mapped by offset, which needs the matching Key enumerators
// to be consecutive and in the same order: SDLK_c lies 2 after SDLK_a, so it becomes Key::A + 2.
// Other keys go through the table, and one that is not in it, such as a comma, is Key::Unknown.
Key ToKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    static const std::unordered_map<SDL_Keycode, Key> kKeys = {
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_RETURN, Key::Return},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_TAB, Key::Tab},
        {SDLK_SPACE, Key::Space},
        {SDLK_DELETE, Key::Delete},
        {SDLK_INSERT, Key::Insert},
        {SDLK_HOME, Key::Home},
        {SDLK_END, Key::End},
        {SDLK_PAGEUP, Key::PageUp},
        {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},
        {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},
        {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_RSHIFT, Key::RightShift},
        {SDLK_LCTRL, Key::LeftCtrl},
        {SDLK_RCTRL, Key::RightCtrl},
        {SDLK_LALT, Key::LeftAlt},
        {SDLK_RALT, Key::RightAlt},
    };
    auto it = kKeys.find(code);
    return it == kKeys.end() ? Key::Unknown : it->second;
}

// The SDL masks cover the left and right key alike, so either sets the bit. Lock states such as
// Caps Lock are dropped.
unsigned ToModifiers(Uint16 mod) {
    unsigned out = 0;
    out |= (mod & KMOD_SHIFT) ? kShift : 0u;
    out |= (mod & KMOD_CTRL) ? kCtrl : 0u;
    out |= (mod & KMOD_ALT) ? kAlt : 0u;
    return out;
}

// SDL numbers left, middle and right 1, 2 and 3; input events use 0 for left, 1 for right and 2
// for middle.
int ToButton(Uint8 button) {
    return button == SDL_BUTTON_RIGHT ? 1 : button == SDL_BUTTON_MIDDLE ? 2 : 0;
}

/// Where the game's screen sits in a surface of `surface` pixels: x, y, width, height.
glm::vec4 FitRect(glm::ivec2 game, glm::ivec2 surface) {
    // The smaller ratio makes the whole game fit, and the rest is split evenly. A 750x1334 game in
    // a 1500x1334 surface has ratios 2 and 1, so it keeps its size and starts at x = 375, y = 0.
    float scale = std::min(static_cast<float>(surface.x) / game.x, static_cast<float>(surface.y) / game.y);
    glm::vec2 size = glm::vec2(game) * scale;
    glm::vec2 offset = (glm::vec2(surface) - size) * 0.5f;
    return {offset, size};
}

void Dispatch(InputEvent::Kind kind, Vector2 position = {}, int button = 0) {
    InputEvent event;
    event.kind = kind;
    event.position = position;
    event.button = button;
    InputEvents::Dispatch(event);
}

}  // namespace

// The SDL and GL handles the window owns and releases in its destructor, with the mouse state that
// must last from one event to the next.
struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint screen = 0;  ///< multisampled, drawn into
    GLuint screenColor = 0;
    GLuint screenDepth = 0;
    GLuint resolved = 0;  ///< single-sampled copy, shown and read
    GLuint resolvedColor = 0;
    int samples = 0;  ///< of the screen; without any it is shown and read as it is
    // The mouse's finger is on the screen; motion is ignored without it.
    bool mouseDown = false;
    /// With the mouse as a finger, Ctrl held puts a second finger down
    /// mirrored about where Ctrl was first held, as on the desktop.
    bool twinDown = false;
    // In game pixels; meaningful while twinDown is set.
    Vector2 twinPivot{0.0f};
};

// The order matters: hints go before the video start, GL attributes before the window, and the
// context before CreateScreen. The window registers itself as current in the last step, so one
// whose construction throws is never returned by Current.
Window::Window(const WindowOptions& options) : m_options(options), m_native(std::make_unique<Native>()) {
    if (CurrentWindow()) {
        throw WindowError("a window is open already");
    }
    m_options.size = glm::max(m_options.size, glm::ivec2(kSmallestSide));
    if (m_options.headless) {
        // Override priority is needed because an SDL_VIDEODRIVER set in the environment would
        // otherwise win over the hint.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (!HasDisplay()) {
        throw WindowError("no display: pass --headless to run without one, or set DISPLAY");
    }
    // By default SDL can invent mouse events from touches and the reverse, and one press would
    // then arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    KeepGlDriversLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw WindowError(std::string("no video: ") + SDL_GetError() +
                          (m_options.headless ? "" : " (pass --headless to run without a display)"));
    }
    // These attributes take effect for windows and contexts made afterwards.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Size of the window on the desktop. It may shrink below, while the game's own screen keeps
    // m_options.size.
    glm::ivec2 shown = m_options.size;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!m_options.headless) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_Rect usable;
        // The usable bounds leave out the desktop's bars. If they cannot be had, the requested
        // size stands.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            glm::vec4 fit = FitRect(m_options.size, {usable.w, usable.h});
            // Capped at 1, so the window is shrunk to fit but never enlarged. A 750x1334 game on
            // 1920x1040 usable pixels gets a scale of about 0.78 and a window of roughly 584x1040.
            float scale = std::min(1.0f, fit.z / m_options.size.x);
            shown = glm::max(glm::ivec2(glm::vec2(m_options.size) * scale), glm::ivec2(kSmallestSide));
        }
    }
    m_native->window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, shown.x, shown.y, flags);
    if (m_native->window) {
        m_native->context = SDL_GL_CreateContext(m_native->window);
    }
    // A failed window leaves the context null too, so both failures end here.
    if (!m_native->context) {
        // Copied before the cleanup, whose own SDL calls could replace the message.
        std::string error = SDL_GetError();
        if (m_native->window) {
            SDL_DestroyWindow(m_native->window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no OpenGL ES 3 context: " + error);
    }
    SDL_GL_MakeCurrent(m_native->window, m_native->context);
    // Interval 0 means that swapping does not wait for the display's refresh.
    SDL_GL_SetSwapInterval(0);
    float dpi = 0;
    // Headless runs, a failed query and a density of 0 use the handset's value.
    m_dpi = (!m_options.headless && SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0)
                ? dpi
                : kHandsetDpi;
    // Text events only while the game asks for the keyboard.
    SDL_StopTextInput();
    CreateScreen();
    CurrentWindow() = this;
}

// Takes things down in reverse: RenderSystem stops before its framebuffer goes, the GL objects are
// deleted while their context still exists, and the context goes before its window.
Window::~Window() {
    CurrentWindow() = nullptr;
    RenderSystem::Shutdown();
    glDeleteFramebuffers(1, &m_native->screen);
    glDeleteRenderbuffers(1, &m_native->screenColor);
    glDeleteRenderbuffers(1, &m_native->screenDepth);
    glDeleteFramebuffers(1, &m_native->resolved);
    glDeleteRenderbuffers(1, &m_native->resolvedColor);
    SDL_GL_DeleteContext(m_native->context);
    SDL_DestroyWindow(m_native->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Looks for known names in the GL renderer text, so it needs a current context; without one the
// text is null and the answer is false.
bool Window::SoftwareRasteriser() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer ? renderer : "";
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("Software") != std::string::npos;
}

Window* Window::Current() {
    return CurrentWindow();
}

// Builds two framebuffers of the game's size: the one drawn into, with colour, depth and stencil,
// and a colour-only one to resolve into. Nothing is passed on to RenderSystem or Screen until both
// are complete.
void Window::CreateScreen() {
    Native& n = *m_native;
    glm::ivec2 size = m_options.size;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A count given in the options wins; otherwise a software renderer gets 0 and a card 4. The
    // driver's maximum caps it: asking for 8 where 4 is the limit gives 4.
    int samples =
        std::clamp(m_options.samples.value_or(SoftwareRasteriser() ? 0 : kCardSamples), 0, maxSamples);
    n.samples = samples;
    glGenRenderbuffers(1, &n.screenColor);
    glBindRenderbuffer(GL_RENDERBUFFER, n.screenColor);
    // With 0 samples this allocates ordinary single-sampled storage, so one path serves both
    // cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &n.screenDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, n.screenDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &n.screen);
    glBindFramebuffer(GL_FRAMEBUFFER, n.screen);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, n.screenColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, n.screenDepth);
    // The check applies to the framebuffer bound now, so its result is kept until the second is
    // checked too.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenRenderbuffers(1, &n.resolvedColor);
    glBindRenderbuffer(GL_RENDERBUFFER, n.resolvedColor);
    // Same size and colour format as the screen, which ES 3 demands for a multisample resolve.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenFramebuffers(1, &n.resolved);
    glBindFramebuffer(GL_FRAMEBUFFER, n.resolved);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, n.resolvedColor);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // New storage has undefined contents; clearing makes a frame shown before the first drawing
    // black.
    glBindFramebuffer(GL_FRAMEBUFFER, n.screen);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        throw WindowError("the screen of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                          " pixels cannot be made");
    }
    RenderSystem::SetScreen(n.screen, size, samples);
    // The game sees this fixed size, whatever the window's size on the desktop.
    Screen::SetSize(Vector2(size));
    Screen::SetDpi(m_dpi);
}

/// The framebuffer holding the finished screen in single samples: the screen
/// itself, or its resolved copy when it is multisampled.
unsigned Window::ResolvedScreen() {
    Native& n = *m_native;
    if (n.samples == 0) {
        return n.screen;
    }
    glm::ivec2 size = m_options.size;
    // Multisampled pixels cannot be read back directly or scaled while resolving, so they are
    // first copied one to one. This leaves the read and draw bindings changed, and the callers
    // bind anew.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, n.screen);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, n.resolved);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return n.resolved;
}

void Window::Present() {
    Native& n = *m_native;
    glm::ivec2 size = m_options.size;
    GLuint finished = ResolvedScreen();
    glm::ivec2 drawable;
    // The drawable is measured in real pixels, which on a high-density display can outnumber the
    // window's own units.
    SDL_GL_GetDrawableSize(n.window, &drawable.x, &drawable.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, finished);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A scissor left on by earlier drawing would clip the clear and the copy into the window.
    glDisable(GL_SCISSOR_TEST);
    // The fit can be fractional, but a blit takes whole pixels.
    glm::ivec4 fit(glm::round(FitRect(size, drawable)));
    // Only the bars beside a screen of another shape need clearing.
    if (fit.x > 0 || fit.y > 0 || fit.z < drawable.x || fit.w < drawable.y) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A minimised window has no pixels to show the screen in.
    if (drawable.x > 0 && drawable.y > 0) {
        // At equal size the pixels are copied exactly; linear filtering is used when the picture
        // is scaled.
        glBlitFramebuffer(0, 0, size.x, size.y, fit.x, fit.y, fit.x + fit.z, fit.y + fit.w,
                          GL_COLOR_BUFFER_BIT, fit.z == size.x && fit.w == size.y ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(n.window);
}

// The picture has the game's size, not the window's, and does not include the bars.
std::shared_ptr<Texture> Window::ReadScreen() {
    glm::ivec2 size = m_options.size;
    GLuint finished = ResolvedScreen();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto texture = std::make_shared<Texture>(size.x, size.y);
    texture->SetPixels(Gl::ReadPixels(finished, 0, 0, size.x, size.y));
    return texture;
}

// Undoes FitRect and flips y. With a 750x1334 game in a 375x667 window, the point (100, 67)
// doubles to (200, 134) and becomes (200, 1200). Points on the bars are not clamped, so they fall
// outside the game's range.
Vector2 Window::ToGame(Vector2 windowPoint) const {
    glm::ivec2 window;
    // Mouse positions come in window units, so the window's size is used here, not the drawable's.
    // The minimum of 1 prevents a division by zero.
    SDL_GetWindowSize(m_native->window, &window.x, &window.y);
    window = glm::max(window, glm::ivec2(1));
    glm::vec4 fit = FitRect(m_options.size, window);
    Vector2 local = (windowPoint - Vector2(fit.x, fit.y)) * (Vector2(m_options.size) / Vector2(fit.z, fit.w));
    // Window rows run down; the game's run up.
    return {local.x, static_cast<float>(m_options.size.y) - local.y};
}

void Window::StartTextInput() {
    SDL_StartTextInput();
}

void Window::StopTextInput() {
    SDL_StopTextInput();
}

bool Window::TextInputActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

// Empties the queue, so one call handles everything that has arrived since the last.
void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(&event);
    }
}

// Cases that send their own event, or drop it, return early. The rest fill `out` and break, to
// share the modifiers and the dispatch at the end.
void Window::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    InputEvent out;
    switch (e.type) {
        case SDL_QUIT:
            m_quit = true;
            Dispatch(InputEvent::Kind::QuitRequested);
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            Dispatch(InputEvent::Kind::Paused);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            Dispatch(InputEvent::Kind::Resumed);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    m_focused = true;
                    Dispatch(InputEvent::Kind::FocusGained);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    m_focused = false;
                    Dispatch(InputEvent::Kind::FocusLost);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    m_hidden = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    m_exposed = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    m_minimised = true;
                    Dispatch(InputEvent::Kind::Paused);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (e.window.event == SDL_WINDOWEVENT_SHOWN) {
                        m_hidden = false;
                    }
                    m_exposed = true;
                    // SDL also sends RESTORED after a maximised window shrinks and SHOWN when one
                    // first appears; the flag keeps Resumed paired with an earlier Paused.
                    if (m_minimised) {
                        m_minimised = false;
                        Dispatch(InputEvent::Kind::Resumed);
                    }
                    break;
                default:
                    break;
            }
            return;
        case SDL_MOUSEMOTION:
            // Drops motion that SDL made from a touch and, when the mouse plays a finger, hovering
            // with no button down.
            if (e.motion.which == SDL_TOUCH_MOUSEID || (m_options.mouseAsTouch && !m_native->mouseDown)) {
                return;
            }
            out.kind = m_options.mouseAsTouch ? InputEvent::Kind::TouchMove : InputEvent::Kind::MouseMove;
            out.position = ToGame({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            // Both ends are converted and subtracted, so the bars' offset cancels out. At half
            // scale, a motion of 10 right and 5 down gives (20, -10).
            out.delta = out.position - ToGame({static_cast<float>(e.motion.x - e.motion.xrel),
                                               static_cast<float>(e.motion.y - e.motion.yrel)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                return;
            }
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            out.button = ToButton(e.button.button);
            out.position = ToGame({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            if (m_options.mouseAsTouch) {
                // The right and middle buttons have no meaning as a finger.
                if (out.button != 0) {
                    return;
                }
                m_native->mouseDown = down;
                out.kind = down ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp;
            } else {
                out.kind = down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            // The position comes from SDL's current mouse state; the delta stays in wheel steps,
            // fractions included, and is not scaled to pixels.
            SDL_GetMouseState(&x, &y);
            out.kind = InputEvent::Kind::MouseWheel;
            out.position = ToGame({static_cast<float>(x), static_cast<float>(y)});
            out.delta = {e.wheel.preciseX, e.wheel.preciseY};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            glm::ivec2 window;
            SDL_GetWindowSize(m_native->window, &window.x, &window.y);
            window = glm::max(window, glm::ivec2(1));
            out.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                       : e.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                                : InputEvent::Kind::TouchMove;
            // SDL gives fingers as fractions of the window, so (0.5, 0.5) is first turned into its
            // middle in window units.
            out.position = ToGame(Vector2(e.tfinger.x, e.tfinger.y) * Vector2(window));
            Vector2 scale = Vector2(m_options.size) / Vector2(window);
            out.delta = Vector2(e.tfinger.dx * window.x, -e.tfinger.dy * window.y) * scale;
            out.finger = static_cast<long>(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            out.key = ToKey(e.key.keysym.sym);
            // A held key sends further KeyDown events, marked by this flag.
            out.repeat = e.key.repeat != 0;
            out.modifiers = ToModifiers(e.key.keysym.mod);
            break;
        case SDL_TEXTINPUT:
            out.kind = InputEvent::Kind::Text;
            out.text = e.text.text;
            break;
        default:
            return;
    }
    // Key events brought their own modifiers and text needs none; the other kinds take the
    // keyboard's present state.
    if (out.kind != InputEvent::Kind::Text && out.kind != InputEvent::Kind::KeyDown &&
        out.kind != InputEvent::Kind::KeyUp) {
        out.modifiers = ToModifiers(static_cast<Uint16>(SDL_GetModState()));
    }
    InputEvents::Dispatch(out);
    // Real fingers are left out, so the second finger is driven by the mouse alone, and it is sent
    // after the first.
    if (m_options.mouseAsTouch && e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION &&
        e.type != SDL_FINGERUP) {
        FollowWithTwin(out);
    }
}

// The mouse's finger 0 has moved, landed or lifted: finger 1 follows it on
// the far side of the pivot while Ctrl is held, so pinch and twist work with
// the mouse on the phone profile too.
void Window::FollowWithTwin(const InputEvent& finger) {
    using Kind = InputEvent::Kind;
    // Key and wheel events also come through here and are dropped.
    if (finger.kind != Kind::TouchDown && finger.kind != Kind::TouchMove && finger.kind != Kind::TouchUp) {
        return;
    }
    // Read as each mouse event arrives, so pressing or releasing Ctrl over a still mouse takes
    // effect at its next event.
    const bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
    InputEvent twin;
    twin.finger = 1;
    twin.modifiers = finger.modifiers;
    if (finger.kind != Kind::TouchUp && ctrl && !m_native->twinDown) {
        m_native->twinDown = true;
        // The pivot is the finger's own position, so the second finger lands right on the first
        // and they part as the mouse moves.
        m_native->twinPivot = finger.position;
        twin.kind = Kind::TouchDown;
    } else if (m_native->twinDown && (finger.kind == Kind::TouchUp || !ctrl)) {
        // Ends when the mouse button or Ctrl is released, whichever comes first, so a second
        // finger that landed is also lifted.
        m_native->twinDown = false;
        twin.kind = Kind::TouchUp;
    } else if (m_native->twinDown) {
        twin.kind = Kind::TouchMove;
    } else {
        return;
    }
    // Mirrors through the pivot: with the pivot at (300, 400) and the finger at (350, 420), the
    // twin is at (250, 380).
    twin.position = 2.0f * m_native->twinPivot - finger.position;
    InputEvents::Dispatch(twin);
}

}  // namespace Engine
