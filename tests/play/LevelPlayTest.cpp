#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LevelSession.h"
#include "core/settings/AppSettings.h"
#include "data/saves/SaveCtrl.h"
#include "data/saves/SaveLevel.h"
#include "engine/gui/graphics/Image.h"
#include "engine/os/Window.h"
#include "engine/os/WorkerPool.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "level/book/BookAniCtrl.h"
#include "level/book/HierarchyCtrl.h"
#include "level/director/StepLevel01.h"
#include "level/service/LvMgr.h"
#include "level/service/PhotoCamera.h"
#include "script/host/HotfixManager.h"
#include "support/LoopbackHttp.h"
#include "tools/hole/HoleTrigger.h"

namespace {

using namespace LevelTest;
using Engine::Vector2;

constexpr Vector2 kLabelField{285, 445};
constexpr Vector2 kPrint{625, 445};
constexpr const char* kLabelText = "Our trip";
constexpr int kPrinterTab = 5;
constexpr int kToTheEnd = -1;
constexpr int kLastSlot = 6;
constexpr float kTapeWidth = 0.135f;  ///< of the first tape's strip, in the world

/// How the level is played: on a desktop with the mouse below the levels that
/// unlock the choices, or on a phone by touch above them.
struct Player {
    const char* name;
    bool phone;
    int level;
    int leaveAt = kToTheEnd;  ///< the director's step at which the player leaves
    bool quit = false;        ///< leaves by quitting the game rather than for the shop
    bool lastSlide = false;   ///< at the knife, leaves while the last strip slides away
    bool deadServer = false;  ///< the analytics server takes requests and never answers
};

/// The whole game's level as a player meets it: the script package opens the
/// level scene and its window, and the test only moves and presses the pointer.
class LevelPlayTest : public PlayTest::LevelSession, public testing::WithParamInterface<Player> {
protected:
    void SetUp() override { Boot(GetParam().phone, GetParam().level); }
    /// Draws the screen and keeps it as build/screenshots/level-NN-name.png.
    void Shot(const std::string& name) override {
        if (leaveAt != kToTheEnd) {
            return;
        }
        Engine::RenderSystem::RenderFrame();
        Keep(name, *window->ReadScreen());
    }
    void Keep(const std::string& name, const Engine::Texture& picture) {
        const std::filesystem::path folder = PlayTest::ScreenshotFolder();
        if (shots == 0 && std::filesystem::exists(folder)) {
            for (const auto& old : std::filesystem::directory_iterator(folder)) {
                if (old.path().filename().string().rfind(Prefix(), 0) == 0) {
                    std::filesystem::remove(old.path());
                }
            }
        }
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++shots);
        PlayTest::WritePng(picture, folder / (Prefix() + number + "-" + name + ".png"));
    }
    /// Where a node's centre lies in the level's photo, in its pixels.
    static Vector2 InPhoto(Engine::Node* node) {
        Engine::Camera* eye = Oru::LvMgr::Instance()->photoCamera->mainCamera.Get();
        auto* renderer = node->GetComponent<Engine::MeshRenderer>();
        Engine::Vector3 at = eye->WorldToViewportPoint(renderer->WorldBounds()->center);
        const auto& target = *eye->targetTexture;
        return {at.x * static_cast<float>(target.Width()), at.y * static_cast<float>(target.Height())};
    }
    /// Counts the pixels of dark ink within a few pixels of `at`.
    static int DarkInkAround(const Engine::Texture& photo, Vector2 at) {
        constexpr int kReach = 12;
        int dark = 0;
        for (int y = static_cast<int>(at.y) - kReach; y <= static_cast<int>(at.y) + kReach; ++y) {
            for (int x = static_cast<int>(at.x) - 3 * kReach; x <= static_cast<int>(at.x) + 3 * kReach; ++x) {
                if (x >= 0 && y >= 0 && x < photo.Width() && y < photo.Height() &&
                    glm::length(glm::vec3(photo.GetPixel(x, y))) < 0.8f) {
                    ++dark;
                }
            }
        }
        return dark;
    }
    static std::string Prefix() { return std::string("level-") + GetParam().name + "-"; }

    /// Plays the level as far as the player gets: to "gameOver", or to the
    /// start of step `leaveAt` of the director.
    void Play(int leaveAt = kToTheEnd) {
        this->leaveAt = leaveAt;
        ASSERT_TRUE(director);
        ASSERT_TRUE(RunUntilAction(1));
        if (Leaving(1)) {
            return;
        }
        Tear();
        if (!RunUntilAction(3, 4)) {
            ASSERT_EQ(Action(), 2);
            if (Leaving(2)) {
                return;
            }
            ChoosePaper();
        }
        ASSERT_TRUE(RunUntilAction(3));
        if (Leaving(3)) {
            return;
        }
        LayTape();
        // The page took the strip in whole, as long as it was laid.
        Engine::Node* strip = Engine::FindNode("Tape1");
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->Parent()->Name(), "tape_catch");
        auto laid = strip->GetComponent<Engine::MeshRenderer>()->WorldBounds();
        ASSERT_TRUE(laid);
        // The tape's own width, and about the length pulled: nothing shrank when the page took it.
        EXPECT_NEAR(std::min(laid->Size().x, laid->Size().z), kTapeWidth, 0.01f);
        EXPECT_GT(std::max(laid->Size().x, laid->Size().z), 0.5f);
        Engine::Node* picker = Engine::FindNode("PaperPicker");
        EXPECT_FALSE(picker && picker->ActiveSelf()) << "the paper picker stays after its paper went on";
        StickSticker();
        // Dragged from the tray, the sticker lies where the finger let it go.
        ASSERT_FALSE(director->hierarchyCtrl->itemList.empty());
        Engine::Node* sticker = director->hierarchyCtrl->itemList.back().Get();
        ASSERT_TRUE(sticker);
        Engine::Vector3 seen = Engine::Camera::main()->WorldToScreenPoint(sticker->Position());
        EXPECT_LT(glm::distance(Vector2(seen), PlayTest::LevelSession::kStickerSpot), 12.0f)
            << "the sticker is not under the finger";
        // More stickers than slots: the last slot turns the panel's page.
        auto* firstPicture = Engine::FindNode("LevelUI/Choices/Choice0/Icon")->GetComponent<Engine::Image>();
        auto firstPage = firstPicture->sprite;
        Click(Choice(kLastSlot));
        Run(0.3);
        Shot("more-stickers");
        EXPECT_NE(firstPicture->sprite, firstPage) << "the sticker panel shows the same page";
        Stamp();
        // A double click on finish ends the composite step once.
        ASSERT_TRUE(FinishCompositeTwice());
        if (Leaving(4)) {
            return;
        }
        Run(1);
        EXPECT_EQ(Action(), 4) << "the double click skipped the title step";

        PickTitle();
        // A label: the printer comes into view, the player types and prints.
        Click(Tab(kPrinterTab));
        Run(3);
        Engine::Node* entry = Engine::FindNode("LevelUI/TextEntry");
        ASSERT_TRUE(entry && entry->ActiveInHierarchy()) << "no text entry once the printer is there";
        Shot("printer");
        Click(kLabelField);
        Type(kLabelText);
        Step();
        Shot("typed");
        Click(kPrint);
        Engine::Node* label = nullptr;
        for (double t = 0; t < 15 && !label; t += 1.0 / 30) {
            Step();
            label = Engine::FindNode("Printer1");
        }
        ASSERT_TRUE(label) << "the printed label never reached the page";
        Run(1);
        Shot("label");
        labelInPhoto = InPhoto(label->FindChild("drag_rot_zoom"));
        FinishWithKey();

        ASSERT_TRUE(RunUntilAction(5));
        if (Leaving(5)) {
            return;
        }
        ASSERT_TRUE(CutEdges());
        if (Leaving(6)) {
            return;
        }
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1);

        ASSERT_TRUE(PunchHoles());
        if (Leaving(7)) {
            return;
        }
        // Every binding hole shows the punched shape the panel chose first.
        auto* book = Engine::FindNode("Book")->GetComponent<BookAniCtrl>();
        ASSERT_FALSE(book->holeTranList.empty());
        for (const Engine::Ref<Engine::Node>& hole : book->holeTranList) {
            auto* trigger = hole->GetComponent<HoleTrigger>();
            ASSERT_TRUE(trigger) << hole->Path();
            EXPECT_TRUE(trigger->m_isHole);
            EXPECT_TRUE(hole->FindChild("circle")->ActiveSelf()) << hole->Path();
            EXPECT_FALSE(hole->FindChild("tip_circle")->ActiveSelf()) << hole->Path();
        }
        holeInPhoto = InPhoto(book->holeTranList.back()->FindChild("circle"));
        ASSERT_TRUE(RunUntilAction(9, 30));
        if (Leaving(9)) {
            return;
        }
        ASSERT_TRUE(PresentBook());
        ASSERT_EQ(bus.Count("cross:gameOver True"), 1);
    }
    bool Leaving(int action) const { return action == leaveAt; }

    int shots = 0;
    int leaveAt = kToTheEnd;
    Vector2 labelInPhoto{0.0f};
    Vector2 holeInPhoto{0.0f};  ///< the last binding hole punched
};

TEST_P(LevelPlayTest, APlayerFinishesALevel) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(bus.Count("cross:gameOver True"), 1);

    // The steps came in order, each once, and the show followed the last.
    std::vector<std::string> ends;
    int shown = 0;
    for (const std::string& line : bus.lines) {
        if (line.rfind("cross:showCurrentStep ", 0) == 0) {
            EXPECT_EQ(line, "cross:showCurrentStep " + std::to_string(++shown));
            EXPECT_TRUE(ends.empty()) << "a step after the end";
        } else if (line.rfind("cross:ShowSceneEvent", 0) == 0 || line.rfind("cross:gameOver", 0) == 0) {
            ends.push_back(line);
        }
    }
    EXPECT_GE(shown, 6);
    EXPECT_EQ(ends, (std::vector<std::string>{"cross:ShowSceneEvent True", "cross:gameOver True"}));

    // The photo of the finished page is stored under the level's id and shows it.
    SaveLevel& records = SaveLevel::Instance();
    auto record = records.GetLevelItem(SaveCtrl::Instance().curLevel);
    ASSERT_TRUE(record);
    Oru::Texture photo = records.LoadPhoto(record->photoPath);
    ASSERT_TRUE(photo);
    Keep("photo", *photo);
    Engine::Color centre = photo->GetPixel(photo->Width() / 2, photo->Height() / 2);
    Engine::Color corner = photo->GetPixel(2, 2);
    EXPECT_GT(glm::length(glm::vec3(centre) - glm::vec3(corner)), 0.05f) << "the photo shows no page";
    // The label shows the typed text's ink, dark on its pale paper.
    EXPECT_GT(DarkInkAround(*photo, labelInPhoto), 20) << "no printed text where the label lies";
    // It was taken after the punch had gone: the holes show, dark through the page.
    EXPECT_GT(DarkInkAround(*photo, holeInPhoto), 100) << "no punched hole where the last one lies";
}

INSTANTIATE_TEST_SUITE_P(Players, LevelPlayTest,
                         testing::Values(Player{"desktop", false, 1}, Player{"phone", true, 8}),
                         [](const testing::TestParamInfo<Player>& info) {
                             return std::string(info.param.name);
                         });

/// A player who leaves the level part way: the step's own tools, tweens and
/// routines go with the scene (the sanitized build checks the memory).
class LevelLeaveTest : public LevelPlayTest {};

TEST_P(LevelLeaveTest, LeavingDuringAStepLeavesNothingBehind) {
    Play(GetParam().leaveAt);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(director->GetCurIndex(), GetParam().leaveAt);
    Run(0.4);  // into the step's own animation
    if (GetParam().lastSlide) {
        Run(1.1);
        Click(kFinish);
        Press(Kind::MouseMove, kPage);
        Press(Kind::MouseDown, kPage);
        for (double t = 0; t < 30 && director->_curCutIndex < 3; t += 1.0 / 30) {
            Step();
        }
        ASSERT_EQ(director->_curCutIndex, 3) << "the knife never made its last cut";
        Step();
        ASSERT_TRUE(director->runTimeMeshCombinerOut->ActiveSelf()) << "the last strip is not sliding";
    }
    if (GetParam().quit) {
        Engine::InputEvent quit;
        quit.kind = Kind::QuitRequested;
        Engine::InputEvents::Dispatch(quit);
        Run(0.5);
        return;
    }
    Engine::SceneManager::LoadScene("empty");
    Run(2);
    EXPECT_FALSE(Engine::FindNode("Director"));
    EXPECT_FALSE(Engine::FindNode("LevelUI"));
}

// The director's steps: tear, paper, composite, title, knife, hole, presentation, pendant.
INSTANTIATE_TEST_SUITE_P(Steps, LevelLeaveTest,
                         testing::Values(Player{"tear", false, 8, 1}, Player{"paper", false, 8, 2},
                                         Player{"composite", false, 8, 3}, Player{"title", false, 8, 4},
                                         Player{"knife", false, 8, 5}, Player{"hole", false, 8, 6},
                                         Player{"closing", false, 8, 7}, Player{"pendant", false, 8, 9},
                                         Player{"quit-composite", false, 8, 3, true},
                                         Player{"quit-knife", false, 8, 5, true},
                                         Player{"knife-last-slide", false, 8, 5, false, true},
                                         Player{"quit-knife-last-slide", false, 8, 5, true, true}),
                         [](const testing::TestParamInfo<Player>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

/// The level's records on the game's own analytics server, whose address the
/// settings give: a loopback server that answers, or one that never does.
class LevelRecordsTest : public LevelPlayTest {
protected:
    void SetUp() override {
        server = std::make_unique<TestSupport::LoopbackHttp>([this](const std::string&) {
            while (GetParam().deadServer && !released) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return TestSupport::LoopbackHttp::Answer{200, "ok"};
        });
        before = Oru::AppSettings::Current();
        Oru::AppSettings settings = before;
        settings.analyticsUrl = server->Url("/stat");
        Oru::AppSettings::SetCurrent(settings);
        LevelPlayTest::SetUp();
    }
    void TearDown() override {
        released = true;
        LevelPlayTest::TearDown();
        server.reset();
        Oru::AppSettings::SetCurrent(before);
    }
    /// The query of each request seen, in the order they arrived.
    std::vector<std::string> Queries() {
        std::vector<std::string> queries;
        for (const std::string& request : server->Seen()) {
            std::string line = request.substr(0, request.find("\r\n"));
            std::size_t from = line.find('?') + 1;
            queries.push_back(line.substr(from, line.rfind(' ') - from));
        }
        return queries;
    }
    static std::vector<std::string> KeysOf(const std::string& query) {
        std::vector<std::string> keys;
        std::stringstream pairs(query);
        for (std::string pair; std::getline(pairs, pair, '&');) {
            keys.push_back(pair.substr(0, pair.find('=')));
        }
        return keys;
    }

    std::unique_ptr<TestSupport::LoopbackHttp> server;
    std::atomic<bool> released{false};
    Oru::AppSettings before;
};

TEST_P(LevelRecordsTest, TheLevelPlayedReachesTheServer) {
    // Played to the end against a server that never answers: no frame waits for it.
    Play();
    ASSERT_FALSE(HasFatalFailure());
    // Posts travel on worker threads; a frame only hands them over.
    // The silent server takes one connection and holds it: the other post waits behind it.
    const int expected = GetParam().deadServer ? 1 : 2;
    for (int i = 0; i < 3000 && server->Requests() < expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    ASSERT_EQ(server->Requests(), expected);
    // A frame is never held up by the server: far less than a second, here under sanitizers too.
    if (GetParam().deadServer) {
        Engine::WorkerPool::Shared().Stop();  // as the exit does: it returns with the posts unanswered
        EXPECT_EQ(server->Requests(), expected);
        return;
    }
    std::vector<std::string> queries = Queries();
    std::sort(queries.begin(), queries.end());  // the two posts may overtake each other
    const std::string level = std::to_string(GetParam().level);
    const std::string starts[] = {
        "actionId=30001&moduleId=30000&parama=" + level + "&paramb=1&paramc=1&parame=" + level + "&udid=",
        "actionId=30002&moduleId=30000&parama=" + level + "&paramb=1&paramc=1&parame=" + level + "&udid=",
    };
    const std::vector<std::string> keys = {"actionId",    "moduleId",      "parama",  "paramb",
                                           "paramc",      "parame",        "udid",    "platform",
                                           "deviceModel", "systemVersion", "gamekey", "version"};
    for (std::size_t i = 0; i < queries.size(); ++i) {
        EXPECT_EQ(queries[i].rfind(starts[i], 0), 0u) << queries[i];
        EXPECT_EQ(KeysOf(queries[i]), keys) << queries[i];
        // Device facts with spaces or other reserved characters travel percent-encoded.
        EXPECT_EQ(queries[i].find_first_of(" #+,/:;?@[]"), std::string::npos) << queries[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Server, LevelRecordsTest,
                         testing::Values(Player{"answering", true, 8},
                                         Player{"dead", true, 8, kToTheEnd, false, true}),
                         [](const testing::TestParamInfo<Player>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
