/*
 * Plays a level with seeded random input, then checks that an orderly finisher can still complete
 * it. The test keeps making moves until the run's frames are used up or the level is over, then
 * hands over to FinishLevel. Moves and the interruptions that Frame mixes into them draw on one
 * random engine, so the order of draws is part of what a seed means. Moves are noted as they are
 * made, and the latest ones are printed with the seed when a check fails.
 */
#include <cmath>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "LevelSession.h"
#include "level/director/StepLevel01.h"

namespace {

using Engine::Vector2;
using Kind = Engine::InputEvent::Kind;

// FramesPlayed divides clock time by this, so it must equal the time one Step adds to m_now.
constexpr double kFrame = 1.0 / 30;
// At 30 frames a second this is 50 seconds of game time. It is also the length from which the test
// expects the exit panel to have opened.
constexpr int kShortRunFrames = 1500;
constexpr int kShortRunSeeds = 4;
constexpr size_t kRememberedMoves = 40;
constexpr Vector2 kScreen{750, 1334};
/// The level window's buttons the player may press, when they show.
const std::vector<std::string> kWidgets = {
    "Bottom/Finish",   "Bottom/Next",     "Bottom/Undo",     "Bottom/Preview",  "KeyReward/Card/Collect",
    "TextEntry/Print", "TextEntry/Field", "Choices/Choice0", "Choices/Choice1", "Choices/Choice2",
    "Choices/Choice3", "Choices/Choice4", "Choices/Choice5", "Choices/Choice6", "Tabs/Tab0",
    "Tabs/Tab1",       "Tabs/Tab2",       "Tabs/Tab3",       "Tabs/Tab4",       "Tabs/Tab5",
};

struct Run {
    unsigned seed;
    int frames;
};

/// The runs to make: a few short ones, or the one FOLIO_ABUSE_SEED and
/// FOLIO_ABUSE_FRAMES name (the long run goes through here one seed at a time).
std::vector<Run> Runs() {
    // Text that is not a number parses as seed 0, which is even and so plays level 1.
    if (const char* seed = std::getenv("FOLIO_ABUSE_SEED")) {
        const char* frames = std::getenv("FOLIO_ABUSE_FRAMES");
        return {{static_cast<unsigned>(std::strtoul(seed, nullptr, 10)),
                 frames ? std::atoi(frames) : kShortRunFrames}};
    }
    std::vector<Run> runs;
    // Seeds 1 to 4 give two odd and two even runs, so both set-ups are covered.
    for (unsigned seed = 1; seed <= kShortRunSeeds; ++seed) {
        runs.push_back({seed, kShortRunFrames});
    }
    return runs;
}

/// A player who does anything at any moment: taps, drags and holds anywhere,
/// puts a second finger down, presses Escape, loses focus, is paused, and
/// presses whatever button the level window shows. Odd seeds play on a phone
/// (level 8), even ones on a desktop (level 1). Whatever it leaves, the level
/// can still be finished, and nothing reports a fault.
class RandomPlayer : public PlayTest::LevelSession, public testing::WithParamInterface<Run> {
protected:
    void SetUp() override {
        m_random.seed(GetParam().seed);
        Boot(GetParam().seed % 2 == 1, GetParam().seed % 2 == 1 ? 8 : 1);
    }

    // Rounds because summed frame times can land just under a whole number: 2.9999 must count as
    // 3, not 2.
    int FramesPlayed() const { return static_cast<int>(std::lround((m_now - m_start) / kFrame)); }
    // Both ends are included, and low must not exceed high.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    Vector2 Anywhere() {
        // Braced values are evaluated left to right, so x is always drawn before y and a seed
        // keeps its positions.
        return {static_cast<float>(Between(0, static_cast<int>(kScreen.x))),
                static_cast<float>(Between(0, static_cast<int>(kScreen.y)))};
    }
    void Note(std::string move) {
        m_moves.push_back(std::to_string(FramesPlayed()) + " " + std::move(move));
        if (m_moves.size() > kRememberedMoves) {
            m_moves.pop_front();
        }
    }

    /// A frame in which anything else may also happen: focus or pause come
    /// and go, or Escape is pressed, while a finger is down.
    void Frame() {
        // About one frame in fifty. Interrupt makes a Step of its own, so such a frame lasts two
        // steps and Idle(n) can run longer than n.
        if (Chance(0.02)) {
            Interrupt();
        }
        Step();
    }
    void Interrupt() {
        switch (Between(0, 2)) {
            case 0:
                Note("focus lost and back");
                Send(Kind::FocusLost);
                Step();
                Send(Kind::FocusGained);
                break;
            case 1:
                Note("paused and resumed");
                Send(Kind::Paused);
                Step();
                Send(Kind::Resumed);
                break;
            default:
                Note("escape");
                Key(Kind::KeyDown, Engine::Key::Escape);
                // Step rather than Frame, which could start another interruption inside this one.
                Step();
                Key(Kind::KeyUp, Engine::Key::Escape);
                break;
        }
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }
    void TwoFingers() {
        const Vector2 a = Anywhere();
        const Vector2 b = Anywhere();
        // Measured from the middle of the screen, so the shift can point any way: x from -375 to
        // 375, y from -667 to 667.
        const Vector2 shift = Anywhere() - kScreen * 0.5f;
        const int frames = Between(1, 30);
        Touch(Kind::TouchDown, 0, a);
        Frame();
        Touch(Kind::TouchDown, 1, b);
        for (int i = 1; i <= frames; ++i) {
            // Runs up to exactly 1 on the last frame. With 10 frames, i = 5 gives 0.5, which puts
            // the first finger a quarter of the shift from its start and the second as far the
            // opposite way.
            const float f = static_cast<float>(i) / static_cast<float>(frames);
            Touch(Kind::TouchMove, 0, a + shift * f * 0.5f);
            Touch(Kind::TouchMove, 1, b - shift * f * 0.5f);
            Frame();
        }
        const bool firstUpFirst = Chance(0.5);
        Touch(Kind::TouchUp, firstUpFirst ? 0 : 1, a);
        Frame();
        Touch(Kind::TouchUp, firstUpFirst ? 1 : 0, b);
        Frame();
    }
    void PressButton() {
        std::vector<std::string> shown;
        for (const std::string& path : kWidgets) {
            if (Shown(path)) {
                shown.push_back(path);
            }
        }
        if (shown.empty()) {
            Idle(1);
            return;
        }
        // The top index is size - 1 because Between includes it; the empty check above keeps the
        // range from becoming 0 to -1.
        const std::string& path = shown[static_cast<size_t>(Between(0, static_cast<int>(shown.size()) - 1))];
        Note("button " + path);
        if (Chance(0.2)) {
            // Pressed twice quickly.
            const Vector2 at = Centre(*WindowNode(path));
            // Both presses use the position found beforehand, so the second lands there even if
            // the first one hid the button.
            for (int i = 0; i < 2; ++i) {
                Press(Kind::MouseDown, at);
                Frame();
                Press(Kind::MouseUp, at);
                Frame();
            }
            return;
        }
        ClickWidget(path);
    }
    void Escape() {
        Note("escape, then stay");
        Key(Kind::KeyDown, Engine::Key::Escape);
        Step();
        Key(Kind::KeyUp, Engine::Key::Escape);
        Idle(Between(0, 60));
        // Only panels found here are counted. One opened by the Escape in Interrupt may instead be
        // met and closed by the next Move.
        if (ExitPanelOpen()) {
            ++m_exitPanels;
            StayInGame();
        }
    }
    void Move() {
        if (ExitPanelOpen()) {
            // Leaving the game ends the run; everything else stays open to the player.
            Idle(Between(1, 30));
            StayInGame();
            return;
        }
        // Ten equal draws: taps and drags get two each, every other move one.
        switch (Between(0, 9)) {
            case 0:
            case 1: {
                const Vector2 at = Anywhere();
                Note("tap");
                Click(at);
                break;
            }
            case 2:
            case 3: {
                const Vector2 from = Anywhere();
                const Vector2 to = Anywhere();
                const int frames = Between(1, 40);
                Note("drag over " + std::to_string(frames));
                // Passing Frame lets an interruption fall in the middle of the drag.
                Drag(from, to, frames, [this] { Frame(); });
                break;
            }
            case 4: {
                const Vector2 at = Anywhere();
                const int frames = Between(5, 120);
                Note("hold for " + std::to_string(frames));
                // The finger drifts at most 5 units sideways, as a held finger does.
                Drag(at, at + Vector2(static_cast<float>(Between(-5, 5)), 0), frames, [this] { Frame(); });
                break;
            }
            case 5:
                Note("two fingers");
                TwoFingers();
                break;
            case 6:
                Escape();
                break;
            case 7:
                Note("focus lost");
                Send(Kind::FocusLost);
                Idle(Between(0, 40));
                Send(Chance(0.5) ? Kind::Paused : Kind::FocusGained);
                Idle(Between(0, 40));
                // Sent whichever event was drawn above, so the move ends with the game resumed and
                // focused.
                Send(Kind::Resumed);
                Send(Kind::FocusGained);
                break;
            case 8:
                PressButton();
                break;
            default:
                Idle(Between(1, 90));
                break;
        }
    }

    std::mt19937 m_random;
    std::deque<std::string> m_moves;
    double m_start = 0;
    int m_exitPanels = 0;
};

TEST_P(RandomPlayer, LeavesALevelThatCanStillBeFinished) {
    ASSERT_TRUE(director);
    // Taken after the boot, so start-up time does not use up the run's frames.
    m_start = m_now;
    // Checked between moves, so the last move may run past the limit.
    while (FramesPlayed() < GetParam().frames && !Over()) {
        Move();
    }
    Note("finisher takes over at action " + std::to_string(Action()));
    // Escape is one move in ten, so a shorter run may fairly never open the panel.
    if (GetParam().frames >= kShortRunFrames) {
        EXPECT_GT(m_exitPanels, 0) << "Escape never opened the exit panel";
    }
    // EXPECT, not ASSERT, because the test must go on to print the moves below.
    EXPECT_TRUE(FinishLevel()) << "stuck at action " << Action();
    if (HasFailure()) {
        std::string moves;
        for (const std::string& move : m_moves) {
            moves += "  " + move + "\n";
        }
        ADD_FAILURE() << "seed " << GetParam().seed << " (FOLIO_ABUSE_SEED=" << GetParam().seed
                      << " FOLIO_ABUSE_FRAMES=" << GetParam().frames << "), last moves:\n"
                      << moves;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayer, testing::ValuesIn(Runs()),
                         [](const testing::TestParamInfo<Run>& info) {
                             return "seed" + std::to_string(info.param.seed);
                         });

}  // namespace
