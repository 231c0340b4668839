/*
 * Plays the services scene as a player would, by clicking nodes found by path and reading the
 * status line, the card's title or the panels on show. A click goes to whatever lies on top, so
 * the tests also prove that cards and panels cover the board. Load() comes first in most tests and
 * is left to them, because one has to set up ads, device and network before the scene exists. The
 * last test adds the hub template and runs rewarded and level ads through the card.
 */
#include "BridgeFixture.h"
#include "engine/gui/graphics/Text.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "platform/StageSdkCenter.h"
#include "platform/ads/AdManager.h"
#include "platform/analytics/AnalysisManager.h"
#include "platform/analytics/AnalysisMgr.h"
#include "platform/haptics/Haptics.h"
#include "platform/sdk/screens/SDKUseUI.h"
#include "support/PackedContent.h"

namespace {

using Engine::FindNode;
using Engine::Node;

/// The services scene from the packed content, played with the mouse.
class ServicesSceneTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        // The packed content must be mounted before Load() asks for the scene, and it stays until
        // the base fixture has finished its own clean-up.
        TestSupport::MountPackedContent();
    }
    void TearDown() override {
        BridgeFixture::TearDown();
        Engine::Resources::UnmountAll();
    }
    void Load() {
        Engine::SceneManager::LoadScene("services");
        // Two frames pass before the first click or lookup.
        Step();
        Step();
    }
    void ClickPath(const std::string& path) { ClickNode(FindNode(path)); }
    std::string Status() { return FindNode("Canvas/Board/Status/Text")->GetComponent<Engine::Text>()->text; }
    Oru::LocalCard* Card() { return sdk->Card(); }
    std::string CardTitle() { return Card() ? Card()->title->text : "none"; }
    void ClickCard(bool accept) {
        // A failed assertion leaves this helper only, not the test that called it.
        ASSERT_TRUE(Card());
        ClickNode(&(accept ? Card()->acceptButton : Card()->declineButton)->GetNode());
    }
    static bool Shown(const std::string& path) {
        Node* node = FindNode(path);
        // A node inside a hidden parent counts as not shown, and so does a path that finds
        // nothing.
        return node && node->ActiveInHierarchy();
    }
};

TEST_F(ServicesSceneTest, PagesTipAndPlayAgainAnswerThePointer) {
    Load();
    ClickPath("Canvas/Board/Publisher/Privacy");
    EXPECT_EQ(CardTitle(), "Privacy policy");
    ClickPath("Canvas/Board/Publisher/Agreement");
    // The click on Agreement lands on the open card, so the title stays; the same click works once
    // the card is closed.
    EXPECT_EQ(CardTitle(), "Privacy policy") << "the card covers the buttons below it";
    ClickCard(true);
    EXPECT_FALSE(Card());
    ClickPath("Canvas/Board/Publisher/Agreement");
    EXPECT_EQ(CardTitle(), "User agreement");
    ClickCard(true);
    ClickPath("Canvas/Board/Publisher/More");
    EXPECT_EQ(CardTitle(), "More games");
    ClickCard(true);

    ClickPath("Canvas/Board/Screens/Tip");
    Node* bridge = FindNode("SdkCanvas");
    ASSERT_TRUE(bridge->FindChild("Tip"));
    // Longer than the one second a tip stays.
    RunFor(1.2);
    EXPECT_FALSE(bridge->FindChild("Tip"));

    ClickPath("Canvas/Board/Screens/Again");
    EXPECT_TRUE(Shown("SdkCanvas/AgainPanel"));
    ClickPath("SdkCanvas/AgainPanel/Panel/Ok");
    EXPECT_FALSE(Shown("SdkCanvas/AgainPanel"));
    EXPECT_EQ(Status(), "Playing again");
}

TEST_F(ServicesSceneTest, TheExitPanelAndTheSurveyAnswerThePointer) {
    Load();
    ClickPath("Canvas/Board/Screens/Exit");
    EXPECT_TRUE(Shown("SdkCanvas/ExitPanel"));
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    // Clicked while the exit panel is open, this button opens no card; the same click after Stay
    // brings up the survey.
    ClickPath("Canvas/Board/Publisher/Survey");
    EXPECT_FALSE(Card()) << "the panel covers the board";
    ClickPath("SdkCanvas/ExitPanel/Panel/Stay");
    EXPECT_FALSE(Shown("SdkCanvas/ExitPanel"));
    EXPECT_EQ(Engine::Time::TimeScale(), 1);

    ClickPath("Canvas/Board/Publisher/Survey");
    EXPECT_EQ(CardTitle(), "Survey");
    ClickCard(true);
    EXPECT_TRUE(Shown("SdkCanvas/SurveyDone"));
    ClickPath("SdkCanvas/SurveyDone/Panel/Close");
    EXPECT_FALSE(Shown("SdkCanvas/SurveyDone"));
    EXPECT_FALSE(Shown("SdkCanvas/DebugButton")) << "not a test build";

    ClickPath("Canvas/Board/Screens/Exit");
    ClickPath("SdkCanvas/ExitPanel/Panel/Leave");
    EXPECT_TRUE(Engine::Input::QuitRequested());
}

TEST_F(ServicesSceneTest, AdsShowAsACardWhenTheSettingsLoadThem) {
    Load();
    // Without loaded ads the button answers at once and no card appears.
    ClickPath("Canvas/Board/Ads/Rewarded");
    EXPECT_EQ(Status(), "No reward");
    EXPECT_FALSE(Card());

    // Changed with the scene already running, and the next click follows the new settings.
    Settings("", true);
    ClickPath("Canvas/Board/Ads/Rewarded");
    EXPECT_EQ(CardTitle(), "Advertisement");
    ClickCard(true);
    EXPECT_EQ(Status(), "Reward earned");
    ClickPath("Canvas/Board/Ads/Rewarded");
    ClickCard(false);
    EXPECT_EQ(Status(), "No reward");
    ClickPath("Canvas/Board/Ads/Interstitial");
    // Declining makes no difference for an interstitial: the game goes on either way, unlike the
    // rewarded video above.
    ClickCard(false);
    EXPECT_EQ(Status(), "Back from the ad");
}

TEST_F(ServicesSceneTest, TheHapticsPanelPlaysEachKindOnTapAndWhileHeld) {
    Load();
    ClickPath("Canvas/Board/Haptics/Success/Tap");
    ClickPath("Canvas/Board/Haptics/HeavyImpact/Tap");
    EXPECT_EQ(vibrator->played, (std::vector<std::vector<std::int64_t>>{{0, 40, 60, 40}, {0, 80}}));

    // Cleared so that the count below holds nothing but the plays of the held button.
    vibrator->played.clear();
    Engine::Vector2 hold = Centre(FindNode("Canvas/Board/Haptics/Selection/Hold"));
    Pointer(hold, true);
    RunFor(0.55);
    Pointer(hold, false);
    Step();
    std::size_t played = vibrator->played.size();
    // A range and not one number, because how many repeats fit into 0.55 seconds depends on where
    // the frames fall.
    EXPECT_GE(played, 3u);
    EXPECT_LE(played, 5u);
    for (const auto& pattern : vibrator->played) {
        EXPECT_EQ(pattern, (std::vector<std::int64_t>{0, 10}));
    }
    RunFor(0.5);
    EXPECT_EQ(vibrator->played.size(), played) << "released: no more";

    // Off, a tap adds nothing to the count; the forced call after it plays all the same.
    Oru::Haptics::hapticsEnabled = false;
    ClickPath("Canvas/Board/Haptics/Warning/Tap");
    EXPECT_EQ(vibrator->played.size(), played) << "switched off";
    Oru::Haptics::Play(Oru::HapticTypes::Warning, true);
    EXPECT_EQ(vibrator->played.back(), (std::vector<std::int64_t>{0, 60, 80, 60})) << "forced";
    // Forcing overrides the switch but not a missing vibrator: the count stays at the one forced
    // play before.
    vibrator->present = false;
    Oru::Haptics::Play(Oru::HapticTypes::Warning, true);
    EXPECT_EQ(vibrator->played.size(), played + 1) << "no vibrator, nothing played";
}

}  // namespace

namespace {

/// The hub a first scene places: the ad layer on the local network and the
/// analytics fan-out, played through as the script package calls them.
TEST_F(ServicesSceneTest, TheHubTemplatePlaysRewardsAndPacingThroughTheCard) {
    // Settings, device and network are in place before the scene and the hub are created, so the
    // ad layer finds them from its first frame.
    Settings("", true);
    Engine::Application::SetMobile(true);
    Oru::DeviceInfo::SetNetworkProbe([] { return Engine::NetworkReachability::ViaLocalAreaNetwork; });
    Load();
    Engine::Resources::Load<Engine::Template>("templates/services/platform-hub.json")->Instantiate();
    Step();
    Oru::StageSdkCenter* hub = Oru::StageSdkCenter::Instance();
    // The template has to bring its links along, since nothing in this test connects the parts by
    // hand.
    ASSERT_TRUE(hub && hub->adMgr && hub->adMgr->adSdk && hub->analysisMgr);
    EXPECT_EQ(hub->analysisMgr->analysesList.size(), 2u);

    int rewards = 0;
    // Goes through the hub's ad layer, and the reward is counted when the card is accepted.
    Oru::OstraneAnalysis::PlayRewardAd(Engine::Action([&rewards] { ++rewards; }), "3", "1", "resultView",
                                       "btn_coin", "coins");
    Step();  // the card is laid out
    // Asked from LocalCard itself, because this card comes from the hub's ad layer and not through
    // the fixture's sdk.
    Oru::LocalCard* card = Oru::LocalCard::Top();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->title->text, "Rewarded ad");
    ClickNode(&card->acceptButton->GetNode());
    EXPECT_EQ(rewards, 1);

    int done = 0;
    // The level number decides the pacing: "3" runs the callback at once and done becomes 1, while
    // "4" waits for its card and done reaches 2 after the click.
    auto level = [&done](const char* number) {
        Oru::OstraneAnalysis::PlayInsertAd(Engine::Action([&done] { ++done; }), number, "1", "levelView",
                                           "next");
    };
    level("3");
    EXPECT_EQ(done, 1) << "odd levels go straight on";
    level("4");
    Step();
    card = Oru::LocalCard::Top();
    ASSERT_TRUE(card);
    EXPECT_EQ(done, 1) << "held by the ad";
    ClickNode(&card->acceptButton->GetNode());
    EXPECT_EQ(done, 2);
    // Both settings are process-wide, so they are put back at the end.
    Oru::DeviceInfo::SetNetworkProbe(nullptr);
    Engine::Application::SetMobile(false);
}

}  // namespace
