#include "ui/sound/SoundMgr.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeBuilder.h"

using namespace Engine;

Node* SoundMgr::PlayAudio(const std::shared_ptr<AudioClip>& clip, float volume, bool isLoop) {
    if (!m_muteAudioFx || !clip) {
        return nullptr;
    }
    Node* effect = Node::Create("soundEffect", &GetNode());
    auto* source = effect->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = isLoop;
    source->clip = clip;
    source->volume = volume;
    source->Play();
    if (!isLoop) {
        Destroy(effect, clip->Length());
    }
    return effect;
}

void SoundMgr::Describe(TypeBuilder<SoundMgr>& type) {
    type.Base<Component>().Method("SetSoundEffect", &SoundMgr::SetSoundEffect);
}
