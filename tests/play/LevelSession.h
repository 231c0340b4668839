#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "../level/LevelFixture.h"
#include "engine/math/Math.h"
#include "engine/os/Window.h"

namespace Oru {
class StepLevel01;
}

namespace PlayTest {

using Engine::Vector2;

/// The whole game's level as a player meets it: the script package opens the
/// level scene and its window in a headless window, the clock is injected, and
/// the test only moves and presses the pointer, the keys and the application's
/// focus. Shared by the scripted play and the random player.
class LevelSession : public LevelTest::LevelFixture {
protected:
    /// Starts the game on the level scene: on a phone by touch, or on a
    /// desktop with the mouse.
    void Boot(bool phone, int level);
    void TearDown() override;

    /// A pointer event: the mouse on a desktop, finger 0 on a phone.
    void Press(Kind mouse, Vector2 at) const;
    /// A touch of any finger, on either kind of device.
    static void Touch(Kind kind, long finger, Vector2 at);
    static void Key(Kind kind, Engine::Key key);
    void Click(Vector2 at);
    /// Moves a pressed pointer from `from` to `to` in `steps` frames and lifts it there.
    void Drag(Vector2 from, Vector2 to, int steps = 8);
    /// Steps until the director reaches `action`, for at most `seconds`.
    bool RunUntilAction(int action, double seconds = 15);

    /// The node at `path` below the level window's canvas, or null.
    static Engine::Node* WindowNode(const std::string& path);
    /// True when the node below the level window's canvas is shown.
    static bool Shown(const std::string& path);
    /// Where a widget's centre is on the screen.
    static Vector2 Centre(Engine::Node& node);
    /// Clicks the widget at `path` below the level window's canvas when it is shown.
    bool ClickWidget(const std::string& path);
    static Engine::Node* ExitPanel();
    static bool ExitPanelOpen();
    /// Presses the exit panel's button that keeps the game going.
    void StayInGame();

    /// Plays the level from wherever it stands to "gameOver": lifts every
    /// finger, closes what covers the page, and does what each step asks.
    /// False when it is not over within `seconds` of the clock.
    bool FinishLevel(double seconds = 300);
    bool Over() const;
    /// The director's action, or -1 once the level scene is gone.
    int Action() const;

    bool phone = false;
    std::filesystem::path root;
    std::unique_ptr<Engine::Window> window;
    /// The level's director; gone once the show scene has replaced the level.
    Engine::Ref<Oru::StepLevel01> director;

    /// Pulls a strip of the first tape across the page at height `y`: the
    /// finger rests to fix its start, then pulls.
    void PullTape(float y);

private:
    void Settle();
    void PlayStep(int action);
    void TypeLabel();
};

}  // namespace PlayTest
