#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Plays a clip from its node.
///
/// A source keeps time on the engine's clock, unscaled: a clip that is not
/// looping stops, and IsPlaying turns false, in the first frame that begins
/// once its length has passed, with or without a sound device. Disabling the
/// source stops it; an application pause holds it until the application
/// resumes. Changes to the fields take effect by the next frame at the latest;
/// a new clip stops the old one.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;  ///< 0 to 1
    bool mute = false;
    bool playOnAwake = true;  ///< plays whenever the source is enabled, when it has a clip

    /// Starts the clip from the beginning; a stopped source whose time was set
    /// starts there. Does nothing without a clip or while disabled.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    /// Playing and not paused.
    bool IsPlaying() const { return m_state == State::Playing; }
    /// Seconds into the clip.
    float PlaybackTime() const { return static_cast<float>(m_position); }
    void SetPlaybackTime(float seconds);

    /// Moves every playing source on by the frame's time; the engine's frame runs it.
    static void AdvanceAll();
    /// Lets go of every voice, which keep time silently on; the device is closing.
    static void SilenceAll();

    static void Describe(TypeBuilder<AudioSource>& type);

private:
    enum class State { Stopped, Playing, Paused };
    struct Voice;

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    void Advance(double seconds);
    void StartVoice(double from);
    void StopVoice();
    void HoldVoice(bool held);
    void ApplyVolume();
    void EnterBoard();

    State m_state = State::Stopped;
    double m_position = 0;
    bool m_applicationPaused = false;
    bool m_onBoard = false;
    std::shared_ptr<AudioClip> m_playing;  ///< the clip started; a different `clip` stops it
    std::unique_ptr<Voice> m_voice;        ///< what the mixer plays; none when silent
};

}  // namespace Engine
