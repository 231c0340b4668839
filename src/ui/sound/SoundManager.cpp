/*
 * Plays sounds by id from a table of rows, with one looping source for music and a growing pool of
 * sources for effects. Play finds the row, branches on its type and may start a routine that runs
 * a callback after the clip's length. Volume and the on/off switches live in AppData, not in the
 * component, and the setters pass volume and the music switch on to the sources. Awake must run
 * before Play, since it creates the source and nodes that playing needs.
 */
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/log/Console.h"
#include "data/saves/AppData.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

using namespace Engine;

namespace Tallowick {

namespace {

// Holds the manager that woke last; a later one takes the place of an earlier one.
Ref<SoundManager>& LastAwake() {
    static Ref<SoundManager> instance;
    return instance;
}

// Clips match by name, so two objects loaded from the same sound count as one. Two missing clips
// do not match.
bool SameClip(const std::shared_ptr<AudioClip>& held, const std::shared_ptr<AudioClip>& wanted) {
    return held && wanted && held->Name() == wanted->Name();
}

Node* MakeRoot(Node& parent, const char* name) {
    Node* root = Node::Create(name, &parent);
    root->SetLocalPosition(Vector3(0.0f));
    return root;
}

}  // namespace

SoundManager* SoundManager::instance_sound() {
    return LastAwake().Get();
}

void SoundManager::Awake() {
    LastAwake() = this;
    musicRoot = MakeRoot(GetNode(), "MusicRoot");
    musicAudio = musicRoot->AddComponent<AudioSource>();
    musicAudio->playOnAwake = false;
    // Music loops whatever isLoop is passed to Play; that argument reaches effects only.
    musicAudio->loop = true;
    effectRoot = MakeRoot(GetNode(), "EffectRoot");
}

float SoundManager::volume() const {
    return AppData::Instance().volume;
}

// NaN is tested on its own because its comparisons are all false and std::clamp would hand it
// back. Otherwise 1.7 and infinity become 1, and -0.2 becomes 0.
void SoundManager::SetVolume(float value) {
    // A volume is a fraction of full loudness; a script's NaN or infinity must
    // never reach the player record, where it cannot be stored as JSON.
    value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    AppData::Instance().volume = value;
    if (musicAudio) {
        musicAudio->volume = value;
    }
    for (const Ref<AudioSource>& source : effectAudios) {
        if (source) {
            source->volume = value;
        }
    }
}

bool SoundManager::isMusicOn() const {
    return AppData::Instance().isMusicOn;
}

void SoundManager::SetMusicOn(bool value) {
    AppData::Instance().isMusicOn = value;
    if (!musicAudio) {
        return;
    }
    if (value) {
        // Starts whatever clip the source holds, which PlayMusic keeps current even while music is
        // off.
        musicAudio->Play();
    } else {
        musicAudio->Stop();
    }
}

bool SoundManager::isEffectOn() const {
    return AppData::Instance().isEffectOn;
}

void SoundManager::SetEffectOn(bool value) {
    // Checked when an effect is about to start, so switching off does not silence those already
    // playing.
    AppData::Instance().isEffectOn = value;
}

bool SoundManager::isShakeOn() const {
    return AppData::Instance().isShakeOn;
}

void SoundManager::SetShakeOn(bool value) {
    AppData::Instance().isShakeOn = value;
}

// The first row with the id wins if there are duplicates, and null rows are skipped. The pointer
// belongs to soundInfos and is good only while that row stays there.
const SoundInfo* SoundManager::Row(Enums::SoundId id) const {
    for (const std::shared_ptr<SoundInfo>& row : soundInfos) {
        if (row && row->id == id) {
            return row.get();
        }
    }
    return nullptr;
}

void SoundManager::Play(Enums::SoundId id, bool isLoop, Action callback) {
    const SoundInfo* row = Row(id);
    if (!row) {
        return;
    }
    switch (row->type) {
        case Enums::SoundType::SoundMusic:
            // Asking for the music already held does not restart it, and this return also passes
            // over the callback.
            if (musicAudio && SameClip(musicAudio->clip, row->clip)) {
                return;
            }
            PlayMusic(*row);
            break;
        case Enums::SoundType::SoundEffect:
            if (!isEffectOn()) {
                return;
            }
            PlayEffect(*row, isLoop);
            break;
        default:
            return;
    }
    if (callback && row->clip) {
        // The delay is one clip length counted from this call, not from the source's state, so
        // pausing does not postpone it and a looping sound still calls back once.
        StartRoutine(CallAfter(row->clip->Length(), std::move(callback)));
    }
}

void SoundManager::PlayMusic(const SoundInfo& row) {
    if (!musicAudio) {
        return;
    }
    // Assigned even with music off, so that SetMusicOn(true) starts the latest request.
    musicAudio->clip = row.clip;
    if (isMusicOn()) {
        musicAudio->Play();
    }
}

// Reuses a source only for a clip of the same name. If an effect is played twice with overlap, two
// sources are made; a third play after both have ended takes the first of them.
AudioSource* SoundManager::IdleEffectSource(const AudioClip& clip) {
    for (const Ref<AudioSource>& source : effectAudios) {
        if (source && !source->IsPlaying() && source->clip && source->clip->Name() == clip.Name()) {
            return source.Get();
        }
    }
    return nullptr;
}

void SoundManager::PlayEffect(const SoundInfo& row, bool isLoop) {
    AudioSource* source = row.clip ? IdleEffectSource(*row.clip) : nullptr;
    if (!source) {
        if (!effectRoot) {
            return;
        }
        source = effectRoot->AddComponent<AudioSource>();
        source->playOnAwake = false;
        effectAudios.emplace_back(source);
    }
    if (!SameClip(source->clip, row.clip)) {
        source->clip = row.clip;
    }
    // Set on every play, because a reused source still carries the flag from its last use.
    source->loop = isLoop;
    source->Play();
}

void SoundManager::PauseSound(Enums::SoundId _id) {
    const SoundInfo* row = Row(_id);
    if (!row || !row->clip) {
        return;  // no row: nothing of it can be playing
    }
    // Pauses all effect sources holding this clip, as overlapping plays may have made several. The
    // music source is not in this list.
    for (const Ref<AudioSource>& source : effectAudios) {
        if (source && source->clip == row->clip) {
            source->Pause();
        }
    }
}

// The callback is taken by value so that it lives in the routine during the wait.
Routine SoundManager::CallAfter(float seconds, Action callback) {
    Oru::Console::Info(fmt::format("AudioCallback:{}", seconds));
    co_await Seconds{seconds};
    callback();
}

// The constructor is registered along with the fields so that rows can be created through
// reflection.
void SoundInfo::Describe(TypeBuilder<SoundInfo>& type) {
    type.Field("id", &SoundInfo::id)
        .Field("type", &SoundInfo::type)
        .Field("clip", &SoundInfo::clip)
        .Constructor();
}

void SoundManager::Describe(TypeBuilder<SoundManager>& type) {
    // Properties go through the setters, so a script changing the volume gets the same clamping
    // and update of live sources as C++ code.
    type.Base<Component>()
        .Field("soundInfos", &SoundManager::soundInfos)
        .Field("musicRoot", &SoundManager::musicRoot)
        .Field("musicAudio", &SoundManager::musicAudio)
        .Field("effectRoot", &SoundManager::effectRoot)
        .Field("effectAudios", &SoundManager::effectAudios)
        .Static("instance_sound", &SoundManager::instance_sound)
        .Property("volume", &SoundManager::volume, &SoundManager::SetVolume)
        .Property("isMusicOn", &SoundManager::isMusicOn, &SoundManager::SetMusicOn)
        .Property("isEffectOn", &SoundManager::isEffectOn, &SoundManager::SetEffectOn)
        .Property("isShakeOn", &SoundManager::isShakeOn, &SoundManager::SetShakeOn)
        .Method("Play", &SoundManager::Play)
        .Method("PauseSound", &SoundManager::PauseSound);
}

}  // namespace Tallowick
