#pragma once

#include <memory>

#include "core/lifetime/SingletonComponents.h"
#include "engine/audio/AudioClip.h"

/// The game's sound player, made on first use on the shared persistent node.
/// This is the part the widget kit plays through: the effects switch and
/// one-shot or looping effects from a clip. Effects are off until
/// SetSoundEffect(true). Main thread only.
class SoundMgr : public Oru::SingletonCompBehaviorAutoCreateNoDestroy<SoundMgr> {
public:
    /// Effects started later play only while this is on.
    void SetSoundEffect(bool value) { m_muteAudioFx = value; }
    /// Starts an effect on a node of its own under the manager's; a one-shot
    /// effect goes once its clip has played. None while effects are off or
    /// without a clip.
    Engine::Node* PlayAudio(const std::shared_ptr<Engine::AudioClip>& clip, float volume, bool isLoop);

    static void Describe(Engine::TypeBuilder<SoundMgr>& type);

private:
    bool m_muteAudioFx = false;
};
