/*
 * Tests the level service through its static calls and the events it listens to: hints and their
 * return after idle time, the one current sound, haptics and the key reward. The fixture writes a
 * small content folder, mounts it, and wakes the service in a scene of its own. Results are read
 * from three places: the bus log, whose entries look like "cross:tutorial_hide_step 7", the sound
 * manager's list of effects, and a vibrator that notes lengths. Content and vibrator are in place
 * before the level is created, because the service may need them from its first frame.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "LevelFixture.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "engine/input/Gestures.h"
#include "engine/os/Application.h"
#include "engine/resources/Resources.h"
#include "level/service/LvMgr.h"
#include "platform/haptics/ShakeMgr.h"
#include "support/ToneWav.h"
#include "ui/sound/SoundMgr.h"

namespace {

using namespace LevelTest;
using Tutorial = Oru::BaseStep::EnumTutorialType;
using Tip = Oru::BaseStep::EnumTipType;

// Stands in for the device. Only single vibrations are noted; one played as a pattern leaves
// nothing in lengths.
class RecordingVibrator : public Oru::VibratorService {
public:
    std::vector<std::int64_t> lengths;

    bool HasVibrator() override { return true; }
    void Vibrate(std::int64_t milliseconds) override { lengths.push_back(milliseconds); }
    void Vibrate(const std::vector<std::int64_t>&, int) override {}
    void Cancel() override {}
};

/// A silent WAV of a second, enough for an effect that stays until stopped.
std::string SilentWav() {
    return TestSupport::ToneWav(1, 8000, 0, 0);
}

/// A level service in a scene of its own, with sound content for "knife",
/// "stamp" and "item_drop" and a vibrator that records.
class LvMgrTest : public LevelFixture {
protected:
    void SetUp() override {
        // The last argument replaces a value the environment already has. It is set first so that
        // it holds whenever audio is opened.
        setenv("SDL_AUDIODRIVER", "none", 1);
        // The process number keeps test processes running side by side from writing to, or
        // removing, each other's folder.
        m_folder = std::filesystem::temp_directory_path() / ("folio-lvmgr-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder / "Audio");
        // The map is put together as text: the brace opened here is closed when the file is
        // written, and each sound in the loop adds its entry with a comma in front.
        std::string map = R"({"audio@soundeffect": ["Assets/Resources/Audio/soundEffect.json"])";
        for (const char* name : {"knife", "stamp", "item_drop"}) {
            // The stream is a temporary, so the file is closed and complete at the end of this
            // statement.
            std::ofstream(m_folder / "Audio" / (std::string(name) + ".wav"), std::ios::binary) << SilentWav();
            map += std::string(", \"audio@") + name + "\": [\"Assets/Resources/Audio/" + name + ".wav\"]";
        }
        std::ofstream(m_folder / "buildInfo.json") << map << "}";
        std::ofstream(m_folder / "Audio/soundEffect.json")
            << R"({"name": "soundEffect", "components": [{"type": "AudioSource", "playOnAwake": false}]})";
        Engine::Application::SetContentFolder(m_folder.string());
        Engine::Resources::Mount(std::make_shared<Engine::FolderSource>(m_folder.string()));
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Oru::AssetBundleManager::Initialize();
        Oru::Vibrate::UseService(vibrator);
        LevelFixture::SetUp();
        SoundMgr::Instance()->SetSoundEffect(true);

        Engine::Node* level = Engine::Node::Create("Level");
        photo = Engine::Node::Create("Photo", level)->AddComponent<Oru::PhotoCamera>();
        // The level is off while the service is added and its fields are set. Switching it on
        // wakes the service, which then finds its photo camera; added to an active node, it would
        // wake before the field was set.
        level->SetActive(false);
        service = level->AddComponent<Oru::LvMgr>();
        service->photoCamera = photo;
        service->tutorialReshowInterval = 3;  // not the process-wide copy's first value: start copies it
        level->SetActive(true);
        // Start runs in this frame and takes over the interval of 3 seconds. The log begins only
        // afterwards, so events from starting up are not counted.
        Step();
        bus.Follow({"tutorial_hide_step", "tutorial_hidestep", "show_step_tip", "GetKeyEvent"});
    }
    void TearDown() override {
        LevelFixture::TearDown();
        Oru::Vibrate::UseService(nullptr);
        // The folder is unmounted before it is deleted.
        Engine::Resources::UnmountAll();
        std::filesystem::remove_all(m_folder);
    }
    // Counts effects that still exist, including ones the service no longer keeps as its current
    // sound.
    static int PlayingEffects() { return static_cast<int>(SoundMgr::Instance()->m_soundEffectList.size()); }
    static void Gesture(const char* event, Engine::GestureKind kind) {
        auto record = std::make_shared<Engine::GestureRecord>();
        record->kind = kind;
        Oru::CrossCtxEvtManager::PubEvt(event, Engine::Value(record));
    }

    std::shared_ptr<RecordingVibrator> vibrator = std::make_shared<RecordingVibrator>();
    Oru::LvMgr* service = nullptr;
    Oru::PhotoCamera* photo = nullptr;
    std::filesystem::path m_folder;
};

TEST_F(LvMgrTest, WakingHidesThePhotoCameraAndMakesTheInstance) {
    EXPECT_EQ(Oru::LvMgr::Instance(), service);
    EXPECT_FALSE(photo->GetNode().ActiveSelf());
}

TEST_F(LvMgrTest, AHintHiddenWithListeningComesBackAfterIdleTime) {
    // Showing a hint that is already up publishes again, hence the count of 2.
    Oru::LvMgr::ShowTutorial(Tutorial::kTearPaper, false);
    Oru::LvMgr::ShowTutorial(Tutorial::kTearPaper, false);
    EXPECT_EQ(bus.Count("cross:tutorial_hide_step 7"), 2);

    Oru::LvMgr::HideTutorial(Tutorial::kTearPaper, true, Tip::kNone);
    EXPECT_EQ(bus.Count("cross:tutorial_hidestep 7"), 1);
    Oru::LvMgr::ShowTutorial(Tutorial::kTearPaper, false);  // waiting for its re-show: not early
    EXPECT_EQ(bus.Count("cross:tutorial_hide_step 7"), 2);

    // Holding the pointer restarts the wait.
    Run(1.5);
    Send(Kind::MouseDown);
    Run(1);
    Send(Kind::MouseUp);
    Run(2.5);
    EXPECT_EQ(bus.Count("cross:tutorial_hide_step 7"), 2);
    Run(0.6);
    EXPECT_EQ(bus.Count("cross:tutorial_hide_step 7"), 3);
    EXPECT_EQ(bus.Count("cross:show_step_tip 0"), 0);
    // Longer than the interval, yet there is no further show: the hint must be hidden with
    // listening again before it can return.
    Run(4);
    EXPECT_EQ(bus.Count("cross:tutorial_hide_step 7"), 3);  // once per listening period

    // A tip comes with the re-show when one was given.
    Oru::LvMgr::HideTutorial(Tutorial::kTearPaper, true, Tip::kBlendIt);
    Run(3.1);
    EXPECT_EQ(bus.Count("cross:show_step_tip 4"), 1);
}

TEST_F(LvMgrTest, HidingAKindThatIsNotShownListensForNothing) {
    Oru::LvMgr::ShowTutorial(Tutorial::kTapPaper, false);
    // The hide event goes out even for a hint that is not up, but the shown hint stays as it was
    // and no wait begins.
    Oru::LvMgr::HideTutorial(Tutorial::kHoldCut, true, Tip::kNone);
    EXPECT_EQ(bus.Count("cross:tutorial_hidestep 4"), 1);
    EXPECT_EQ(Oru::LvMgr::ListenedTutorial(), Tutorial::kNone);
    EXPECT_EQ(Oru::LvMgr::ShownTutorial(), Tutorial::kTapPaper);
    Oru::LvMgr::HideTutorial(Tutorial::kTapPaper, false, Tip::kNone);
    EXPECT_EQ(Oru::LvMgr::ShownTutorial(), Tutorial::kNone);
}

TEST_F(LvMgrTest, GesturesHideThePinchHintAndTheirEndsStopTheLevelSound) {
    Oru::LvMgr::ShowTutorial(Tutorial::kPinchZoom, false);
    // The start of a drag is not enough to hide the hint; it takes a movement.
    Gesture("FingersDrag", Engine::GestureKind::DragStart);
    EXPECT_EQ(bus.Count("cross:tutorial_hidestep 2"), 0);
    Gesture("FingersDrag", Engine::GestureKind::Drag);
    Gesture("FingersPinch", Engine::GestureKind::PinchOut);
    Gesture("FingersTwist", Engine::GestureKind::Twist);
    // Each of the three gestures publishes the hide, though the first one has already hidden the
    // hint.
    EXPECT_EQ(bus.Count("cross:tutorial_hidestep 2"), 3);
    EXPECT_EQ(Oru::LvMgr::ListenedTutorial(), Tutorial::kPinchZoom);

    Oru::LvMgr::PlaySound("knife", true, false);
    Gesture("FingersPinch", Engine::GestureKind::PinchEnd);
    EXPECT_EQ(Oru::LvMgr::CurrentSound(), "");
    EXPECT_EQ(PlayingEffects(), 0);
}

TEST_F(LvMgrTest, AGestureEventWithoutItsRecordFailsThePublishAndTheServiceGoesOn) {
    Oru::LvMgr::ShowTutorial(Tutorial::kPinchZoom, false);
    for (const char* event : {"FingersDrag", "FingersPinch", "FingersTwist"}) {
        // The empty value cannot be read as a gesture record, and the exception passes through the
        // publish to the caller. The count of 1 below shows that none of these three hid the hint
        // and that the listeners still work.
        EXPECT_THROW(Oru::CrossCtxEvtManager::PubEvt(event, Engine::Value()), Engine::BadValueCast) << event;
    }
    Gesture("FingersPinch", Engine::GestureKind::PinchOut);
    EXPECT_EQ(bus.Count("cross:tutorial_hidestep 2"), 1);
}

TEST_F(LvMgrTest, OneCurrentLevelSound) {
    // With these flags the sound that is already current is not started a second time.
    Oru::LvMgr::PlaySound("knife", true, false);
    Oru::LvMgr::PlaySound("knife", true, false);
    EXPECT_EQ(PlayingEffects(), 1);
    Oru::LvMgr::PlaySound("stamp", false, true);
    // With the flags the other way round the same sound starts again beside itself: one knife and
    // two stamps make 3.
    Oru::LvMgr::PlaySound("stamp", false, true);
    EXPECT_EQ(PlayingEffects(), 3);  // the knife is forgotten, not stopped

    Oru::LvMgr::StopSound("knife");  // no longer the current sound
    EXPECT_EQ(PlayingEffects(), 3);
    // Stopping the current sound ends both stamps, 3 down to 1. The knife plays on, since it
    // stopped being the current sound when the stamp began.
    Oru::LvMgr::StopSound("stamp");
    EXPECT_EQ(PlayingEffects(), 1);
    EXPECT_EQ(Oru::LvMgr::CurrentSound(), "");
}

TEST_F(LvMgrTest, HapticsPlayOncePerFlagUnlessForced) {
    auto shake = [this](int flag, int type, bool force) {
        Oru::LvMgr::DoVantrelShake(flag, type, force);
        // Without this frame a vibration might be dropped for coming too soon after the last one,
        // and the counts would say nothing about the flags.
        Step();  // past the vibrator's gap
    };
    shake(701, 6, false);
    shake(701, 6, false);
    EXPECT_EQ(vibrator->lengths.size(), 1u);
    shake(701, 6, true);
    shake(701, 6, true);
    EXPECT_EQ(vibrator->lengths.size(), 3u);
    // Only the latest flag is remembered. 702 vibrates nothing but takes the place of 701, so 701
    // counts as new again and brings the total from 3 to 4.
    shake(702, 7, false);  // no such kind, yet it becomes the last flag
    shake(702, 7, false);
    shake(701, 6, false);
    EXPECT_EQ(vibrator->lengths.size(), 4u);
    Oru::LvMgr::OpenBoxVantrelShake();
    EXPECT_EQ(vibrator->lengths.size(), 5u);
}

TEST_F(LvMgrTest, TheKeyRewardContinuationRunsOnEveryFinish) {
    int runs = 0;
    // A finish with no continuation set must pass without effect; runs is still 0 after
    // ShowGetKey.
    Oru::CrossCtxEvtManager::PubEvt("GetKeyFinish", Engine::Value());
    service->ShowGetKey(Engine::Action([&runs] { ++runs; }));
    EXPECT_EQ(bus.Count("cross:GetKeyEvent null"), 1);
    EXPECT_EQ(runs, 0);
    Oru::CrossCtxEvtManager::PubEvt("GetKeyFinish", true);
    // The continuation is kept after its first run, and the event's value does not matter: true
    // and null each run it once.
    Oru::CrossCtxEvtManager::PubEvt("GetKeyFinish", Engine::Value());
    EXPECT_EQ(runs, 2);

    bool advert = false;
    // The continuation has run by the time the call returns; no frame is stepped in between.
    service->ShowInterstitialAd("ToolCompleted", true, Engine::Action([&advert] { advert = true; }));
    EXPECT_TRUE(advert);
}

}  // namespace
