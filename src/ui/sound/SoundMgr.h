#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lifetime/SingletonComponents.h"
#include "core/time/RqTimer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Template.h"

/// The game's one sound player: one music track on the audio source of its own
/// node, and any number of effects, each played by a pooled instance of the
/// template "soundEffect" of group "Audio". Clips are found by name in group
/// "Audio" (the packaged resources under "Audio/" as a fallback) and cached by
/// name for the manager's life. Effects are off until SetSoundEffect(true).
/// The main-context bus events "pauseSound" and "resumeSound" pause and resume
/// everything. Lives on the shared persistent root. Main thread only.
class SoundMgr : public Oru::SingletonCompBehaviorAutoCreateNoDestroy<SoundMgr> {
public:
    using Clip = std::shared_ptr<Engine::AudioClip>;

    static constexpr const char* kGroup = "Audio";
    static constexpr const char* kEffectTemplate = "soundEffect";
    static constexpr const char* kPauseEvent = "pauseSound";
    static constexpr const char* kResumeEvent = "resumeSound";
    static constexpr float kFullVolume = 1;

    Engine::Ref<Engine::AudioSource> m_audioSourceBg;
    std::shared_ptr<const Engine::Template> m_soundEffectPrefab;
    bool m_muteAudioFx = false;  ///< the effects switch: true lets effects start
    std::vector<Engine::Ref<Engine::Node>> m_soundEffectList;
    std::map<std::string, Clip> m_musicDic;
    std::map<int, Engine::Ref<Engine::Node>> m_soundOnlyDic;
    std::map<std::uint64_t, Oru::RqTimer::Handle> m_handlerDic;

    /// Takes the effect template of group "Audio" again; keeps the old one when
    /// nothing loads.
    void Reset();
    /// Caches the clip, or an empty entry when it exists nowhere.
    void PreloadMusic(const std::string& name);
    /// The cached clip, or a fresh load (cached only when found).
    Clip GetClip(const std::string& clipName);

    /// Does nothing when that clip is already playing.
    void PlayBackgroundMusic(bool isLoop, const std::string& clipName);
    void StopBackgroundMusic();
    /// True mutes the music.
    void TurnBgAudio(bool value);
    /// False mutes the music.
    void SetBackgroundEffect(bool value);
    /// Lets effects start (true) or not; playing effects go on.
    void SetSoundEffect(bool value);

    /// Starts an effect; a non-looping one is released after the clip's length.
    /// Null while effects are off or without a name.
    Engine::Node* PlayAudio(const std::string& clipName, float volume, bool isLoop);
    Engine::Node* PlayAudio(const Clip& clip, float volume, bool isLoop);
    /// Starts the effect exclusive to `id`, first stopping the one held under
    /// it (also when nothing new starts). Only a looping one is kept under `id`.
    Engine::Node* PlayAudioOnly(int id, const std::string& clipName, float volume, bool isLoop);
    Engine::Node* PlayAudioOnly(int id, const Clip& clip, float volume, bool isLoop);
    void RemoveSoundObj(Engine::Node* obj);
    void RemoveAudioByid(int id);
    /// Releases every effect playing that clip.
    void StopAudio(const std::string& clipName);
    void StopAudio(const Clip& clip);
    /// Releases every effect, exclusive ones too, timed or looping.
    void ClearSoundEffect();
    /// Silences every sound; they go on playing at volume 0.
    void Pause();
    /// Every sound back to full volume.
    void Resume();

    static void Describe(Engine::TypeBuilder<SoundMgr>& type);

protected:
    void Init() override;
    void OnDestroy() override;

private:
    Engine::Node* StartEffect(const Clip& clip, float volume, bool isLoop);
    /// The name forms' check after starting: a source without a clip is given back.
    bool ReleaseIfSilent(Engine::Node* effect, const std::string& clipName);
    /// Schedules the release after the clip's length; an exclusive effect is
    /// kept among the timed ones instead of the list.
    void ReleaseLater(Engine::Node* effect, bool exclusive);
    void ReleaseTimed(const Engine::Ref<Engine::Node>& effect, bool exclusive);
    void Release(Engine::Node* effect);
    void CancelTimer(Engine::Node* effect);
    static void GiveBack(Engine::Node* effect);
    Clip LoadClip(const std::string& name, bool cacheMissing);
    void SetVolumeOfAll(float volume);
    static std::uint64_t Key(Engine::Handle handle);

    /// Non-looping exclusive effects, released by their timer or by ClearSoundEffect.
    std::vector<Engine::Ref<Engine::Node>> m_timedExclusive;
};
