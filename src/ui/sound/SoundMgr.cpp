/*
 * Plays one music track and many overlapping effects, and keeps the records needed to give pooled
 * effect nodes back. An effect starts in StartEffect and is then filed by kind: ordinary ones in
 * m_soundEffectList, looping exclusive ones in m_soundOnlyDic under their id, timed exclusive ones
 * in m_timedExclusive. A non-looping effect also gets a timer in m_handlerDic, whose call ends in
 * ReleaseTimed. Clip names are resolved through m_musicDic, which LoadClip fills.
 */
#include "ui/sound/SoundMgr.h"

#include <algorithm>

#include "core/events/EventBuses.h"
#include "core/log/Console.h"
#include "core/pool/PoolManager.h"
#include "data/assets/Asset.h"
#include "data/assets/AssetBundleManager.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

using Engine::AudioSource;
using Engine::Node;
using Oru::MainCtxEvtManager;

namespace {

constexpr const char* kPackagedFolder = "Audio/";

AudioSource* SourceOf(const Engine::Ref<Node>& effect) {
    Node* node = effect.Get();
    return node ? node->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

void SoundMgr::Init() {
    // OnDestroy removes these listeners with actions built from the same object and method, so the
    // two places must be kept alike.
    MainCtxEvtManager::AddEvtListener(kPauseEvent, Engine::Action(this, &SoundMgr::Pause));
    MainCtxEvtManager::AddEvtListener(kResumeEvent, Engine::Action(this, &SoundMgr::Resume));
    // The start scene's root node is expected to carry the music source; one
    // is made when it does not, so that music still plays.
    AudioSource* music = GetNode().GetComponent<AudioSource>();
    if (!music) {
        music = GetNode().AddComponent<AudioSource>();
        music->playOnAwake = false;
    }
    m_audioSourceBg = music;
    Reset();
}

void SoundMgr::OnDestroy() {
    MainCtxEvtManager::RemoveEvtListener(kPauseEvent, Engine::Action(this, &SoundMgr::Pause));
    MainCtxEvtManager::RemoveEvtListener(kResumeEvent, Engine::Action(this, &SoundMgr::Resume));
    // The scheduled actions hold a plain pointer to this manager, so none may fire once it is
    // destroyed.
    for (auto& [key, handle] : m_handlerDic) {
        handle.Cancel();
    }
    m_handlerDic.clear();
}

void SoundMgr::Reset() {
    auto asset = Oru::AssetBundleManager::LoadResource<Engine::Template>(kGroup, kEffectTemplate);
    if (asset) {
        m_soundEffectPrefab = std::dynamic_pointer_cast<const Engine::Template>(asset->asset);
    }
}

// Tries the asset group first and the packaged folder second. When neither has the clip,
// cacheMissing decides what is remembered: PreloadMusic passes true, so a later GetClip returns
// null without searching again, while GetClip passes false, so the next request searches anew.
SoundMgr::Clip SoundMgr::LoadClip(const std::string& name, bool cacheMissing) {
    if (auto asset = Oru::AssetBundleManager::LoadResource<Engine::AudioClip>(kGroup, name)) {
        Clip clip = std::dynamic_pointer_cast<Engine::AudioClip>(asset->asset);
        m_musicDic[name] = clip;
        return clip;
    }
    Clip clip = std::dynamic_pointer_cast<Engine::AudioClip>(
        Oru::LoadPackagedResource(kPackagedFolder + name, typeid(Engine::AudioClip)));
    if (clip || cacheMissing) {
        m_musicDic[name] = clip;
    }
    return clip;
}

void SoundMgr::PreloadMusic(const std::string& name) {
    if (!m_musicDic.contains(name)) {
        LoadClip(name, true);
    }
}

SoundMgr::Clip SoundMgr::GetClip(const std::string& clipName) {
    if (auto cached = m_musicDic.find(clipName); cached != m_musicDic.end()) {
        return cached->second;
    }
    return LoadClip(clipName, false);
}

void SoundMgr::PlayBackgroundMusic(bool isLoop, const std::string& clipName) {
    AudioSource* music = m_audioSourceBg.Get();
    if (!music) {
        return;
    }
    // Asking for the track that is already playing lets it run on, with its loop setting
    // unchanged. The same track after a stop fails the IsPlaying test and starts afresh.
    if (music->clip && music->clip->Name() == clipName && music->IsPlaying()) {
        return;
    }
    music->Stop();
    music->loop = isLoop;
    music->clip = GetClip(clipName);
    music->Play();
}

void SoundMgr::StopBackgroundMusic() {
    if (AudioSource* music = m_audioSourceBg.Get()) {
        music->Stop();
    }
}

void SoundMgr::TurnBgAudio(bool value) {
    if (AudioSource* music = m_audioSourceBg.Get()) {
        music->mute = value;
    }
}

void SoundMgr::SetBackgroundEffect(bool value) {
    TurnBgAudio(!value);
}

void SoundMgr::SetSoundEffect(bool value) {
    m_muteAudioFx = value;
}

// Returns null without a pool or a template. Nothing here remembers the node, so the caller must
// file it in one of the collections or give it back, or ClearSoundEffect could not find it.
Node* SoundMgr::StartEffect(const Clip& clip, float volume, bool isLoop) {
    Oru::PoolManager* pool = Oru::PoolManager::Instance();
    if (!pool || !m_soundEffectPrefab) {
        return nullptr;
    }
    Node* effect = pool->SpawnObject(m_soundEffectPrefab, Engine::Vector3(0.0f), Engine::Quaternion());
    effect->SetParent(&GetNode());
    effect->SetLocalPosition(Engine::Vector3(0.0f));
    effect->SetLocalScale(Engine::Vector3(1.0f));
    if (AudioSource* source = effect->GetComponent<AudioSource>()) {
        // A pooled node may still carry the settings of its last use, so loop, clip and volume are
        // all written before Play.
        source->loop = isLoop;
        source->clip = clip;
        source->volume = volume;
        source->Play();
    }
    return effect;
}

// True means the node is already back in the pool, so the caller must not set a timer for it. This
// is the case when GetClip found nothing under the name and the source was started without a clip.
bool SoundMgr::ReleaseIfSilent(Node* effect, const std::string& clipName) {
    AudioSource* source = effect->GetComponent<AudioSource>();
    if (source && source->clip) {
        return false;
    }
    Oru::Console::Warning("声音文件 " + clipName + " 未找到");
    GiveBack(effect);
    return true;
}

// A clip of 2.5 seconds is released 2.5 seconds from now; without a source or clip the delay is 0.
// Ordinary effects are already listed by PlayAudio, so just the exclusive ones are filed here.
void SoundMgr::ReleaseLater(Node* effect, bool exclusive) {
    AudioSource* source = effect->GetComponent<AudioSource>();
    float length = source && source->clip ? source->clip->Length() : 0;
    if (exclusive) {
        m_timedExclusive.emplace_back(effect);
    }
    // The action keeps a Ref, not the raw pointer, as the node may be destroyed before the timer
    // fires; GiveBack then gets null and does nothing.
    Engine::Ref<Node> held(effect);
    std::uint64_t key = Key(effect->GetHandle());
    Engine::Action release(this, "SoundMgr.ReleaseTimed#" + std::to_string(key),
                           [this, held, exclusive] { ReleaseTimed(held, exclusive); });
    // The timer gets the address of the map's own slot for its handle. Entries of a std::map do
    // not move when others come or go, so the address holds until this key is erased.
    Oru::RqTimer::In(length, release, &m_handlerDic[key]);
}

// Works from the handle kept in the Ref, so the timer entry and the list entry go even when the
// node itself no longer exists.
void SoundMgr::ReleaseTimed(const Engine::Ref<Node>& effect, bool exclusive) {
    m_handlerDic.erase(Key(effect.GetHandle()));  // its call has run; nothing to cancel
    GiveBack(effect.Get());
    std::erase(exclusive ? m_timedExclusive : m_soundEffectList, effect);
}

Node* SoundMgr::PlayAudio(const Clip& clip, float volume, bool isLoop) {
    if (!m_muteAudioFx || !clip) {
        return nullptr;
    }
    Node* effect = StartEffect(clip, volume, isLoop);
    if (effect) {
        m_soundEffectList.emplace_back(effect);
        if (!isLoop) {
            ReleaseLater(effect, false);
        }
    }
    return effect;
}

Node* SoundMgr::PlayAudio(const std::string& clipName, float volume, bool isLoop) {
    if (!m_muteAudioFx || clipName.empty()) {
        return nullptr;
    }
    Node* effect = StartEffect(GetClip(clipName), volume, isLoop);
    if (!effect) {
        return nullptr;
    }
    m_soundEffectList.emplace_back(effect);
    if (ReleaseIfSilent(effect, clipName)) {
        std::erase(m_soundEffectList, Engine::Ref<Node>(effect));
    } else if (!isLoop) {
        ReleaseLater(effect, false);
    }
    return effect;
}

Node* SoundMgr::PlayAudioOnly(int id, const Clip& clip, float volume, bool isLoop) {
    RemoveAudioByid(id);
    if (!m_muteAudioFx || !clip) {
        return nullptr;
    }
    Node* effect = StartEffect(clip, volume, isLoop);
    if (effect && isLoop) {
        // Only loops are filed under the id. A one-shot started with id 5 is not cut off by the
        // next call with id 5; its timer releases it.
        m_soundOnlyDic[id] = effect;
    } else if (effect) {
        ReleaseLater(effect, true);
    }
    return effect;
}

Node* SoundMgr::PlayAudioOnly(int id, const std::string& clipName, float volume, bool isLoop) {
    RemoveAudioByid(id);
    if (!m_muteAudioFx || clipName.empty()) {
        return nullptr;
    }
    Node* effect = StartEffect(GetClip(clipName), volume, isLoop);
    if (!effect || ReleaseIfSilent(effect, clipName)) {
        return effect;
    }
    if (isLoop) {
        m_soundOnlyDic[id] = effect;
    } else {
        ReleaseLater(effect, true);
    }
    return effect;
}

void SoundMgr::RemoveSoundObj(Node* obj) {
    Release(obj);
}

void SoundMgr::RemoveAudioByid(int id) {
    auto held = m_soundOnlyDic.find(id);
    if (held == m_soundOnlyDic.end()) {
        return;
    }
    GiveBack(held->second.Get());
    m_soundOnlyDic.erase(held);
}

void SoundMgr::StopAudio(const Clip& clip) {
    // Release erases from m_soundEffectList, which would invalidate the loop over it, so matches
    // are gathered first. If two of three listed effects share the clip, both are copied here and
    // released in the second loop.
    std::vector<Engine::Ref<Node>> matching;
    for (const Engine::Ref<Node>& effect : m_soundEffectList) {
        AudioSource* source = SourceOf(effect);
        if (source && source->clip == clip) {
            matching.push_back(effect);
        }
    }
    for (const Engine::Ref<Node>& effect : matching) {
        Release(effect.Get());
    }
}

void SoundMgr::StopAudio(const std::string& clipName) {
    if (clipName.empty()) {
        return;
    }
    if (Clip clip = GetClip(clipName)) {
        StopAudio(clip);
    }
}

void SoundMgr::ClearSoundEffect() {
    // Timers go first, so that none fires for a node that is already back in the pool and perhaps
    // in use again.
    for (auto& [key, handle] : m_handlerDic) {
        handle.Cancel();
    }
    m_handlerDic.clear();
    std::vector<Engine::Ref<Node>> listed = std::move(m_soundEffectList);
    m_soundEffectList.clear();
    for (const Engine::Ref<Node>& effect : listed) {
        GiveBack(effect.Get());
    }
    for (auto& [id, effect] : m_soundOnlyDic) {
        GiveBack(effect.Get());
    }
    m_soundOnlyDic.clear();
    std::vector<Engine::Ref<Node>> timed = std::move(m_timedExclusive);
    m_timedExclusive.clear();
    for (const Engine::Ref<Node>& effect : timed) {
        GiveBack(effect.Get());
    }
}

void SoundMgr::Release(Node* effect) {
    if (!effect) {
        return;
    }
    // The pool may hand the same node out again, and a timer left over from this sound would then
    // cut the next one short. Looping effects have no timer, and for them this step does nothing.
    CancelTimer(effect);
    GiveBack(effect);
    std::erase(m_soundEffectList, Engine::Ref<Node>(effect));
}

void SoundMgr::CancelTimer(Node* effect) {
    if (auto pending = m_handlerDic.find(Key(effect->GetHandle())); pending != m_handlerDic.end()) {
        pending->second.Cancel();
        m_handlerDic.erase(pending);
    }
}

void SoundMgr::GiveBack(Node* effect) {
    Oru::PoolManager* pool = Oru::PoolManager::Instance();
    if (effect && pool) {
        pool->ReleaseObject(effect, 0);
    }
}

void SoundMgr::SetVolumeOfAll(float volume) {
    if (AudioSource* music = m_audioSourceBg.Get()) {
        music->volume = volume;
    }
    for (const Engine::Ref<Node>& effect : m_soundEffectList) {
        if (AudioSource* source = SourceOf(effect)) {
            source->volume = volume;
        }
    }
    for (const auto& [id, effect] : m_soundOnlyDic) {
        if (AudioSource* source = SourceOf(effect)) {
            source->volume = volume;
        }
    }
}

void SoundMgr::Pause() {
    SetVolumeOfAll(0);
}

void SoundMgr::Resume() {
    SetVolumeOfAll(kFullVolume);
}

// Packs index and generation into one map key: index 3 with generation 2 gives 3 * 4294967296 + 2
// = 12884901890. The cast must come before the shift, because shifting a 32-bit value by 32 is
// undefined. The generation keeps a reused index from matching an older node's entry.
std::uint64_t SoundMgr::Key(Engine::Handle handle) {
    return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
}

void SoundMgr::Describe(Engine::TypeBuilder<SoundMgr>& type) {
    type.Base<Engine::Component>()
        .Field("m_audioSourceBg", &SoundMgr::m_audioSourceBg)
        .Field("m_muteAudioFx", &SoundMgr::m_muteAudioFx)
        .Static("Instance", &SoundMgr::Instance)
        .Method("Reset", &SoundMgr::Reset)
        .Method("PreloadMusic", &SoundMgr::PreloadMusic)
        .Method("PlayBackgroundMusic", &SoundMgr::PlayBackgroundMusic)
        .Method("StopBackgroundMusic", &SoundMgr::StopBackgroundMusic)
        .Method("TurnBgAudio", &SoundMgr::TurnBgAudio)
        .Method("SetBackgroundEffect", &SoundMgr::SetBackgroundEffect)
        .Method("SetSoundEffect", &SoundMgr::SetSoundEffect)
        .Method("PlayAudio",
                static_cast<Node* (SoundMgr::*)(const std::string&, float, bool)>(&SoundMgr::PlayAudio))
        .Method("StopAudio", static_cast<void (SoundMgr::*)(const std::string&)>(&SoundMgr::StopAudio))
        .Method("RemoveAudioByid", &SoundMgr::RemoveAudioByid)
        .Method("ClearSoundEffect", &SoundMgr::ClearSoundEffect)
        .Method("Pause", &SoundMgr::Pause)
        .Method("Resume", &SoundMgr::Resume);
}
