/*
 * Drives the game's SDK bridge through its static SdkController calls and its scene component, and
 * checks what the player and the publisher's side would see. A call either answers its callback at
 * once or puts up a card, and the test then plays the player by accepting or declining it. Results
 * are read back from the sdk object of the fixture: its card, its events, the places it holds open
 * and its count of config requests. Several switches, such as isAd and ServerManager::isRequest,
 * are statics shared by the whole process, so tests set them back or set them anew before each
 * case.
 */
#include <fstream>

#include "BridgeFixture.h"
#include "core/filter/ForbiddenWords.h"
#include "core/log/Console.h"
#include "core/log/Log.h"
#include "data/saves/AppData.h"
#include "engine/base/Fault.h"
#include "engine/gui/widgets/InputField.h"
#include "engine/gui/widgets/Toggle.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "platform/sdk/ServerManager.h"
#include "platform/sdk/screens/DebugPanels.h"
#include "platform/sdk/screens/QuestionH5Manager.h"
#include "platform/sdk/screens/SDKUseUI.h"

namespace {

using Oru::SdkController;
using Oru::SDKUseUI;

// Tests read the message as the Text of the tip's first child, so this nesting has to stay:
// Child(0) of the tip is the node named Text.
constexpr const char* kTipTemplate = R"({"name": "Tip", "components": [{"type": "RectTransform"}],
    "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";

// The callback results live in members and not in locals of the helpers, because a card can answer
// long after Video() or Interstitial() has returned.
class BridgeTest : public BridgeFixture {
protected:
    /// The bridge with an exit panel and the tip template, as a scene places it.
    SDKUseUI* MakeBridge() {
        Engine::Node* node = Engine::Node::Create("SdkCanvas");
        node->AddComponent<Engine::RectTransform>();
        // The exit panel is child 0 of the bridge, so a tip on show is Child(1) and makes
        // ChildCount() 2; the tests count on both numbers.
        Engine::Node* panel = Engine::Node::Create("ExitPanel", node);
        panel->SetActive(false);
        auto* ui = node->AddComponent<SDKUseUI>();
        // The references are filled in after the component joins an active node, so no bridge call
        // may come before this function returns.
        ui->panelExit = Engine::Ref<Engine::Node>(panel);
        ui->showTipsPref = Engine::Template::Parse("tip", kTipTemplate);
        return ui;
    }
    /// "ok/again" of a rewarded video, or "none" while it has not answered.
    std::string Video() {
        // Set before the call, so that a callback which does not run leaves "none" standing. With
        // a card up, this function returns "none" and the later Accept() or Decline() writes the
        // real answer into the member.
        video = "none";
        SdkController::creatVideoAd("reward", SdkController::VideoCallback([this](bool ok, bool again) {
                                        video = std::string(ok ? "T" : "F") + (again ? "T" : "F");
                                    }));
        return video;
    }
    /// How often an interstitial's callback ran.
    int Interstitial(int level) {
        // Returns the runs that happened inside the call and then clears the counter. A callback
        // held back by a card is counted from zero afterwards, which is why a test can expect
        // interstitials to be 1 once that card is answered.
        int ran = 0;
        SdkController::creatCPAd("level_end", level, Engine::Action([this] { ++interstitials; }));
        ran = interstitials;
        interstitials = 0;
        return ran;
    }
    // Ask again after each step that may open or close a card; the result is null while none is
    // up.
    Oru::LocalCard* Card() { return sdk->Card(); }
    bool Open(const std::string& place) { return sdk->OpenPlaces().count(place) > 0; }

    std::string video;
    int interstitials = 0;
};

TEST_F(BridgeTest, ChannelNamesDecideTheAdRules) {
    // One row per channel name, with the expected kind and the expected ad results when no ad is
    // loaded.
    struct Case {
        std::string channel;
        bool oppo, common, test;
        std::string video;  ///< rewarded video with no ad loaded
        int interstitial;   ///< callbacks of an interstitial above level 1
    };
    // Names are matched by case: "oppo" and "oppoml" count as oppo, "OPPO" does not. Common and
    // test channels report a video as a success ("TF") and leave the callback of a level 2
    // interstitial unrun, while the other rows report failure ("FF") and run it once.
    const Case cases[] = {
        {"oppo", true, false, false, "FF", 1},   {"oppoml", true, false, false, "FF", 1},
        {"OPPO", false, false, false, "FF", 1},  {"vivo", false, false, false, "FF", 1},
        {"common", false, true, false, "TF", 0}, {"bh", false, true, false, "TF", 0},
        {"sucai", false, false, true, "TF", 0},  {"", false, false, false, "FF", 1},
    };
    for (const Case& c : cases) {
        Settings(c.channel);
        EXPECT_EQ(SdkController::GetchannelType(Oru::channelType::oppo), c.oppo) << c.channel;
        EXPECT_EQ(SdkController::IsCommon(), c.common) << c.channel;
        EXPECT_EQ(SdkController::IsTest(), c.test) << c.channel;
        EXPECT_EQ(Video(), c.video) << c.channel;
        EXPECT_EQ(Interstitial(2), c.interstitial) << c.channel;
        // Level 1 runs the callback even on channels such as "common", where level 2 gave 0 just
        // above.
        EXPECT_EQ(Interstitial(1), 1) << "level 1 goes straight on: " << c.channel;
        // A static switch, so each row puts it back to true before the next one starts. The checks
        // between are EXPECTs, so a failed one still reaches that line.
        SdkController::isAd = false;
        EXPECT_EQ(Video(), "TT") << "ads off: " << c.channel;
        EXPECT_EQ(Interstitial(2), 0) << "ads off: " << c.channel;
        SdkController::isAd = true;
    }
    // The last row left the channel empty, and even then asking for none is answered with false.
    EXPECT_FALSE(SdkController::GetchannelType(Oru::channelType::none));
    Settings("vivo", false, {{"Email", "book@folio.invalid"}});
    EXPECT_EQ(SdkController::GetVivoEmail(), "反馈邮箱:book@folio.invalid");
    // These settings carry a project id and no channel name, so the id alone has to make this a
    // test build.
    Oru::AppSettings settings;
    settings.projectId = SdkController::kTestProjectIds[2];
    Oru::AppSettings::SetCurrent(settings);
    EXPECT_TRUE(SdkController::IsTest());
}

TEST_F(BridgeTest, VideosAndInterstitialsPlayAsACardAndAnswerOnce) {
    // With ads loaded the video waits for the card, so the helper sees "none" first. Accepting
    // gives "TF" and one event; declining gives "FF" and leaves the event count at 1.
    Settings("", true);
    EXPECT_EQ(Video(), "none");
    ASSERT_TRUE(Card());
    Card()->Accept();
    EXPECT_EQ(video, "TF");
    EXPECT_EQ(sdk->events, (std::vector<std::string>{"ad_video_ready ad_pos=reward"}));
    EXPECT_EQ(Video(), "none");
    Card()->Decline();
    EXPECT_EQ(video, "FF");
    EXPECT_EQ(sdk->events.size(), 1u) << "no statistics for an ad closed early";

    EXPECT_EQ(Interstitial(2), 0);
    EXPECT_TRUE(SdkController::isShowAd);
    Oru::LocalCard* first = Card();
    // The second request meets isShowAd still true, opens no new card and drops its callback:
    // after the first card is declined the counter stands at 1, not 2.
    EXPECT_EQ(Interstitial(2), 0) << "one at a time";
    EXPECT_EQ(Card(), first);
    first->Decline();
    EXPECT_FALSE(SdkController::isShowAd);
    EXPECT_EQ(interstitials, 1) << "the callback runs whatever the ad's result";
    // The card was answered by Decline() already, so this second answer must not run the callback
    // again.
    first->Accept();
    EXPECT_EQ(interstitials, 1);

    // Without ads loaded the player is told, and the video reports no success.
    Settings("");
    // The bridge is made only now because the message needs its tip template; the calls above did
    // without one.
    SDKUseUI* ui = MakeBridge();
    EXPECT_EQ(Video(), "FF");
    ASSERT_EQ(ui->GetNode().ChildCount(), 2);
    EXPECT_EQ(ui->GetNode().Child(1)->Child(0)->GetComponent<Engine::Text>()->text,
              SdkController::kNotLoadedTip);
}

TEST_F(BridgeTest, TheExitPanelStopsTheGameUntilThePlayerStays) {
    Settings("oppo");
    SDKUseUI* ui = MakeBridge();
    // Gives the new bridge a frame before the first key arrives.
    Step();
    // Opens the two places whose return is checked later. The panel must close both and open
    // load_msg in their stead, and staying must swap them back.
    SdkController::showcAdBanner(true);
    SdkController::OpenYsAdWhenRead(true, false);
    ASSERT_TRUE(Open("mini_video"));

    Key(Engine::Key::Escape);
    EXPECT_TRUE(ui->ExitPanelOpen());
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_FALSE(Open("mini_video"));
    EXPECT_TRUE(Open("load_msg"));
    EXPECT_FALSE(Open("banner"));
    double before = Engine::Time::GameTime();
    // If this press stored the state anew, it would store mini_video as closed, and staying would
    // no longer bring it back.
    Key(Engine::Key::Escape);  // a second press keeps what the first remembered
    EXPECT_EQ(Engine::Time::GameTime(), before) << "game time stands still";
    // False means stay, true means leave.
    ui->OnExitPanelClick(false);
    EXPECT_FALSE(ui->ExitPanelOpen());
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_TRUE(Open("mini_video"));
    EXPECT_TRUE(Open("banner"));
    EXPECT_FALSE(Open("load_msg"));

    // The opposite starting state: mini_video is closed before the panel opens, so staying has to
    // leave it closed. The F key opens the panel just as Escape does.
    SdkController::OpenYsAdWhenRead(false, false);
    Key(Engine::Key::F);
    EXPECT_TRUE(ui->ExitPanelOpen());
    ui->OnExitPanelClick(false);
    EXPECT_FALSE(Open("mini_video")) << "closed before, closed after";

    // The on-screen keyboard belongs to the shared input state, so it is hidden again before the
    // panel is opened by a direct call.
    Engine::Input::ShowKeyboard();
    Key(Engine::Key::F);
    EXPECT_FALSE(ui->ExitPanelOpen()) << "typing an F opens nothing";
    Engine::Input::HideKeyboard();

    // Staying twice has not asked for a quit, so the request seen below comes from the click with
    // true.
    EXPECT_FALSE(Engine::Input::QuitRequested());
    ui->openExitPanel();
    ui->OnExitPanelClick(true);
    EXPECT_TRUE(Engine::Input::QuitRequested());
}

TEST_F(BridgeTest, ThePlayerRecordIsSavedOnFocusLossAndOnQuit) {
    // The bridge is what listens for focus loss and quit, so it must be in the scene before either
    // is sent.
    MakeBridge();
    Step();
    Tallowick::AppData& record = Tallowick::AppData::Instance();
    // Reads the preference afresh at each call. The searches below include the quotes, so they
    // match a whole JSON text and not a part of some other word.
    auto stored = [] { return Engine::Preferences::GetString(Tallowick::AppData::kPreferenceKey); };
    record.nickName = "focus";
    Engine::InputEvent lost;
    lost.kind = Engine::InputEvent::Kind::FocusLost;
    Engine::InputEvents::Dispatch(lost);
    EXPECT_NE(stored().find("\"focus\""), std::string::npos);

    record.nickName = "quit";
    Engine::Input::RequestQuit();
    // Reads the preferences back from disk. A record that was only set in memory would be lost
    // here, so finding it proves the quit wrote the file.
    Engine::Preferences::Reload();
    EXPECT_NE(stored().find("\"quit\""), std::string::npos) << "written to the file at once";
}

TEST_F(BridgeTest, ConsoleGoesQuietButFaultsStillReachStderrAndTheLogFile) {
    Log::Init(true, true, folder.string() + "/");
    std::vector<std::string> console;
    // The sink must be in place before the bridge is made, since making the bridge is what
    // silences the console: "before" arrives and "after" does not.
    Oru::Console::SetSink(
        [&console](Oru::Console::Level, std::string_view line) { console.emplace_back(line); });
    Oru::Console::Info("before");
    MakeBridge();
    Oru::Console::Info("after");
    Log::Info("still in the file");
    testing::internal::CaptureStderr();
    {
        // The guard lives in its own block, so it covers the one fault reported on purpose and
        // nothing after it.
        TestSupport::ExpectFaults faults;
        Engine::Fault::Report("SDKUseUI test", "a reported fault");
    }
    std::string errors = testing::internal::GetCapturedStderr();
    // The sink holds a reference to the local vector, so it is taken out before that vector goes
    // out of scope.
    Oru::Console::SetSink(nullptr);
    EXPECT_EQ(console, (std::vector<std::string>{"before"}));
    EXPECT_NE(errors.find("a reported fault"), std::string::npos);
    std::ifstream file(Log::FilePath());
    std::string text(std::istreambuf_iterator<char>(file), {});
    EXPECT_NE(text.find("still in the file"), std::string::npos);
    EXPECT_NE(text.find("a reported fault"), std::string::npos);
}

TEST_F(BridgeTest, ATipStaysOneSecondOfRealTimeAndServesTheWordFilter) {
    SDKUseUI* ui = MakeBridge();
    // With game time stopped, a tip timed by game time would stay for good. It is still up at 0.8
    // seconds and gone at 1.2, so its second is real time.
    Engine::Time::SetTimeScale(0);
    ui->creatShowTips("hello");
    ASSERT_EQ(ui->GetNode().ChildCount(), 2);
    EXPECT_EQ(ui->GetNode().Child(1)->Child(0)->GetComponent<Engine::Text>()->text, "hello");
    RunFor(0.8);
    EXPECT_EQ(ui->GetNode().ChildCount(), 2);
    RunFor(0.4);
    EXPECT_EQ(ui->GetNode().ChildCount(), 1) << "gone after a second although the game stands";

    // The temporary stream closes at the end of this statement, so the word is on disk before the
    // folder is mounted.
    std::ofstream(folder / "ForbiddenWords") << "墨水怪\n";
    Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(folder.string()));
    // The name contains the listed word with one character before it, so the fallback "Book" comes
    // back and the bridge shows the tip.
    EXPECT_EQ(Zel::ForbiddenWords::CheckedName("小墨水怪", "Book"), "Book");
    ASSERT_EQ(ui->GetNode().ChildCount(), 2);
    EXPECT_EQ(ui->GetNode().Child(1)->Child(0)->GetComponent<Engine::Text>()->text,
              std::string(Zel::ForbiddenWords::kForbiddenTip));
    Engine::Resources::UnmountAll();
}

TEST_F(BridgeTest, TheDebugPanelsSwitchesReachTheBridge) {
    SDKUseUI* ui = MakeBridge();
    Engine::Node* panelNode = Engine::Node::Create("debug");
    auto* panel = panelNode->AddComponent<DebugScript>();
    panel->IsADTogle = Engine::Node::Create("ads", panelNode)->AddComponent<Engine::Toggle>();
    panel->IsJoyStickTogle = Engine::Node::Create("joystick", panelNode)->AddComponent<Engine::Toggle>();
    // Set without notice, so that nothing reacts to the toggles themselves and the two calls below
    // are what carries the values over to the bridge.
    panel->IsADTogle->SetIsOnWithoutNotify(false);
    panel->IsJoyStickTogle->SetIsOnWithoutNotify(false);
    panel->OnSetAd();
    panel->OnSetJoystick();
    EXPECT_FALSE(SdkController::isAd);
    EXPECT_FALSE(ui->isshowJoystick);
    SdkController::isAd = true;

    // The level field jumps by whole numbers only, and a jump closes the panel.
    panel->JumpLevelInput = Engine::Node::Create("field", panelNode)->AddComponent<Engine::InputField>();
    // Text that is no number leaves m_jumpLevel at 0 and the panel open; " 12 " is taken as 12 in
    // spite of the spaces around it.
    panel->JumpLevelInput->SetText("twelve");
    panel->OnlevelOkBtn();
    EXPECT_EQ(panel->m_jumpLevel, 0);
    EXPECT_TRUE(panelNode->ActiveSelf()) << "not a number: the panel stays";
    panel->JumpLevelInput->SetText(" 12 ");
    panel->OnlevelOkBtn();
    EXPECT_EQ(panel->m_jumpLevel, 12);
    EXPECT_FALSE(panelNode->ActiveSelf());
}

TEST_F(BridgeTest, TheRemoteGameTimeIsAskedForUntilItAnswers) {
    // With no answer coming, the first request goes out as the component is added. There is still
    // one after 4.9 seconds and a second by 5.1, so the retry comes about every five seconds.
    sdk->answerConfig = false;
    Engine::Node* node = Engine::Node::Create("Server");
    auto* server = node->AddComponent<Oru::ServerManager>();
    EXPECT_EQ(sdk->configRequests, 1);
    RunFor(4.9);
    EXPECT_EQ(sdk->configRequests, 1);
    RunFor(0.2);
    EXPECT_EQ(sdk->configRequests, 2);
    // The asking component has to be gone before the cases below, or its retries would mix with
    // theirs.
    Engine::Destroy(node);
    Step();

    struct Case {
        std::string zdcp;
        int kept;
    };
    // Only a number above zero replaces the preset 45: "20" gives 20, while zero, a negative
    // number, a word and an empty text keep 45.
    const Case cases[] = {{"20", 20}, {"0", 45}, {"-3", 45}, {"x", 45}, {"", 45}};
    sdk->answerConfig = true;
    for (const Case& c : cases) {
        // The flag is static and stops further requests once one was answered, so each row clears
        // it to be asked anew.
        Oru::ServerManager::isRequest = false;
        Settings("", false, {{"zdcp", c.zdcp}});
        Engine::Node* scene = Engine::Node::Create("Server");
        // A component added to an active node asks at once, as seen above. The node stays inactive
        // until the preset 45 is in place, and activating it sends the request.
        scene->SetActive(false);
        server = scene->AddComponent<Oru::ServerManager>();
        server->de_Interstitial_Gametime = 45;
        scene->SetActive(true);
        EXPECT_TRUE(Oru::ServerManager::isRequest) << c.zdcp;
        EXPECT_EQ(server->GetInterstitial_Gametime(), c.kept) << c.zdcp;
        Engine::Destroy(scene);
        Step();
    }
    // The remote values come from the settings file as an object of texts.
    Oru::AppSettings::SetCurrent(Oru::AppSettings::Parse(R"({"remoteValues": {"zdcp": "30"}})", "settings"));
    EXPECT_EQ(sdk->RemoteValue("zdcp"), "30");
    EXPECT_EQ(sdk->RemoteValue("other"), "");
    EXPECT_THROW(Oru::AppSettings::Parse(R"({"remoteValues": {"zdcp": 30}})", "settings"),
                 Oru::SettingsError);
    EXPECT_THROW(Oru::AppSettings::Parse(R"({"remoteValues": ["zdcp"]})", "settings"), Oru::SettingsError);

    // The last row left isRequest true. Six seconds is longer than one retry interval, so an
    // unchanged count shows that neither the start nor a retry asked.
    int asked = sdk->configRequests;
    auto* later = Engine::Node::Create("Later")->AddComponent<Oru::ServerManager>();
    RunFor(6);
    EXPECT_EQ(sdk->configRequests, asked) << "answered once in the process: never asked again";
    EXPECT_FALSE(later->GetAuditSwitch());
}

TEST_F(BridgeTest, TheSurveyIsOfferedUntilItIsCompletedOnce) {
    Engine::Node* node = Engine::Node::Create("Survey");
    // The survey looks at its button and panel when it starts, so the node stays inactive until
    // both references are set.
    node->SetActive(false);
    auto* survey = node->AddComponent<Oru::QuestionH5Manager>();
    Engine::Node* button = Engine::Node::Create("Button", node);
    survey->QuestionH5Btn = Engine::Ref<Engine::Button>(button->AddComponent<Engine::Button>());
    Engine::Node* done = Engine::Node::Create("Done", node);
    done->SetActive(false);
    survey->QuestionH5BtnPanel = Engine::Ref<Engine::Node>(done);
    node->SetActive(true);
    Step();
    EXPECT_TRUE(survey->GetSuveryIdSuccess);
    EXPECT_EQ(survey->GetSuveryId, "1");
    EXPECT_TRUE(survey->GetIsOpenQuestionH5());

    Tallowick::AppData& record = Tallowick::AppData::Instance();
    // Hidden by hand, so that finding it active after Decline() proves the survey brought it back.
    button->SetActive(false);
    survey->QuestionH5Btn->onClick.Invoke();  // wired at start
    ASSERT_TRUE(Card());
    Card()->Decline();
    EXPECT_TRUE(record.isShowQuestionH5);
    EXPECT_TRUE(button->ActiveSelf()) << "offered again";
    EXPECT_FALSE(done->ActiveSelf());

    survey->openQuestionH5();
    Card()->Accept();
    EXPECT_TRUE(done->ActiveSelf());
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_TRUE(record.isQuestionH5Sucess);
    EXPECT_FALSE(record.isShowQuestionH5);
    // The completed flag now blocks the survey: the call opens no card.
    survey->openQuestionH5();
    EXPECT_FALSE(Card()) << "never offered again";
    survey->closeQuestionH5Panel();
    EXPECT_FALSE(done->ActiveSelf());

    // Goes through the saved text and back, so the completion outlasts the running process and not
    // just this record object.
    record.SaveData();
    EXPECT_TRUE(Tallowick::AppData::FromJson(Engine::Preferences::GetString("AppData")).isQuestionH5Sucess);
}

}  // namespace

namespace {

TEST_F(BridgeTest, TheOppoInterstitialComesAfterAWaitOfRealTime) {
    Settings("oppo", true);
    SDKUseUI* ui = MakeBridge();
    Step();
    // The counter runs on through all the calls: 1 after level 1, 2 after the accepted card, 3
    // after the other channel.
    int ran = 0;
    Engine::Action callback([&ran] { ++ran; });
    ui->showCpAd_oppo("level_end", callback, 0.5f, 1);
    EXPECT_EQ(ran, 1) << "level 1 goes straight on";
    Engine::Time::SetTimeScale(0);
    ui->showCpAd_oppo("level_end", callback, 0.5f, 2);
    // The wait is 0.5 seconds: no card at 0.4, and one at 0.6 with the time scale still at 0.
    RunFor(0.4);
    EXPECT_FALSE(sdk->Card());
    RunFor(0.2);
    ASSERT_TRUE(sdk->Card()) << "real time, although the game stands";
    sdk->Card()->Accept();
    EXPECT_EQ(ran, 2);

    Settings("vivo", true);
    ui->showCpAd_oppo("level_end", callback, 0.5f, 2);
    RunFor(0.6);
    EXPECT_FALSE(sdk->Card()) << "elsewhere only the callback runs";
    EXPECT_EQ(ran, 3);
}

}  // namespace
