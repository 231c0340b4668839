#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LevelPlayer.h"
#include "LevelSession.h"
#include "data/saves/SaveCtrl.h"
#include "data/saves/SaveLevel.h"
#include "engine/os/Window.h"
#include "engine/render/Texture.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "level/book/BookAniCtrl.h"
#include "level/director/StepLevel01.h"
#include "tools/hole/HoleTrigger.h"

namespace {

using namespace LevelTest;
using PlayTest::LevelPlayer;

constexpr float kTapeWidth = 0.135f;  ///< of the first tape's strip, in the world

/// How the level is played: on a desktop with the mouse below the levels that
/// unlock the choices, or on a phone by touch above them.
struct Player {
    const char* name;
    bool phone;
    int level;
};

/// The whole game's level as a player meets it: the script package opens the
/// level scene and its window, and the test only moves and presses the pointer.
class LevelPlayTest : public PlayTest::LevelSession, public testing::WithParamInterface<Player> {
protected:
    void SetUp() override {
        Boot(GetParam().phone, GetParam().level);
        player = std::make_unique<LevelPlayer>([this](double seconds) { Step(seconds); }, GetParam().phone,
                                               [this](const std::string& name) { Shot(name); });
        ASSERT_TRUE(player->Begin(1));
    }
    void TearDown() override {
        player.reset();
        LevelSession::TearDown();
    }
    /// Draws the screen and keeps it as build/screenshots/level-NN-name.png.
    void Shot(const std::string& name) {
        const std::filesystem::path folder =
            std::filesystem::path(FOLIO_RES_DIR).parent_path() / "screenshots";
        if (shots == 0 && std::filesystem::exists(folder)) {
            for (const auto& old : std::filesystem::directory_iterator(folder)) {
                if (old.path().filename().string().rfind(Prefix(), 0) == 0) {
                    std::filesystem::remove(old.path());
                }
            }
        }
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++shots);
        PlayTest::WriteScreen(*window, folder / (Prefix() + number + "-" + name + ".png"));
    }
    static std::string Prefix() { return std::string("level-") + GetParam().name + "-"; }

    std::unique_ptr<LevelPlayer> player;
    int shots = 0;
};

TEST_P(LevelPlayTest, APlayerFinishesALevel) {
    ASSERT_TRUE(director);
    ASSERT_TRUE(player->TearAndChoosePaper());
    player->LayTape();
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
    player->StickAndStamp();
    ASSERT_TRUE(player->FinishCompositeTwice());
    Run(1);
    EXPECT_EQ(director->GetCurIndex(), 4) << "the double click skipped the title step";

    ASSERT_TRUE(player->AddTitle());
    ASSERT_TRUE(player->CutEdges());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1);

    ASSERT_TRUE(player->PunchHoles());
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
    ASSERT_TRUE(player->FinishBook());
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
    Engine::Color centre = photo->GetPixel(photo->Width() / 2, photo->Height() / 2);
    Engine::Color corner = photo->GetPixel(2, 2);
    EXPECT_GT(glm::length(glm::vec3(centre) - glm::vec3(corner)), 0.05f) << "the photo shows no page";
}

INSTANTIATE_TEST_SUITE_P(Players, LevelPlayTest,
                         testing::Values(Player{"desktop", false, 1}, Player{"phone", true, 8}),
                         [](const testing::TestParamInfo<Player>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
