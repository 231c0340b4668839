/*
 * Checks the sound manager in two ways: one test listens to the mixed output in real time, the
 * others run without a device and step a clock of their own. The fixture writes a small content
 * folder, mounts it, and only then asks for the SoundMgr instance. What the manager holds is
 * checked from outside through the pool's count of spawned nodes and from inside through its
 * dictionaries. The last test uses the packed content instead, to show that the game's own clips
 * are found by name.
 */
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/events/EventBuses.h"
#include "core/log/Console.h"
#include "core/pool/PoolManager.h"
#include "core/time/RqTimer.h"
#include "data/assets/AssetBundleManager.h"
#include "data/files/PathHelper.h"
#include "engine/audio/Audio.h"
#include "engine/os/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Time.h"
#include "support/PackedContent.h"
#include "support/TestSupport.h"
#include "support/ToneWav.h"
#include "ui/sound/SoundMgr.h"

using namespace Engine;

namespace {

// Half of full scale, which puts the peak of a tone at 16383 and leaves the mixer headroom.
constexpr double kToneAmplitude = 0.5;
// The tests step past this length to see timed effects end, so their waits are written as
// multiples of it.
constexpr double kToneSeconds = 0.5;
// The rate of the written files; the mixed output is counted at Audio::kFrequency instead.
constexpr int kRate = 22050;

/// A mono 16-bit WAV file of a 440 Hz tone.
std::string ToneWav(double seconds) {
    return TestSupport::ToneWav(seconds, kRate, 440, kToneAmplitude);
}

/// Content as the packer lays it out: the effect template and "tone" in group
/// "Audio", and "loose" among the packaged resources only.
class SoundMgrTest : public testing::Test {
protected:
    // The order matters: files first, then the mount, then the path helper and the bundle manager,
    // and the SoundMgr instance last, since its effect template comes from that content.
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() / ("folio-sound-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder / "Audio");
        // Lists the template and "tone" but not "loose", so that "loose" has to be found by the
        // other way, among the packaged resources.
        Write("buildInfo.json", R"({"audio@soundeffect": ["Assets/Resources/Audio/soundEffect.json"],
            "audio@tone": ["Assets/Resources/Audio/tone.wav"]})");
        Write("Audio/soundEffect.json",
              R"({"name": "soundEffect", "components": [{"type": "AudioSource", "playOnAwake": false}]})");
        Write("Audio/tone.wav", ToneWav(kToneSeconds));
        Write("Audio/loose.wav", ToneWav(0.2));
        Application::SetContentFolder(m_folder.string());
        Resources::Mount(std::make_shared<FolderSource>(m_folder.string()));
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Oru::AssetBundleManager::Initialize();
        // The sink and the clock below both reach into this fixture; TearDown must unset them
        // before it is destroyed.
        Oru::Console::SetSink(
            [this](Oru::Console::Level, std::string_view line) { console.emplace_back(line); });
        Time::SetClock([this] { return m_now; });
        Step();
        sound = SoundMgr::Instance();
        ASSERT_TRUE(sound);
        ASSERT_TRUE(sound->m_soundEffectPrefab);
    }
    // The world goes first, while its content is still mounted and the clock still works; the
    // folder is deleted last.
    void TearDown() override {
        TestSupport::ResetWorld();
        Oru::RqTimer::DestroyAll();  // timed effects of an earlier test must not count here
        Oru::Console::SetSink(nullptr);
        Time::SetClock(nullptr);
        Resources::UnmountAll();
        std::filesystem::remove_all(m_folder);
    }
    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(m_folder / path, std::ios::binary) << bytes;
    }
    void Step(double seconds = 0.1) {
        m_now += seconds;
        Frame::Step();
    }
    // Nodes handed out by the pool and not yet given back. The pool is shared, so the counts start
    // at 0 only because each test leaves none behind.
    static int Spawned() { return Oru::PoolManager::Instance()->SpawnedCount(); }

    // Set in SetUp and not owned here; one test releases the instance itself.
    SoundMgr* sound = nullptr;
    std::vector<std::string> console;
    std::filesystem::path m_folder;
    double m_now = 60;
};

/// Without a device: sources keep time, so lifetimes can be stepped.
class SilentSoundMgrTest : public SoundMgrTest {
protected:
    void SetUp() override {
        // Set before the base SetUp creates the manager, and with 1 as the last argument so that a
        // value from the environment is replaced.
        setenv("SDL_AUDIODRIVER", "none", 1);
        SoundMgrTest::SetUp();
    }
};

/// The next `count` mixed frames, as the device receives them in real time.
std::vector<std::int16_t> NextMixedFrames(std::size_t count) {
    // Counting starts at the call, so sound mixed earlier is left out.
    std::uint64_t from = Audio::TapFrames();
    // Uses the steady clock, because the test clock stands still between steps while the device
    // runs on. After ten seconds the wait ends and whatever the tap returns is handed back.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Audio::TapFrames() < from + count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Audio::ReadTap(from, count);
}

// The largest distance from zero, or 0 for no samples. Widening to int first lets -32768 become
// 32768, which 16 bits cannot hold.
int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

TEST_F(SoundMgrTest, EffectsAndMusicAreMixedAndPauseSilencesThem) {
    // Has to be set before Audio::Open, as SDL chooses its driver when the audio is opened. The
    // dummy driver takes sound at its normal pace without hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::Open());
    Audio::StartOutputTap(2.0);
    // A tenth of a second holds 44 periods of the 440 Hz tone, so each stretch contains its peak.
    const std::size_t tenth = Audio::kFrequency / 10;
    const int full = static_cast<int>(kToneAmplitude * 32767);
    // Five percent of full scale, 1638 steps of the sample range.
    const int tolerance = static_cast<int>(0.05 * 32767);

    sound->SetSoundEffect(true);
    // Looping, because the checks take real time and could outlast the half-second clip.
    ASSERT_TRUE(sound->PlayAudio("tone", 0.5f, true));
    Step();
    // 16383 halved, about 8191.
    EXPECT_NEAR(Peak(NextMixedFrames(tenth)), full / 2.0, tolerance) << "the effect at half volume";

    Oru::MainCtxEvtManager::PubEvt(SoundMgr::kPauseEvent);
    Step();
    NextMixedFrames(tenth);  // what the device had already taken
    EXPECT_EQ(Peak(NextMixedFrames(tenth)), 0);

    Oru::MainCtxEvtManager::PubEvt(SoundMgr::kResumeEvent);
    Step();
    NextMixedFrames(tenth);
    // The effect was started at 0.5 but is expected near 16383 now: resuming sets the volume to 1
    // and does not bring the earlier one back.
    EXPECT_NEAR(Peak(NextMixedFrames(tenth)), full, tolerance) << "resumed at full volume";

    // The effect must be gone first; played together with the music, it would add to the measured
    // peak.
    sound->ClearSoundEffect();
    sound->PlayBackgroundMusic(true, "tone");
    Step();
    NextMixedFrames(tenth);
    EXPECT_NEAR(Peak(NextMixedFrames(tenth)), full, tolerance) << "the music";
    sound->Pause();
    Step();
    NextMixedFrames(tenth);
    EXPECT_EQ(Peak(NextMixedFrames(tenth)), 0);
    Audio::Close();
}

TEST_F(SilentSoundMgrTest, EffectsStartOnlyWhenSwitchedOnAndGoBackToThePool) {
    EXPECT_FALSE(sound->PlayAudio("tone", 1, false)) << "effects are off at first";
    EXPECT_EQ(Spawned(), 0);
    sound->SetSoundEffect(true);

    Node* once = sound->PlayAudio("tone", 1, false);
    ASSERT_TRUE(once);
    EXPECT_TRUE(once->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_EQ(once->Parent(), &sound->GetNode());
    // One timed effect, one entry: the dictionary holds the pending releases.
    EXPECT_EQ(sound->m_handlerDic.size(), 1u);
    // A quarter of a second in, the clip is still running; the next step brings it to 0.75, past
    // its length of 0.5.
    Step(kToneSeconds / 2);
    EXPECT_EQ(Spawned(), 1);
    Step(kToneSeconds);
    Step();
    EXPECT_EQ(Spawned(), 0) << "released after the clip's length";
    EXPECT_TRUE(sound->m_soundEffectList.empty());
    EXPECT_TRUE(sound->m_handlerDic.empty());

    // Of these three, only the last two are timed. Stopping "tone" takes the looping and the timed
    // one, which leaves "loose" with the single remaining handler.
    sound->PlayAudio("tone", 1, true);
    sound->PlayAudio("tone", 1, false);
    sound->PlayAudio("loose", 1, false);
    EXPECT_EQ(Spawned(), 3);
    sound->StopAudio("tone");
    EXPECT_EQ(Spawned(), 1) << "both effects of the clip";
    EXPECT_EQ(sound->m_handlerDic.size(), 1u);
    sound->StopAudio("");
    sound->StopAudio("nowhere");
    EXPECT_EQ(Spawned(), 1);

    // The caller gets a node even when the clip is not found, but it is already back in the pool
    // and inactive, so it must not be taken as proof that a sound is playing.
    Node* missing = sound->PlayAudio("nowhere", 1, false);
    EXPECT_TRUE(missing) << "given back at once, but returned";
    EXPECT_FALSE(missing->ActiveSelf());
    EXPECT_EQ(Spawned(), 1);
    EXPECT_NE(std::find(console.begin(), console.end(), "声音文件 nowhere 未找到"), console.end());
}

TEST_F(SilentSoundMgrTest, ExclusiveEffectsReplaceEachOtherAndClearTakesThemAll) {
    sound->SetSoundEffect(true);
    Node* first = sound->PlayAudioOnly(7, "tone", 1, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(sound->m_soundOnlyDic.at(7).Get(), first);
    // The same id again: the effect playing under 7 is given back before the new one is kept in
    // its place.
    Node* second = sound->PlayAudioOnly(7, "tone", 1, true);
    EXPECT_EQ(Spawned(), 1) << "the first one went back";
    EXPECT_EQ(sound->m_soundOnlyDic.at(7).Get(), second);
    EXPECT_FALSE(sound->PlayAudioOnly(7, "", 1, false));
    EXPECT_EQ(Spawned(), 0);
    EXPECT_TRUE(sound->m_soundOnlyDic.empty());

    sound->PlayAudioOnly(8, "tone", 1, false);  // timed, kept under no id
    EXPECT_TRUE(sound->m_soundOnlyDic.empty());
    sound->PlayAudioOnly(9, "tone", 1, true);
    sound->PlayAudio("tone", 1, false);
    sound->PlayAudio("tone", 1, true);
    // One timed and one looping exclusive effect, plus one timed and one looping ordinary one.
    EXPECT_EQ(Spawned(), 4);
    sound->ClearSoundEffect();
    EXPECT_EQ(Spawned(), 0) << "timed exclusive effects too";
    EXPECT_TRUE(sound->m_handlerDic.empty());
    // A second later the clips would have ended. The count must stay at 0, so clearing has to
    // cancel the releases and not only empty the dictionary.
    Step(kToneSeconds * 2);
    EXPECT_EQ(Spawned(), 0);

    sound->SetSoundEffect(false);
    sound->PlayAudioOnly(3, "tone", 1, true);
    EXPECT_EQ(Spawned(), 0);
}

TEST_F(SilentSoundMgrTest, MusicRestartsOnlyWhenStoppedAndMutesBothWays) {
    AudioSource* music = sound->m_audioSourceBg.Get();
    ASSERT_TRUE(music);
    EXPECT_EQ(music, sound->GetNode().GetComponent<AudioSource>());
    sound->PlayBackgroundMusic(true, "tone");
    Step(0.2);
    sound->PlayBackgroundMusic(true, "tone");
    // A restart would have put the time back to 0; instead it carries on from the 0.2 seconds
    // stepped.
    EXPECT_NEAR(music->PlaybackTime(), 0.2, 1e-3) << "already playing: not restarted";
    sound->StopBackgroundMusic();
    // Once stopped, the same clip does start again, from 0 and with the new loop flag.
    sound->PlayBackgroundMusic(false, "tone");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->PlaybackTime(), 0);
    EXPECT_FALSE(music->loop);

    // The two switches read opposite ways: true mutes here, while true in SetBackgroundEffect
    // unmutes.
    sound->TurnBgAudio(true);
    EXPECT_TRUE(music->mute);
    sound->SetBackgroundEffect(true);
    EXPECT_FALSE(music->mute);
    sound->SetBackgroundEffect(false);
    EXPECT_TRUE(music->mute);

    sound->PlayBackgroundMusic(true, "nowhere");
    EXPECT_FALSE(music->clip) << "silence, not a failure";
}

TEST_F(SilentSoundMgrTest, ClipsAreCachedByNameAndPreloadRemembersWhatIsMissing) {
    auto tone = sound->GetClip("tone");
    ASSERT_TRUE(tone);
    EXPECT_EQ(sound->GetClip("tone"), tone);
    EXPECT_TRUE(sound->GetClip("loose")) << "from the packaged resources under Audio/";
    EXPECT_FALSE(sound->GetClip("later"));
    // A failed GetClip leaves no entry, so the name could still be found later. PreloadMusic below
    // does store an empty entry for it.
    EXPECT_FALSE(sound->m_musicDic.contains("later"));
    sound->PreloadMusic("later");
    EXPECT_TRUE(sound->m_musicDic.contains("later"));
    // The file exists now, but the stored empty entry is answered before any new search.
    Write("Audio/later.wav", ToneWav(0.1));
    EXPECT_FALSE(sound->GetClip("later")) << "the empty entry holds";
}

TEST_F(SilentSoundMgrTest, DestroyedWhileAnEffectIsTimedItLeavesNoTimerOrListener) {
    sound->SetSoundEffect(true);
    sound->PlayAudio("tone", 1, false);
    sound->PlayAudioOnly(2, "tone", 1, false);
    // One timer for the ordinary effect and one for the exclusive one.
    EXPECT_EQ(Oru::RqTimer::EditorGetStats().Active, 2);
    SoundMgr::ReleaseInstance();
    Step();  // destroyed at the frame's end
    for (int i = 0; i < 3; ++i) {
        Step();  // cancelled calls leave the scheduler on its next visits
    }
    EXPECT_EQ(Oru::RqTimer::EditorGetStats().Active, 0);
    EXPECT_FALSE(Oru::MainCtxEvtManager::TriggerCheck(SoundMgr::kPauseEvent));
    EXPECT_FALSE(Oru::MainCtxEvtManager::TriggerCheck(SoundMgr::kResumeEvent));
    // Passes the time at which both effects would have ended, when a call left behind would still
    // reach for the destroyed manager.
    Step(kToneSeconds * 2);
}

/// The game's own packed sounds, as the game finds them.
class PackedSoundTest : public testing::Test {
protected:
    // No test clock is set here; the test only starts sounds and does not wait for them to end.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "none", 1);
        Application::SetContentFolder(FOLIO_RES_DIR);
        TestSupport::MountPackedContent();
        Oru::PathHelper::Init(Oru::EnumI18nType::kDefault);
        Oru::AssetBundleManager::Initialize();
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        Resources::UnmountAll();
    }
};

TEST_F(PackedSoundTest, TheGamesSoundsPlayByNameFromGroupAudio) {
    SoundMgr* sound = SoundMgr::Instance();
    ASSERT_TRUE(sound->m_soundEffectPrefab);
    sound->SetSoundEffect(true);
    // The effects are started one after another without a frame between them, and each must be
    // playing as soon as PlayAudio returns.
    for (const char* name : {"victory", "tear_off", "spray_paint", "hair_dryer", "click"}) {
        Node* effect = sound->PlayAudio(name, 1, false);
        ASSERT_TRUE(effect) << name;
        EXPECT_TRUE(effect->GetComponent<AudioSource>()->IsPlaying()) << name;
    }
}

}  // namespace
