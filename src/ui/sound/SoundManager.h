#pragma once

#include <memory>
#include <vector>

#include "core/studio/Enums.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Delegate.h"
#include "engine/scene/Component.h"

namespace Engine {
class AudioSource;
}

namespace Tallowick {

/// One row of the sound table a scene gives its SoundManager.
struct SoundInfo {
    Enums::SoundId id = Enums::SoundId::SoundBGM;
    Enums::SoundType type = Enums::SoundType::SoundMusic;
    std::shared_ptr<Engine::AudioClip> clip;

    static void Describe(Engine::TypeBuilder<SoundInfo>& type);
};

/// A scene's simple sound player: one looping music source under
/// "MusicRoot" and effect sources under "EffectRoot", added as effects
/// overlap and never removed. Its volume and switches are the player
/// record's, so they persist with it. Main thread only.
class SoundManager : public Engine::Component {
public:
    std::vector<std::shared_ptr<SoundInfo>> soundInfos;
    Engine::Ref<Engine::Node> musicRoot;
    Engine::Ref<Engine::AudioSource> musicAudio;
    Engine::Ref<Engine::Node> effectRoot;
    std::vector<Engine::Ref<Engine::AudioSource>> effectAudios;

    /// The manager that woke last; none once it is destroyed.
    static SoundManager* instance_sound();

    float volume() const;
    /// Applies to the music and the effect sources there are now; sources
    /// added later play at full volume.
    void SetVolume(float value);
    bool isMusicOn() const;
    /// Starts or stops the music.
    void SetMusicOn(bool value);
    bool isEffectOn() const;
    /// Gates the effects played from now on.
    void SetEffectOn(bool value);
    bool isShakeOn() const;
    void SetShakeOn(bool value);

    /// Plays the first row of that id: as the music (which always loops, and
    /// is left alone when it already has that clip), or as an effect on an
    /// idle source of the same clip or a new one. `callback` runs once the
    /// clip's length of game time later.
    void Play(Enums::SoundId id, bool isLoop, Engine::Action callback);
    /// Pauses the effect sources playing that id's clip.
    void PauseSound(Enums::SoundId _id);

    static void Describe(Engine::TypeBuilder<SoundManager>& type);

private:
    void Awake() override;
    const SoundInfo* Row(Enums::SoundId id) const;
    void PlayMusic(const SoundInfo& row);
    void PlayEffect(const SoundInfo& row, bool isLoop);
    Engine::AudioSource* IdleEffectSource(const Engine::AudioClip& clip);
    Engine::Routine CallAfter(float seconds, Engine::Action callback);
};

}  // namespace Tallowick
