#pragma once

#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "core/character/EvtInfo.h"
#include "engine/base/Delegate.h"
#include "ui/skeleton/BaseEdit.h"

/// Holds and fires a character's event track while its animation plays: each
/// event once per play, when the animation reaches its time. Tracks come
/// from the event files "ExternalRes/Config/Evt/{id}.rq", found through the
/// path service; a track is read once per process, and an id without a file
/// is not looked for again. Fired events go out on RoleEditEventManager.
/// The authoring operations record new events at the posed time. Main
/// thread only; file loads complete on later frames.
class SkelEdit : public BaseEdit {
public:
    using EvtsCallback = Engine::Delegate<void(const std::vector<EvtInfo>&)>;

    static constexpr float kMarkerScale = 0.2f;
    static constexpr const char* kMarkerName = "SphereCollider";

    std::vector<EvtInfo> evtInfos;
    bool editEvt = false;
    Engine::Ref<Engine::Node> evtRoot;  ///< holds the effect markers
    bool disableTrans = false;
    bool disableFX = false;
    bool disableStopFrame = false;
    bool disableShakeScreen = false;
    std::vector<int> isTriggers;  ///< indexes of the events fired in this play

    void LocalStep(float time) override;
    /// Steps to the preview's progress, as seconds of the posed animation.
    void LocalUpdate() override;

    /// Takes the track `id`: from memory when it was read before (calling
    /// `callback` at once), else from its file on a later frame. A newer
    /// load replaces one still running.
    void ReadEvtFromFile(int id, EvtsCallback callback);
    /// Reads the track's file at once, when there is one; the cache is left alone.
    void IELoadFile(int id);
    /// Replaces the track by an event file's; throws std::invalid_argument on a malformed one.
    void DeserializeEvtFile(std::istream& stream);
    /// Writes the track as an event file and flushes it.
    void SerializeEvt(std::ostream& stream) const;
    void ResetTrigger() { isTriggers.clear(); }
    /// Forgets the tracks read, not the ids known to have no file.
    static void ClearEvtsDic();
    static std::string EvtFileName(int id);

    void RecordEvt(EnumEvtType type, const std::string& fxIndex, float time);
    void RecordFXData(EnumFXPosType type, const std::string& index);
    void RecordShakeScreenData(EnumShakeLevel lv);
    void AddSphereCollider();
    void ClearOtherSpheres();
    void ParseRealTimeToNormal(float realTime);

    static void Describe(Engine::TypeBuilder<SkelEdit>& type);

private:
    void Awake() override;
    void OnDestroy() override;
    void Fire(const EvtInfo& event);
    void Move(const EvtInfo& event);
    void StopFrame(const EvtInfo& event);
    void Publish(int id, const EvtInfo& event);
    void ReplaceTrack(std::vector<EvtInfo> events);
    Engine::Routine LoadFile(int id, EvtsCallback callback);

    Engine::RoutineId m_load;
};
