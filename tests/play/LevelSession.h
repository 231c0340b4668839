#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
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

/// Where the plays keep their pictures: build/screenshots.
std::filesystem::path ScreenshotFolder();
void WritePng(const Engine::Texture& picture, const std::filesystem::path& file);
/// Draws a frame and writes the window's picture to `file` as a PNG.
void WriteScreen(Engine::Window& window, const std::filesystem::path& file);

/// The whole game as a player meets it, in a headless window of the 750 x
/// 1334 design screen on an injected clock: the test only moves and presses
/// the pointer (the mouse on a desktop, finger 0 on a phone), the keys and the
/// application's focus. It boots straight into the level through the script
/// package, or leaves the start to the test (the shop's real start-up), and
/// plays the book level step by step or from wherever it stands. Shared by the
/// scripted plays, the random player and the shop's runs.
class LevelSession : public LevelTest::LevelFixture {
protected:
    // Where the level window's buttons are, in screen pixels from the lower left.
    static constexpr Vector2 kFinish{605, 96};
    static constexpr Vector2 kCollectKey{375, 587};
    static constexpr Vector2 kPage{375, 700};
    /// Where the scripted plays let go of the sticker they drag from the tray.
    static constexpr Vector2 kStickerSpot{300, 800};
    static Vector2 Choice(int index) { return {69.0f + 102.0f * static_cast<float>(index), 231}; }
    static Vector2 Tab(int index) { return {90.0f + 114.0f * static_cast<float>(index), 385}; }

    /// The window, the content and an empty data folder, with nothing started.
    void Open(bool phone);
    /// Opens and starts the game on the level scene: on a phone by touch, or
    /// on a desktop with the mouse.
    void Boot(bool phone, int level);
    void TearDown() override;

    /// Keeps the screen as a picture named for what it shows; the session
    /// itself keeps none.
    virtual void Shot(const std::string&) {}

    /// A pointer event: the mouse on a desktop, finger 0 on a phone.
    void Press(Kind mouse, Vector2 at) const;
    /// A touch of any finger, on either kind of device.
    static void Touch(Kind kind, long finger, Vector2 at);
    static void Key(Kind kind, Engine::Key key);
    /// Types as a keyboard does: one text event per character.
    static void Type(const std::string& text);
    void Click(Vector2 at);
    /// Moves a pressed pointer from `from` to `to` in `steps` frames and lifts
    /// it there; `frame` steps each frame, a plain Step when none is given.
    void Drag(Vector2 from, Vector2 to, int steps = 8, const std::function<void()>& frame = nullptr);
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

    /// Waits for the level scene's director; false when none comes. Keys and
    /// shows count from here.
    bool Begin(double seconds = 20);
    /// Keys offered and shows ended since the level began.
    int KeysOffered() const;
    int ShowsEnded() const;

    // The level's steps as a player takes them; each ends where a test may look.
    /// Tears the old page out.
    void Tear();
    /// Takes the first paper the level offers.
    void ChoosePaper();
    /// Pulls a strip of the first tape across the page at height `y`: the
    /// finger rests to fix its start, then pulls.
    void PullTape(float y);
    /// Lays the composite step's strip of tape.
    void LayTape();
    /// Drags the first sticker from the tray onto the page.
    void StickSticker();
    /// A seal's stamp on the page.
    void Stamp();
    /// Finishes the composite step with a double click and collects its key;
    /// true once the title step has come.
    bool FinishCompositeTwice();
    /// Puts the second title on.
    void PickTitle();
    /// Clicks finish, and collects the key when one is offered.
    void FinishWithKey();
    /// Holds the first knife on the page until the four edges are cut and
    /// collects the key; true once the hole step has come.
    bool CutEdges();
    /// Taps the page until every binding hole is punched and collects the
    /// key; true once the pendant step has come.
    bool PunchHoles();
    /// Takes the pendant and cover the panel chose and finishes; true once
    /// the show has ended.
    bool PresentBook();
    /// The whole level, from the scene's first frame to the end of the show,
    /// where the level's number offers each step; false where it got stuck.
    bool PlayThrough();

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

private:
    void Settle();
    void PlayStep(int action);
    void TypeLabel();
    static Oru::StepLevel01* FindDirector();
    int CountSinceBegin(const std::string& prefix) const;

    std::size_t m_begun = 0;
};

}  // namespace PlayTest
