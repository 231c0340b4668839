/*
 * Feeds made-up SDL events to a headless window and checks the engine events that come out. Tests
 * push into SDL's queue, PollEvents translates what is queued, and the handler set by the fixture
 * appends each result to a list in order of arrival. Later tests cover text input, reading the
 * screen back and the error raised when there is no display.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputEvent.h"
#include "engine/os/Screen.h"
#include "engine/os/Window.h"
#include "engine/render/camera/RenderSystem.h"

using namespace Engine;

namespace {

class WindowTest : public testing::Test {
protected:
    // Set before a test opens its window, so events caused by opening it can land in the list too;
    // the tests filter focus events out. The lambda holds this fixture, which is why TearDown
    // removes it.
    void SetUp() override {
        InputEvents::SetHandler([this](const InputEvent& e) { events.push_back(e); });
    }
    void TearDown() override { InputEvents::SetHandler(nullptr); }
    static WindowOptions Headless(glm::ivec2 size = {300, 200}) {
        WindowOptions options;
        options.size = size;
        options.headless = true;
        return options;
    }
    // SDL copies the event into its queue and returns 1 on success. A failed ASSERT leaves just
    // this function, so the calling test runs on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        // Zeroed so that fields not set below hold no stray values. Positions use SDL's
        // convention, with y counted down from the top.
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    /// The left button pressed at (10, 10), moved 10 to the right and let go.
    static void PushDrag() {
        Push(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = 20;
        move.motion.y = 10;
        move.motion.xrel = 10;
        Push(move);
        Push(Button(SDL_MOUSEBUTTONUP, 20, 10));
    }

    // Translated events in order of arrival, including any the window causes by itself.
    std::vector<InputEvent> events;
};

}  // namespace

TEST_F(WindowTest, EventsArriveInGamePixelsFromTheLowerLeft) {
    Window window(Headless());
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 200);
    EXPECT_GT(Screen::dpi(), 0);
    Push(Button(SDL_MOUSEBUTTONDOWN, 30, 20));
    Push(Button(SDL_MOUSEBUTTONUP, 30, 20, SDL_BUTTON_RIGHT));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_q;
    key.key.keysym.mod = KMOD_LSHIFT;
    Push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a small fixed array inside the event, so the string must stay short.
    std::strcpy(text.text.text, "é");
    Push(text);
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, not pixels.
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    Push(touch);
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(minimised);
    // The same variable can be changed and pushed again because the queue already holds its own
    // copy.
    minimised.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(minimised);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    window.PollEvents();

    using K = InputEvent::Kind;
    std::vector<K> kinds;
    for (const InputEvent& e : events) {
        // No focus or mouse-move event is pushed here; any that turn up come from elsewhere and
        // would upset the order compared below.
        if (e.kind != K::FocusGained && e.kind != K::FocusLost && e.kind != K::MouseMove) {
            kinds.push_back(e.kind);
        }
    }
    EXPECT_EQ(kinds, (std::vector<K>{K::MouseDown, K::MouseUp, K::KeyDown, K::Text, K::TouchDown, K::Paused,
                                     K::Resumed, K::QuitRequested}));
    // Returns a copy of the first event of a kind. The kind must be in the list, as the search
    // result is dereferenced without a check.
    auto find = [&](K kind) {
        return *std::find_if(events.begin(), events.end(),
                             [kind](const InputEvent& e) { return e.kind == kind; });
    };
    // The y axis is flipped: 200 - 20 = 180.
    EXPECT_EQ(find(K::MouseDown).position, Vector2(30, 180));
    EXPECT_EQ(find(K::MouseDown).button, 0);
    // SDL numbers the right button 3, while the engine uses 0 for left and 1 for right.
    EXPECT_EQ(find(K::MouseUp).button, 1);
    EXPECT_EQ(find(K::KeyDown).key, Key::Q);
    EXPECT_EQ(find(K::KeyDown).modifiers, kShift);
    EXPECT_EQ(find(K::Text).text, "é");
    // 0.5 * 300 = 150 across, and (1 - 0.25) * 200 = 150 up from the bottom.
    EXPECT_EQ(find(K::TouchDown).position, Vector2(150, 150));
    EXPECT_EQ(find(K::TouchDown).finger, 7);
    EXPECT_TRUE(window.QuitRequested());
}

TEST_F(WindowTest, PhoneRunsReportTheMouseAsAFinger) {
    WindowOptions options = Headless();
    options.mouseAsTouch = true;
    Window window(options);
    PushDrag();
    window.PollEvents();
    std::vector<InputEvent::Kind> kinds;
    for (const InputEvent& e : events) {
        kinds.push_back(e.kind);
    }
    using K = InputEvent::Kind;
    std::erase_if(kinds, [](K k) { return k == K::FocusGained || k == K::FocusLost; });
    // With mouseAsTouch the whole drag arrives as touches, and no mouse event is left beside them.
    EXPECT_EQ(kinds, (std::vector<K>{K::TouchDown, K::TouchMove, K::TouchUp}));
    EXPECT_EQ(events.back().position, Vector2(20, 190));
}

TEST_F(WindowTest, PhoneRunsPutASecondFingerDownWhileCtrlIsHeld) {
    WindowOptions options = Headless();
    options.mouseAsTouch = true;
    Window window(options);
    // The modifier state belongs to SDL, not to the queued events, so it has to stay set until
    // PollEvents has run. It is cleared afterwards so that later tests do not see Ctrl held.
    SDL_SetModState(KMOD_LCTRL);
    PushDrag();
    window.PollEvents();
    SDL_SetModState(KMOD_NONE);
    using K = InputEvent::Kind;
    // Removed from the list itself, because positions are looked up by index below.
    std::erase_if(events,
                  [](const InputEvent& e) { return e.kind == K::FocusGained || e.kind == K::FocusLost; });
    std::vector<std::pair<K, long>> seen;
    for (const InputEvent& e : events) {
        seen.emplace_back(e.kind, e.finger);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<K, long>>{{K::TouchDown, 0},
                                                     {K::TouchDown, 1},
                                                     {K::TouchMove, 0},
                                                     {K::TouchMove, 1},
                                                     {K::TouchUp, 0},
                                                     {K::TouchUp, 1}}));
    // Stops the test here if the count is off, before the indexed reads.
    ASSERT_EQ(events.size(), 6u);
    // The second finger mirrors the first about where Ctrl was first held: a pinch.
    EXPECT_EQ(events[1].position, Vector2(10, 190));
    // The centre is (10, 190) and the first finger has moved to x = 20, so the mirrored one is at
    // 2 * 10 - 20 = 0.
    EXPECT_EQ(events[3].position, Vector2(0, 190));
}

TEST_F(WindowTest, TextInputIsOffUntilAskedFor) {
    Window window(Headless());
    EXPECT_FALSE(window.TextInputActive());
    window.StartTextInput();
    EXPECT_TRUE(window.TextInputActive());
    window.StopTextInput();
    EXPECT_FALSE(window.TextInputActive());
}

TEST_F(WindowTest, ScreenIsTheGameSizeAndReadsBack) {
    Window window(Headless({40, 30}));
    EXPECT_EQ(RenderSystem::ScreenSize(), glm::ivec2(40, 30));
    window.Present();
    auto screen = window.ReadScreen();
    EXPECT_EQ(screen->Width(), 40);
    EXPECT_EQ(screen->Height(), 30);
    // Nothing was drawn before Present, so the pixel is opaque black.
    EXPECT_EQ(screen->GetPixel(5, 5), Color(0, 0, 0, 1));
}

TEST_F(WindowTest, NoDisplayAsksForHeadless) {
    // SDL_VIDEODRIVER is removed as well, since it can name a driver that needs no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        unsetenv(name);
    }
    WindowOptions options;
    try {
        Window window(options);
        // Reached only if the constructor returns instead of throwing.
        ADD_FAILURE() << "a window without a display";
    } catch (const WindowError& e) {
        // The message has to name both the switch that helps and the variable that is missing.
        EXPECT_NE(std::string(e.what()).find("--headless"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("DISPLAY"), std::string::npos) << e.what();
    }
}
