#include "WidgetFixture.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "engine/audio/AudioSource.h"
#include "engine/os/Application.h"
#include "support/PackedContent.h"
#include "ui/sound/SoundMgr.h"
#include "ui/widgets/RqButtonEffects.h"
#include "ui/widgets/RqButtonFeedback.h"
#include "ui/widgets/RqPressButtons.h"

namespace UiTest {
namespace {

using ButtonWidgetsTest = WidgetFixture;

float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

TEST_F(ButtonWidgetsTest, DoubleClickTellsOneClickFromMore) {
    struct Case {
        int clicks;
        int singles;
        int doubles;
    };
    for (Case c : {Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 0, 1}}) {
        auto* widget = MakeWidget("tap")->AddComponent<RqDoubleClick>();
        int singles = 0;
        int doubles = 0;
        widget->onClick = Action([&] { ++singles; });
        widget->onDoubleClick = Action([&] { ++doubles; });
        for (int i = 0; i < c.clicks; ++i) {
            ClickAt({0, 0});  // two frames: three clicks fit in the window
        }
        EXPECT_EQ(singles + doubles, 0) << "nothing is reported before the window closes";
        Run(0.3);
        EXPECT_EQ(singles, c.singles) << c.clicks << " clicks";
        EXPECT_EQ(doubles, c.doubles) << c.clicks << " clicks";
        EXPECT_EQ(widget->tap, 0);
        DestroyImmediate(&widget->GetNode());
        m_now += 1;  // the next case's first click is a first click again
    }
}

TEST_F(ButtonWidgetsTest, LongPressReportsEnterRepeatsUpAndExit) {
    auto* button = MakeWidget("hold")->AddComponent<RqLongTouchButton>();
    std::vector<std::string> log;
    button->onLongClickUpHandler = RqLongTouchButton::NodeCallback([&](Node*) { log.push_back("up"); });
    button->onLongClickExectuteHandler =
        RqLongTouchButton::NodeCallback([&](Node*) { log.push_back("repeat"); });
    button->onLongClickExitHandler = RqLongTouchButton::ExitCallback(
        [&](Node*, int count) { log.push_back("exit" + std::to_string(count)); });

    // Without an enter callback a release before a second counts as a short press...
    Press({0, 0});
    Run(0.7);
    Release({0, 0});
    EXPECT_EQ(log, std::vector<std::string>{"up"});
    // ...and one at 1.1 s is neither short nor yet repeating.
    log.clear();
    Press({0, 0});
    Run(1.1);
    Release({0, 0});
    EXPECT_TRUE(log.empty());

    int enters = 0;
    button->onLongClickEnterHandler = RqLongTouchButton::NodeCallback([&](Node*) { ++enters; });
    Press({0, 0});
    Run(0.45);
    EXPECT_EQ(enters, 0) << "each press is timed from zero";
    Run(0.1);
    EXPECT_EQ(enters, 1);
    Run(0.5);
    EXPECT_TRUE(log.empty()) << "the first repeat comes at 1.2 s";
    Run(0.55);
    EXPECT_EQ(log, (std::vector<std::string>{"repeat", "repeat", "repeat"}));
    // Leaving while held reports the presses that lasted past the enter
    // check: all three, whether or not an enter callback was set.
    log.clear();
    Pointer(OnScreen({300, 300}), true);
    Step(kFrame);
    EXPECT_EQ(log, std::vector<std::string>{"exit3"});
}

TEST_F(ButtonWidgetsTest, ScaleButtonPressesAndSpringsBackFromItsOwnScale) {
    Node* node = MakeWidget("squash");
    node->SetLocalScale(Vector3(2.0f));
    node->AddComponent<RqScaleButton>();
    Step(kFrame);
    Press({0, 0});
    EXPECT_NEAR(node->LocalScale().x, 1.8f, 1e-4);
    Release({0, 0});
    float peak = 0;
    for (int frame = 0; frame < 9; ++frame) {
        Step(kFrame);
        peak = std::max(peak, node->LocalScale().x);
    }
    EXPECT_GT(peak, 2.05f);
    EXPECT_LE(peak, 2.1f + 1e-4f);
    EXPECT_NEAR(node->LocalScale().x, 2.0f, 1e-4);
    ExpectNothingScheduled();
}

TEST_F(ButtonWidgetsTest, ColourButtonEndsPlainWhiteAfterHover) {
    Node* node = MakeWidget("tint");
    auto* image = node->GetComponent<Image>();
    auto* tint = node->AddComponent<RqColorButton>();
    tint->hoverColor = Color(1, 0, 0, 1);
    tint->imgs = {image};
    Pointer(OnScreen({0, 0}), false);
    Step(kFrame);
    EXPECT_EQ(image->color, tint->hoverColor);
    Press({0, 0});
    EXPECT_EQ(image->color, tint->pressColor);
    Pointer(OnScreen({300, 300}), false);
    Step(kFrame);
    EXPECT_EQ(image->color, RqColorButton::kPlain);
}

TEST_F(ButtonWidgetsTest, WiggleSwingsFiveTimesThenRests) {
    Node* node = MakeWidget("wiggle");
    node->AddComponent<RqButtonRotateEffect>();
    float highest = 0;
    float lowest = 0;
    for (int frame = 0; frame < 78; ++frame) {  // 2.6 s: one cycle of twenty legs
        Step(kFrame);
        float z = Signed(node->LocalEulerAngles().z);
        highest = std::max(highest, z);
        lowest = std::min(lowest, z);
    }
    EXPECT_NEAR(highest, 2, 0.05);
    EXPECT_NEAR(lowest, -2, 0.05);
    Run(1.0);
    EXPECT_NEAR(Signed(node->LocalEulerAngles().z), 0, 1e-3) << "resting between cycles";
}

TEST_F(ButtonWidgetsTest, ClickSoundPlaysOnlyWhileTheComponentIsEnabled) {
    // The sound service plays through the packed effect template of group "Audio".
    Application::SetContentFolder(FOLIO_RES_DIR);
    TestSupport::MountPackedContent();
    Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
    Oru::AssetBundleManager::Initialize();
    Node* node = MakeWidget("sound");
    node->AddComponent<Button>();
    auto* audio = node->AddComponent<RqAudio>();
    audio->defalut =
        std::make_shared<AudioClip>("click", std::vector<std::int16_t>(2 * Audio::kFrequency, 1000));
    SoundMgr* sound = SoundMgr::Instance();
    ASSERT_TRUE(sound);
    sound->SetSoundEffect(true);
    auto playing = [&] {
        int count = 0;
        for (AudioSource* source : sound->GetNode().GetComponentsInChildren<AudioSource>()) {
            count += source->IsPlaying() && source->clip == audio->defalut;
        }
        return count;
    };
    ClickAt({0, 0});
    EXPECT_EQ(playing(), 1);
    audio->SetEnabled(false);
    m_now += 1;
    ClickAt({0, 0});
    EXPECT_EQ(playing(), 1);
    Run(1.2);
    EXPECT_EQ(playing(), 0) << "a one-shot effect goes once played";
}

/// Destroying an effect in the middle leaves nothing that would still touch its node.
TEST_F(ButtonWidgetsTest, EffectsDestroyedMidwayLeaveNothingScheduled) {
    Node* host = MakeWidget("host");
    std::vector<Component*> effects = {host->AddComponent<RqButtonRotateEffect>(),
                                       host->AddComponent<RqButtonScaleEffect>()};
    auto* audioButton = host->AddComponent<Button>();
    effects.push_back(host->AddComponent<RqAudio>());
    EXPECT_EQ(audioButton->onClick.ListenerCount(), 1);
    Run(1.5);  // the wiggle is mid-cycle, the pulse mid-way
    for (Component* effect : effects) {
        Destroy(effect);
    }
    Step(kFrame);  // destroyed at its end
    Step(kFrame);
    ExpectNothingScheduled();
    EXPECT_EQ(audioButton->onClick.ListenerCount(), 0);
    Vector3 scale = host->LocalScale();
    Run(1.0);
    EXPECT_EQ(host->LocalScale(), scale);
}

TEST_F(ButtonWidgetsTest, AButtonRemovedMidwaySettlesAndAStartedMoveEnds) {
    // The return tween and the move belong to the node, not to the component.
    Node* squash = MakeWidget("squash");
    squash->SetLocalScale(Vector3(2.0f));
    auto* button = squash->AddComponent<RqScaleButton>();
    Step(kFrame);
    Press({0, 0});
    Release({0, 0});
    float before = squash->LocalScale().x;
    for (int frame = 0; frame < 10 && squash->LocalScale().x >= before; ++frame) {
        before = squash->LocalScale().x;
        Step(kFrame);  // until the return tween has begun to shrink the node
    }
    ASSERT_LT(squash->LocalScale().x, before);
    ASSERT_GT(squash->LocalScale().x, 2.0f + 1e-4f);
    Destroy(button);
    Run(0.2);
    EXPECT_NEAR(squash->LocalScale().x, 2.0f, 1e-4);

    Node* mover = MakeWidget("mover");
    auto* move = mover->AddComponent<RqButtonMoveEffect>();
    move->x = 200;
    Run(1.5);  // a quarter of the way
    ASSERT_GT(mover->LocalPosition().x, 0);
    ASSERT_LT(mover->LocalPosition().x, 200);
    Destroy(move);
    Run(2.0);
    EXPECT_NEAR(mover->LocalPosition().x, 200, 1e-3);
    ExpectNothingScheduled();

    // Removed before its delay ends, the effect never moves the node.
    Node* still = MakeWidget("still");
    auto* late = still->AddComponent<RqButtonMoveEffect>();
    late->x = 200;
    Run(0.5);
    Destroy(late);
    Run(3.0);
    EXPECT_EQ(still->LocalPosition().x, 0);
    ExpectNothingScheduled();
}

}  // namespace
}  // namespace UiTest
