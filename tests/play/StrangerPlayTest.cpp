// A stranger's order: from the real start-up, the player knows nothing of the
// game but what the screen says. In the shop they press the button that
// makes the ordered book; in the level they read the hint line at the top
// and do what it says, word by word, and press the button it names, until
// the customer has carried the book away and paid for it.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelSession.h"
#include "engine/gui/graphics/Text.h"
#include "engine/os/Application.h"
#include "engine/os/Preferences.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace {

using Engine::Vector2;

constexpr double kFrame = 1.0 / 30;
/// How long a stranger may take over the whole order, in game seconds.
constexpr double kPatience = 600;
/// How long a hold is kept before the stranger lets go and reads again.
constexpr double kLongestHold = 30;
constexpr Vector2 kPageLeft{180, 700};
constexpr Vector2 kPageRight{600, 700};
constexpr const char* kLabel = "Our trip";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool Says(const std::string& line, const char* words) {
    return Lower(line).find(words) != std::string::npos;
}

/// The name of the button a line asks to press ("... then press Use" gives "Use").
std::string ButtonNamed(const std::string& line) {
    const std::string::size_type at = Lower(line).find("press ");
    if (at == std::string::npos) {
        return "";
    }
    std::string name = line.substr(at + 6);
    const std::string::size_type end = name.find_first_of(" .,!");
    return end == std::string::npos ? name : name.substr(0, end);
}

void Collect(Engine::Node& node, std::vector<Engine::Node*>& shown) {
    if (!node.ActiveInHierarchy()) {
        return;
    }
    if (node.GetComponent<Engine::Text>()) {
        shown.push_back(&node);
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        Collect(*node.Child(i), shown);
    }
}

/// Every text on the screen, with its node.
std::vector<Engine::Node*> ShownTexts() {
    std::vector<Engine::Node*> shown;
    std::vector<Engine::Scene*> scenes = Engine::SceneManager::LoadedScenes();
    scenes.push_back(&Engine::SceneManager::PersistentScene());
    for (Engine::Scene* scene : scenes) {
        for (Engine::Node* root : scene->Roots()) {
            Collect(*root, shown);
        }
    }
    return shown;
}

class StrangerPlayTest : public PlayTest::LevelSession {
protected:
    void SetUp() override {
        Open(false);
        Engine::Application::SetContentFolder(FOLIO_RES_DIR);
    }

    /// The button whose label reads `label`, where it stands on the screen.
    static Engine::Node* Button(const std::string& label) {
        for (Engine::Node* node : ShownTexts()) {
            if (node->GetComponent<Engine::Text>()->text == label && node->Parent()) {
                return node->Parent();
            }
        }
        return nullptr;
    }
    static bool Showing(const std::string& words) {
        for (Engine::Node* node : ShownTexts()) {
            if (Says(node->GetComponent<Engine::Text>()->text, Lower(words).c_str())) {
                return true;
            }
        }
        return false;
    }
    /// The hint line at the top of the level's screen; empty when none shows.
    static std::string HintLine() {
        Engine::Node* line = WindowNode("Hint/Line");
        return Shown("Hint") && line ? line->GetComponent<Engine::Text>()->text : "";
    }
    bool Press(const std::string& label) {
        Engine::Node* button = Button(label);
        if (!button) {
            return false;
        }
        Click(Centre(*button));
        return true;
    }
    /// The first thing on offer in the tray under the page.
    void TakeFirstOnTray() {
        if (Shown("Choices/Choice0")) {
            Click(Centre(*WindowNode("Choices/Choice0")));
            Run(0.5);
        }
    }
    void Keep(const std::string& line) {
        Engine::RenderSystem::RenderFrame();
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++shots);
        std::string name;
        for (char c : Lower(line)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
        }
        PlayTest::WritePng(
            *window->ReadScreen(),
            PlayTest::ScreenshotFolder() / ("stranger-" + std::string(number) + "-" + name + ".png"));
    }

    /// Does what the line says: the gesture it names on the page or the tray,
    /// then the button it names.
    void Follow(const std::string& line) {
        if (Says(line, "swipe")) {
            Drag(kPageLeft, kPageRight);
        } else if (Says(line, "hold still, then drag")) {
            LevelSession::Press(Kind::MouseMove, kPageLeft);
            LevelSession::Press(Kind::MouseDown, kPageLeft);
            Run(1);
            Drag(kPageLeft, kPageRight, 12);
        } else if (Says(line, "hold")) {
            LevelSession::Press(Kind::MouseMove, kPage);
            LevelSession::Press(Kind::MouseDown, kPage);
            for (double t = 0; t < kLongestHold && HintLine() == line; t += kFrame) {
                Step();
            }
            for (double t = 0; t < kLongestHold && HintLine().empty() && !Shown("KeyReward"); t += kFrame) {
                Step();
            }
            LevelSession::Press(Kind::MouseUp, kPage);
            Step();
        } else if (Says(line, "type")) {
            Click(Centre(*WindowNode("TextEntry/Field")));
            Type(kLabel);
            Step();
        } else if (Says(line, "pick") || Says(line, "add")) {
            TakeFirstOnTray();
        } else if (Says(line, "tap")) {
            Click(kPage);
        }
        const std::string button = ButtonNamed(line);
        if (!button.empty()) {
            Run(0.5);
            EXPECT_TRUE(Press(button)) << "no button \"" << button << "\" for \"" << line << "\"";
        }
    }

    int shots = 0;
};

TEST_F(StrangerPlayTest, FinishesAnOrderByTheHintLinesAlone) {
    Engine::SceneManager::LoadScene("start");
    double t = 0;
    for (; t < kPatience && !WindowNode("Hint"); t += kFrame) {
        Step();
        if (Press("Make the book")) {
            Run(1);
        }
    }
    ASSERT_LT(t, kPatience) << "the shop never made the book";
    const int coins = Engine::Preferences::GetInt("shop.coins", 0);
    std::vector<std::string> read;
    std::vector<std::string> totals;  // the totals the step counter showed, in turn
    std::string last;
    for (; t < kPatience && !Showing("The customer loves it"); t += kFrame) {
        Step();
        if (Engine::Node* counter = WindowNode("Top/Step"); counter && counter->ActiveInHierarchy()) {
            const std::string& shown = counter->GetComponent<Engine::Text>()->text;
            const std::string total =
                shown.substr(shown.find('/') == std::string::npos ? 0 : shown.find('/'));
            if (totals.empty() || totals.back() != total) {
                totals.push_back(total);
            }
        }
        const std::string line = HintLine();
        if (line.empty()) {
            last.clear();
            continue;
        }
        if (read.empty() && line != last) {
            // Leaving ends the game: the panel says the book would start again.
            Key(Kind::KeyDown, Engine::Key::Escape);
            Step();
            Key(Kind::KeyUp, Engine::Key::Escape);
            Step();
            EXPECT_TRUE(Showing("Close Folio?") && Showing("This book will start again."));
            Keep("exit-panel");
            EXPECT_TRUE(Press("Stay"));
            Step();
        }
        if (line != last) {
            Keep(line);
            read.push_back(line);
            last = line;
        }
        Follow(line);
        Run(0.5);
    }
    ASSERT_LT(t, kPatience) << "the order was not finished; the last line read: " << last;
    Keep("paid");
    Key(Kind::KeyDown, Engine::Key::Escape);
    Step();
    Key(Kind::KeyUp, Engine::Key::Escape);
    Step();
    EXPECT_TRUE(Showing("Close Folio?") && Showing("Your coins and finished books are kept."))
        << "the shop's exit panel speaks of a book";
    EXPECT_TRUE(Press("Stay"));
    // The lines the stranger followed include every choice and every tool.
    for (const char* words : {"swipe", "tape", "press use", "hold to cut", "punch", "pendant", "collect"}) {
        EXPECT_TRUE(
            std::any_of(read.begin(), read.end(), [&](const std::string& line) { return Says(line, words); }))
            << "no line said \"" << words << "\"";
    }
    EXPECT_GT(Engine::Preferences::GetInt("shop.coins", 0), coins) << "the customer did not pay";
    // From the level's first frame to its end the counter shows one total.
    ASSERT_FALSE(totals.empty());
    EXPECT_EQ(totals, std::vector<std::string>{totals.front()});
    EXPECT_NE(totals.front().find('/'), std::string::npos) << "the first frame shows no total";
}

}  // namespace
