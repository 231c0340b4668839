/*
 * Keeps a source's playing time apart from the sound itself, which may be missing. Play, Pause,
 * UnPause and Stop change the state, and Play also puts the source on a shared board. AdvanceAll
 * walks that board, adds the frame's unscaled time, ends or wraps clips by that time and takes
 * stopped sources off. A voice is started from m_position when sound has to begin anew, so a
 * source without a device or a free channel still ends on time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/Audio.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

namespace Engine {

/// One play of a clip on a mixer channel. The chunk points into the clip's
/// samples, which the source keeps alive while the voice lives.
struct AudioSource::Voice {
    Mix_Chunk* chunk = nullptr;
    int channel = -1;
    bool looping = false;

    explicit Voice(Mix_Chunk* chunk) : chunk(chunk) {}
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    /// Freeing the chunk silences any channel still playing it.
    ~Voice() { Mix_FreeChunk(chunk); }

    /// The channel may have finished and gone to another sound.
    bool OnChannel() const { return channel >= 0 && Mix_GetChunk(channel) == chunk; }
};

namespace {

// Sources playing or paused, which keep time each frame.
std::vector<Ref<AudioSource>>& Board() {
    static std::vector<Ref<AudioSource>> board;
    return board;
}

}  // namespace

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    StopVoice();
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) {
        return;
    }
    double from = m_state == State::Stopped ? m_position : 0;
    m_state = State::Playing;
    m_position = from;
    m_playing = clip;
    StartVoice(from);
    EnterBoard();
}

void AudioSource::Pause() {
    if (m_state == State::Playing) {
        m_state = State::Paused;
        HoldVoice(true);
    }
}

void AudioSource::UnPause() {
    if (m_state != State::Paused) {
        return;
    }
    m_state = State::Playing;
    // A voice left from the pause goes on where the mixer held it, or stays held during an
    // application pause. After a seek or SilenceAll there is none, and a new one starts from
    // m_position.
    if (m_voice) {
        HoldVoice(m_applicationPaused);
    } else {
        StartVoice(m_position);
    }
}

void AudioSource::Stop() {
    // The voice goes before m_playing, because its chunk points into the samples that m_playing
    // keeps alive.
    StopVoice();
    m_state = State::Stopped;
    m_position = 0;
    m_playing.reset();
}

void AudioSource::SetPlaybackTime(float seconds) {
    double length = clip ? clip->Length() : 0.0;
    m_position = std::clamp(static_cast<double>(seconds), 0.0, length);
    if (m_state == State::Playing) {
        StartVoice(m_position);
    } else {
        StopVoice();  // a paused source starts its voice again where it resumes
    }
}

void AudioSource::AdvanceAll() {
    double seconds = Time::UnscaledDeltaTime();
    std::vector<Ref<AudioSource>> board = Board();  // advancing may stop sources
    for (const Ref<AudioSource>& ref : board) {
        if (AudioSource* source = ref.Get()) {
            source->Advance(seconds);
        }
    }
    std::erase_if(Board(), [](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.Get();
        if (source && source->m_state != State::Stopped) {
            return false;
        }
        if (source) {
            // Lets the next Play put the source on the board again.
            source->m_onBoard = false;
        }
        return true;
    });
}

void AudioSource::SilenceAll() {
    for (const Ref<AudioSource>& ref : Board()) {
        if (AudioSource* source = ref.Get()) {
            // State and position stay, so a looping source finds its voice missing at the next
            // wrap and starts another.
            source->StopVoice();
        }
    }
}

void AudioSource::Advance(double seconds) {
    // A playing source has m_playing set, so passing this test also means that `clip` is not null
    // for the Length call below.
    if (m_playing != clip) {
        Stop();
        return;
    }
    // Comes before the pause check so that a held voice takes volume changes too.
    ApplyVolume();
    if (m_state != State::Playing || m_applicationPaused) {
        return;
    }
    m_position += seconds;
    double length = clip->Length();
    if (m_position < length) {
        return;
    }
    if (!loop || length <= 0) {
        Stop();
        return;
    }
    // With a 2 second clip, 2.1 becomes 0.1. A voice that loops in the mixer is left alone;
    // otherwise a new one starts at 0.1, which is past frame 0, so it plays once and is replaced
    // at the next wrap.
    m_position = std::fmod(m_position, length);
    if (!m_voice || !m_voice->looping) {
        StartVoice(m_position);
    }
}

void AudioSource::StartVoice(double from) {
    // Dropping the old voice first means that every early return below leaves the source silent.
    StopVoice();
    if (m_applicationPaused || !m_playing || !Audio::Open()) {
        return;
    }
    const std::vector<std::int16_t>& samples = m_playing->Samples();
    std::size_t frames = m_playing->Frames();
    // Half a second gives frame 22050, which is sample 44100 of the interleaved data.
    auto first = std::min(frames, static_cast<std::size_t>(from * Audio::kFrequency));
    if (first >= frames) {
        return;
    }
    // The mixer only reads the samples.
    auto* start =
        reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data() + first * Audio::kChannels));
    auto bytes = static_cast<Uint32>((frames - first) * Audio::kChannels * sizeof(std::int16_t));
    // The chunk does not own this memory, so Mix_FreeChunk leaves the clip's samples in place.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(start, bytes);
    if (!chunk) {
        return;
    }
    auto voice = std::make_unique<Voice>(chunk);
    // A loop replays the whole chunk, so only a play from the start loops in the mixer.
    voice->looping = loop && first == 0;
    m_voice = std::move(voice);
    ApplyVolume();
    m_voice->channel = Mix_PlayChannel(-1, chunk, m_voice->looping ? -1 : 0);
    if (m_voice->channel < 0) {
        m_voice.reset();  // every channel is busy: this one stays silent, but keeps time
    }
}

void AudioSource::StopVoice() {
    m_voice.reset();
}

void AudioSource::HoldVoice(bool held) {
    // Without this check, a channel that has moved on to another sound would be paused or resumed
    // in its place.
    if (!m_voice || !m_voice->OnChannel()) {
        return;
    }
    if (held) {
        Mix_Pause(m_voice->channel);
    } else {
        Mix_Resume(m_voice->channel);
    }
}

void AudioSource::ApplyVolume() {
    if (m_voice) {
        float level = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
        // The level is set on the chunk, which belongs to this voice alone, so no other sound
        // changes. A volume of 0.5 gives 64 of 128.
        Mix_VolumeChunk(m_voice->chunk, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
    }
}

void AudioSource::EnterBoard() {
    // A second entry would advance the source twice per frame.
    if (!m_onBoard) {
        m_onBoard = true;
        Board().emplace_back(this);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnApplicationPause(bool paused) {
    m_applicationPaused = paused;
    if (paused || m_state != State::Playing) {
        HoldVoice(paused);
    } else if (m_voice) {
        HoldVoice(false);
    } else {
        // A source started during the application pause got no voice then, so its sound begins
        // here.
        StartVoice(m_position);
    }
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Base<Component>()
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property("isPlaying", &AudioSource::IsPlaying)
        .Property("time", &AudioSource::PlaybackTime, &AudioSource::SetPlaybackTime)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace Engine
