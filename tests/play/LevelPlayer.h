#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/events/EventBuses.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Math.h"
#include "engine/os/Window.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "level/director/StepLevel01.h"

namespace PlayTest {

using Engine::Vector2;

/// Draws a frame and writes the window's picture to `file` as a PNG.
inline void WriteScreen(Engine::Window& window, const std::filesystem::path& file) {
    Engine::RenderSystem::RenderFrame();
    Engine::Bytes png = window.ReadScreen()->ToPng();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

/// Plays the book level the way a player does, by pointer only, on the level
/// window of the 750 x 1334 design screen: the mouse on a desktop, finger 0
/// on a phone. The caller steps frames; each phase ends where a test may look.
class LevelPlayer {
public:
    using Kind = Engine::InputEvent::Kind;
    /// Steps one frame of `seconds` on the caller's clock.
    using Stepper = std::function<void(double seconds)>;
    /// Keeps the screen as a picture named for what it shows.
    using Shooter = std::function<void(const std::string& name)>;

    static constexpr double kFrame = 1.0 / 30;
    /// Frames into the show scene at which it presents the book.
    static constexpr int kPresentingFrames = 45;
    // Where the level window's buttons are, in screen pixels from the lower left.
    static constexpr Vector2 kFinish{605, 96};
    static constexpr Vector2 kCollectKey{375, 587};
    static constexpr Vector2 kPage{375, 700};
    static Vector2 Choice(int index) { return {69.0f + 102.0f * static_cast<float>(index), 231}; }
    static Vector2 Tab(int index) { return {90.0f + 114.0f * static_cast<float>(index), 385}; }

    LevelPlayer(Stepper step, bool phone, Shooter shot = nullptr)
        : m_step(std::move(step)), m_shot(std::move(shot)), m_phone(phone) {
        Oru::CrossCtxEvtManager::AddEvtListener("GetKeyEvent", m_keyListener);
        Oru::CrossCtxEvtManager::AddEvtListener("gameOver", m_overListener);
    }
    ~LevelPlayer() {
        Oru::CrossCtxEvtManager::RemoveEvtListener("GetKeyEvent", m_keyListener);
        Oru::CrossCtxEvtManager::RemoveEvtListener("gameOver", m_overListener);
    }
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    /// Keys offered and shows ended since the level began.
    int KeysOffered() const { return m_keys - m_keysAtStart; }
    int ShowsEnded() const { return m_overs - m_oversAtStart; }

    /// Waits for the level scene's director; false when none comes.
    bool Begin(double seconds = 20) {
        m_keysAtStart = m_keys;
        m_oversAtStart = m_overs;
        m_director = nullptr;
        for (double t = 0; t < seconds && !m_director; t += kFrame) {
            Step();
            Engine::Node* node = Engine::FindNode("Director");
            m_director = node ? node->GetComponent<Oru::StepLevel01>() : nullptr;
        }
        return m_director != nullptr;
    }
    Oru::StepLevel01* Director() const { return m_director; }
    int Action() const { return m_director ? m_director->GetCurIndex() : -1; }

    void Step() { m_step(kFrame); }
    void Run(double seconds) {
        for (double passed = 0; passed < seconds - 1e-9; passed += kFrame) {
            Step();
        }
    }
    bool RunUntilAction(int action, double seconds = 15) {
        for (double t = 0; t < seconds && Action() != action; t += kFrame) {
            Step();
        }
        return Action() == action;
    }
    void Press(Kind mouse, Vector2 at) const {
        Engine::InputEvent event;
        event.position = at;
        event.kind = mouse;
        if (m_phone) {
            event.kind = mouse == Kind::MouseDown ? Kind::TouchDown
                         : mouse == Kind::MouseUp ? Kind::TouchUp
                                                  : Kind::TouchMove;
        }
        Engine::InputEvents::Dispatch(event);
    }
    void Click(Vector2 at) {
        Press(Kind::MouseMove, at);
        Step();
        Press(Kind::MouseDown, at);
        Step();
        Press(Kind::MouseUp, at);
        Step();
    }
    /// Moves a pressed pointer from `from` to `to` and lifts it there.
    void Drag(Vector2 from, Vector2 to) {
        Press(Kind::MouseMove, from);
        Press(Kind::MouseDown, from);
        Step();
        for (int i = 1; i <= 8; ++i) {
            Press(Kind::MouseMove, from + (to - from) * (static_cast<float>(i) / 8.0f));
            Step();
        }
        Press(Kind::MouseUp, to);
        Step();
    }
    void Shot(const std::string& name) const {
        if (m_shot) {
            m_shot(name);
        }
    }

    /// Tears the old page out and, where the level offers papers, takes the
    /// first; true once the tape step has come.
    bool TearAndChoosePaper() {
        if (!RunUntilAction(1)) {
            return false;
        }
        Run(0.5);
        Shot("tear");
        Drag({375, 700}, {720, 700});
        if (!RunUntilAction(3, 4)) {
            if (Action() != 2) {
                return false;
            }
            Run(1.5);
            Shot("paper");
            Click(kFinish);  // the next button stands where finish does
        }
        return RunUntilAction(3);
    }
    /// Pulls a strip of the first tape across the page: the finger rests to
    /// fix its start, then pulls.
    void LayTape() {
        Run(0.5);
        Press(Kind::MouseMove, {250, 760});
        Press(Kind::MouseDown, {250, 760});
        Run(0.8);
        for (float x = 280; x <= 520; x += 30) {
            Press(Kind::MouseMove, {x, 760});
            Step();
        }
        Press(Kind::MouseUp, {520, 760});
        Step();
        Run(0.5);
    }
    /// A sticker and a seal's stamp on the page.
    void StickAndStamp() {
        Click(Tab(1));
        Click(Choice(0));
        Run(0.5);
        Shot("composite");
        Click(Tab(3));
        Run(1);
        Shot("seal");
        Click({300, 820});
        Run(1.5);
        Shot("stamped");
    }
    /// Finishes the composite step with a double click and collects its key;
    /// true once the title step has come.
    bool FinishCompositeTwice() {
        Press(Kind::MouseMove, kFinish);
        for (int press = 0; press < 2; ++press) {
            Press(Kind::MouseDown, kFinish);
            Step();
            Press(Kind::MouseUp, kFinish);
            Step();
        }
        Run(0.5);
        Click(kCollectKey);
        return RunUntilAction(4);
    }
    /// Puts the second title on and finishes with its key; true once the knife step has come.
    bool AddTitle() {
        Click(Choice(1));
        Run(0.5);
        Shot("title");
        FinishWithKey();
        return RunUntilAction(5);
    }
    /// Holds the first knife on the page until the four edges are cut; true
    /// once the hole step has come.
    bool CutEdges() {
        Run(1.5);
        Shot("knife");
        Click(kFinish);
        Press(Kind::MouseMove, kPage);
        Press(Kind::MouseDown, kPage);
        Run(3);
        Shot("cutting");
        const int keys = KeysOffered();
        for (double t = 0; t < 40 && KeysOffered() == keys; t += kFrame) {
            Step();
        }
        Press(Kind::MouseUp, kPage);
        Step();
        Run(0.5);
        Shot("cut");
        Click(kCollectKey);
        return RunUntilAction(6, 10);
    }
    /// Taps the page until every binding hole is punched and collects the
    /// key; true once the pendant step has come.
    bool PunchHoles() {
        Run(1);
        Shot("hole");
        Click(kFinish);
        const int keys = KeysOffered();
        for (int tap = 0; tap < 12 && Action() == 6; ++tap) {
            Run(1.5);
            Click(kPage);
            if (KeysOffered() > keys) {
                Run(0.5);
                Click(kCollectKey);
            }
        }
        return RunUntilAction(7, 30);
    }
    /// Takes the pendant and cover the panel chose and finishes; true once the show has ended.
    bool FinishBook() {
        if (!RunUntilAction(9, 30)) {
            return false;
        }
        Run(2);
        Shot("pendant");
        Click(kFinish);
        int presenting = 0;
        for (double t = 0; t < 15 && ShowsEnded() == 0; t += kFrame) {
            Step();
            if (Engine::FindNode("Show") && ++presenting == kPresentingFrames) {
                Shot("presenting");
            }
        }
        Shot("show");
        return ShowsEnded() > 0;
    }
    /// The whole level, from the scene's first frame to the end of the show,
    /// where the level's number offers each step; false where it got stuck.
    bool PlayThrough() {
        if (!Begin() || !TearAndChoosePaper()) {
            return false;
        }
        LayTape();
        StickAndStamp();
        if (!FinishCompositeTwice() || !AddTitle()) {
            return false;
        }
        if (RunUntilAction(5, 2) && !CutEdges()) {
            return false;
        }
        if (RunUntilAction(6, 2) && !PunchHoles()) {
            return false;
        }
        return FinishBook();
    }

private:
    void FinishWithKey() {
        Click(kFinish);
        Run(0.5);
        Shot("key");
        Click(kCollectKey);
    }

    Stepper m_step;
    Shooter m_shot;
    bool m_phone;
    Oru::StepLevel01* m_director = nullptr;
    int m_keys = 0;
    int m_keysAtStart = 0;
    int m_overs = 0;
    int m_oversAtStart = 0;
    Oru::ObjEvtListener m_keyListener{[this](const Engine::Value&) { ++m_keys; }};
    Oru::ObjEvtListener m_overListener{[this](const Engine::Value&) { ++m_overs; }};
};

}  // namespace PlayTest
