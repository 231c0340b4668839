/*
 * Checks audio clips and sources, first without a device and then with a running mixer. The
 * fixture writes a generated tone and a malformed WAV into a temporary folder, mounts it as a
 * resource source and replaces the engine clock with a counter, so the silent tests can predict
 * playback times from the steps they take. The last test opens a dummy device, whose thread mixes
 * in real time, and measures peak and pitch from the output tap.
 */
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputEvent.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "support/TestSupport.h"
#include "support/ToneWav.h"

using namespace Engine;

namespace {

constexpr double kToneHz = 440;
// A fraction of 16-bit full scale, so the tone should peak near 0.5 * 32767, about 16383.
constexpr double kToneAmplitude = 0.5;
// Resampling may lose a frame or two at the clip's end.
constexpr double kTimeTolerance = 1e-3;

class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_folder = std::filesystem::temp_directory_path() / ("folio-audio-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder / "Audio");
        std::ofstream(m_folder / "Audio/tone.wav", std::ios::binary)
            << TestSupport::ToneWav(0.5, 22050, kToneHz, kToneAmplitude);
        std::ofstream(m_folder / "Audio/broken.wav", std::ios::binary) << "RIFF, but no sound";
        Resources::Mount(std::make_shared<FolderSource>(m_folder.string()));
        Time::SetClock([this] { return m_now; });
        Step();  // the first frame after a new clock is empty
    }
    void TearDown() override {
        TestSupport::ResetWorld();
        // The clock function captures this fixture, so it has to go before the fixture is
        // destroyed.
        Time::SetClock(nullptr);
        Resources::UnmountAll();
        std::filesystem::remove_all(m_folder);
    }
    void Step(double seconds = 0.1) {
        m_now += seconds;
        Frame::Step();
    }
    AudioSource* MakeSource() {
        // The component wakes before it has a clip, so it does not start by itself and tests must
        // call Play.
        auto* source = Node::Create("speaker")->AddComponent<AudioSource>();
        source->clip = Resources::Load<AudioClip>("Audio/tone.wav");
        return source;
    }

    std::filesystem::path m_folder;
    double m_now = 20;
};

/// Without a device every source is silent, but keeps time.
class SilentAudioTest : public AudioTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "none", 1);
        AudioTest::SetUp();
    }
};

TEST_F(SilentAudioTest, ClipsDecodeToTheMixFormat) {
    auto clip = Resources::Load<AudioClip>("Audio/tone.wav");
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_NEAR(clip->Length(), 0.5, 0.005);
    EXPECT_NEAR(static_cast<double>(clip->Frames()), 0.5 * Audio::kFrequency, 0.005 * Audio::kFrequency);
    // Mono became two equal channels at the mix rate.
    const auto& samples = clip->Samples();
    // The tone peaks a quarter period in. Samples are interleaved, so frame n has its left value
    // at 2n and its right at 2n + 1.
    std::size_t quarterPeriod = static_cast<std::size_t>(Audio::kFrequency / kToneHz / 4);
    EXPECT_EQ(samples[quarterPeriod * 2], samples[quarterPeriod * 2 + 1]);
    EXPECT_NEAR(samples[quarterPeriod * 2], kToneAmplitude * 32767, 0.05 * 32767);
    EXPECT_THROW(Resources::Load<AudioClip>("Audio/broken.wav"), ResourceError);
}

TEST_F(SilentAudioTest, SourcesKeepTimeWithoutADevice) {
    AudioSource* source = MakeSource();
    EXPECT_FALSE(source->IsPlaying());  // plays on awake only when it has a clip then
    source->Play();
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_TRUE(source->IsPlaying());
    for (int i = 0; i < 3; ++i) {
        Step();
    }
    EXPECT_NEAR(source->PlaybackTime(), 0.3, kTimeTolerance);
    source->Pause();
    Step();
    Step();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.3, kTimeTolerance);
    source->UnPause();
    Step();
    EXPECT_TRUE(source->IsPlaying());
    // 0.3 before the pause, 0.1 after it and now 0.15 make 0.55 s; the time paused does not count.
    Step(0.15);
    EXPECT_FALSE(source->IsPlaying());  // the clip's 0.5 s have passed
    EXPECT_EQ(source->PlaybackTime(), 0);

    source->loop = true;
    source->Play();
    // Seven steps make 0.7 s, which wraps once round the 0.5 s clip to 0.2.
    for (int i = 0; i < 7; ++i) {
        Step();
    }
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.2, kTimeTolerance);
    Time::SetTimeScale(0);  // sound runs on real time
    Step();
    EXPECT_NEAR(source->PlaybackTime(), 0.3, kTimeTolerance);
    Time::SetTimeScale(1);
}

TEST_F(SilentAudioTest, EnablingSeekingPausingAndNewClips) {
    AudioSource* source = MakeSource();
    source->SetEnabled(false);
    source->Play();  // a disabled source cannot play
    EXPECT_FALSE(source->IsPlaying());
    source->SetEnabled(true);  // plays on awake
    EXPECT_TRUE(source->IsPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());

    source->SetEnabled(true);
    source->SetPlaybackTime(0.3f);
    Step();
    EXPECT_NEAR(source->PlaybackTime(), 0.4, kTimeTolerance);
    source->Stop();
    source->SetPlaybackTime(0.2f);  // a stopped source starts where its time was set
    source->Play();
    Step();
    EXPECT_NEAR(source->PlaybackTime(), 0.3, kTimeTolerance);

    InputEvent pause;
    pause.kind = InputEvent::Kind::Paused;
    // The pause event freezes the source's time without a call to the source: two steps pass at
    // 0.3 and only the step after Resumed counts.
    InputEvents::Dispatch(pause);
    Step();
    Step();
    EXPECT_NEAR(source->PlaybackTime(), 0.3, kTimeTolerance);
    pause.kind = InputEvent::Kind::Resumed;
    InputEvents::Dispatch(pause);
    Step();
    EXPECT_NEAR(source->PlaybackTime(), 0.4, kTimeTolerance);

    source->clip = std::make_shared<AudioClip>("other", std::vector<std::int16_t>(2000, 0));
    Step();
    EXPECT_FALSE(source->IsPlaying());  // a new clip stops the old one
}

/// Waits on the audio thread, which mixes in real time.
bool WaitFor(const std::function<bool()>& done) {
    // A steady clock ignores changes of the system time, and the limit turns a stuck mixer into a
    // failed test rather than a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Starts at the tap's current frame count, so nothing mixed before the call is included. On a
// timeout the expectation records a failure, but the read still goes ahead.
std::vector<std::int16_t> NextMixedFrames(std::size_t count) {
    std::uint64_t from = Audio::TapFrames();
    EXPECT_TRUE(WaitFor([&] { return Audio::TapFrames() >= from + count; }));
    return Audio::ReadTap(from, count);
}

int Peak(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

/// The tone's pitch, from the left channel's rising zero crossings.
double Pitch(const std::vector<std::int16_t>& samples) {
    int crossings = 0;
    // Starts at the second frame, since each pass compares with the one before, and strides by the
    // channel count to stay on the left channel.
    for (std::size_t i = Audio::kChannels; i < samples.size(); i += Audio::kChannels) {
        crossings += samples[i - Audio::kChannels] < 0 && samples[i] >= 0;
    }
    const std::size_t frames = samples.size() / Audio::kChannels;
    // 44 crossings in a tenth of a second give 440 Hz; one more or less at the edges shifts that
    // by 10 Hz, within the caller's tolerance of 20.
    return crossings / (static_cast<double>(frames) / Audio::kFrequency);
}

TEST_F(AudioTest, ThreadMixesTheClipIntoTheOutputAndPauseSilencesIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::Open());
    Audio::StartOutputTap(2.0);
    AudioSource* source = MakeSource();
    // Looping keeps the half-second clip sounding however long the real-time waits take.
    source->loop = true;
    source->Play();
    const std::size_t tenth = Audio::kFrequency / 10;

    std::vector<std::int16_t> playing = NextMixedFrames(tenth);
    EXPECT_NEAR(Peak(playing), kToneAmplitude * 32767, 0.05 * 32767);
    EXPECT_NEAR(Pitch(playing), kToneHz, 20);

    source->volume = 0.5f;
    // Volume is a plain field, so a frame runs before the output is measured; the pause, unpause
    // and stop below are measured without one.
    Step();
    EXPECT_NEAR(Peak(NextMixedFrames(tenth)), kToneAmplitude * 32767 / 2, 0.05 * 32767);

    source->Pause();
    EXPECT_EQ(Peak(NextMixedFrames(tenth)), 0);
    source->UnPause();
    EXPECT_GT(Peak(NextMixedFrames(tenth)), 0);
    source->Stop();
    EXPECT_EQ(Peak(NextMixedFrames(tenth)), 0);

    source->Play();
    Audio::Close();  // the source plays on silently
    source->Pause();
    source->UnPause();
    Step();
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
