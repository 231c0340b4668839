/*
 * Runs the whole main loop without a visible display and checks its frame count, exit status and
 * drawn pixels. Each test builds a MainLoop, adds nodes whose components count or end the frames,
 * and calls Run, which returns the status. A plain background colour on the camera makes the drawn
 * picture easy to check by one pixel. The world is reset while the loop still exists.
 */
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/os/MainLoop.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/TestSupport.h"

using namespace Engine;

namespace {

// Counts the calls it gets. An update is counted before it can throw, so failing frames are
// included.
class Counter : public Component {
public:
    int updates = 0;
    int quits = 0;
    bool fail = false;
    void Update() override {
        ++updates;
        if (fail) {
            throw std::runtime_error("broken on purpose");
        }
    }
    void OnApplicationQuit() override { ++quits; }
};

// A positive count ends Run after that many frames. With -1 there is no limit, and something has
// to call Quit.
LaunchOptions Headless(int frames, std::string screenshot = "") {
    LaunchOptions options;
    options.headless = true;
    options.size = {48, 32};
    options.frames = frames;
    options.screenshot = std::move(screenshot);
    return options;
}

}  // namespace

TEST(MainLoopTest, RunsItsFramesQuitsOnceAndWritesTheScreen) {
    // The process id keeps test runs that go on side by side from writing to the same picture.
    std::filesystem::path shot =
        std::filesystem::temp_directory_path() / ("folio-app-" + std::to_string(::getpid()) + ".png");
    int status = 0;
    Counter* counter = nullptr;
    {
        MainLoop app(Headless(3, shot.string()));
        EXPECT_EQ(MainLoop::Current(), &app);
        Node* node = Node::Create("Camera");
        node->AddComponent<Camera>()->backgroundColor = Color(0, 0, 1, 1);
        counter = node->AddComponent<Counter>();
        status = app.Run();
        // Read before ResetWorld, while the component behind the pointer still exists.
        EXPECT_EQ(counter->updates, 3);
        EXPECT_EQ(counter->quits, 1);
        TestSupport::ResetWorld();
    }
    // The loop has left its scope, so it must no longer be registered as the current one.
    EXPECT_EQ(MainLoop::Current(), nullptr);
    EXPECT_EQ(status, 0);
    std::ifstream file(shot, std::ios::binary);
    // The extra brackets round the first argument stop the line from being read as a function
    // declaration.
    Bytes png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto picture = Texture::FromPng(png, shot.string());
    EXPECT_EQ(picture->Width(), 48);
    EXPECT_EQ(picture->GetPixel(10, 10), Color(0, 0, 1, 1));
    std::filesystem::remove(shot);
}

TEST(MainLoopTest, AFaultInACountedRunMakesTheStatusOne) {
    MainLoop app(Headless(2));
    Node::Create("Broken")->AddComponent<Counter>()->fail = true;
    // Set up before Run, so that it is in place when the component throws during the frames.
    TestSupport::ExpectFaults faults;
    // The exception does not leave Run. It is recorded as a fault and shows up in the returned
    // status.
    EXPECT_EQ(app.Run(), 1);
    EXPECT_TRUE(faults.Contains("broken on purpose"));
    TestSupport::ResetWorld();
}

TEST(MainLoopTest, QuitEndsTheLoop) {
    MainLoop app(Headless(-1));
    struct Quitter : Component {
        int frames = 0;
        void Update() override {
            // Quits during its fourth update. The count must still be 4 afterwards, so no further
            // frame starts once Quit has been called.
            if (++frames == 4) {
                MainLoop::Current()->Quit();
            }
        }
    };
    auto* quitter = Node::Create("Quitter")->AddComponent<Quitter>();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(quitter->frames, 4);
    TestSupport::ResetWorld();
}

// A window nobody sees runs its frames and draws none of them; each of hiding,
// minimising and losing the focus is enough, and the frames draw again once
// the window is back.
TEST(MainLoopTest, AnUnseenWindowRunsItsFramesButDrawsNone) {
    MainLoop app(Headless(2));
    Node* node = Node::Create("Camera");
    auto* camera = node->AddComponent<Camera>();
    auto* counter = node->AddComponent<Counter>();
    auto push = [](Uint8 event) {
        SDL_Event e{};
        // The event goes through SDL's queue, so the window learns of it only when the next Run
        // handles events. SDL_PushEvent returns 1 when the event was queued, 0 when a filter
        // dropped it and a negative number on error.
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    const Color shown(0, 0, 1, 1);
    const Color hidden(1, 0, 0, 1);
    camera->backgroundColor = shown;
    // Run can be called again on the same loop, and each call runs two more frames. This first one
    // puts a known picture on the screen.
    ASSERT_EQ(app.Run(), 0);
    ASSERT_EQ(app.GetWindow().ReadScreen()->GetPixel(5, 5), shown);
    struct Case {
        Uint8 away;
        Uint8 back;
    };
    for (Case c : {Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                   Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                   Case{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}}) {
        SCOPED_TRACE(static_cast<int>(c.away));
        push(c.away);
        // The colour changes while the window is away. A screen that still shows the old colour
        // proves that nothing was drawn, even though both updates ran.
        camera->backgroundColor = hidden;
        int updates = counter->updates;
        ASSERT_EQ(app.Run(), 0);
        EXPECT_FALSE(app.GetWindow().Showing());
        EXPECT_EQ(counter->updates, updates + 2);
        EXPECT_EQ(app.GetWindow().ReadScreen()->GetPixel(5, 5), shown);  // the last frame drawn
        push(c.back);
        ASSERT_EQ(app.Run(), 0);
        EXPECT_TRUE(app.GetWindow().Showing());
        // Drawing has resumed, so the colour set while the window was away now appears.
        EXPECT_EQ(app.GetWindow().ReadScreen()->GetPixel(5, 5), hidden);
        // Draws the first colour again, so that the next case starts from the same picture.
        camera->backgroundColor = shown;
        ASSERT_EQ(app.Run(), 0);
    }
    TestSupport::ResetWorld();
}
