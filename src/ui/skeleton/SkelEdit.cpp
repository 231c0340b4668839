/*
 * Loads, fires and records the timed events that accompany an animation. ReadEvtFromFile fills
 * evtInfos from a process-wide cache or through the LoadFile routine, and LocalStep fires the
 * events that have come due, noting their indexes in isTriggers. Fire either acts on the node
 * directly or sends the event out on the bus. The recording methods append to the same evtInfos,
 * using the posed time kept by BaseEdit. Since isTriggers holds positions in evtInfos, replacing
 * the track means clearing both.
 */
#include "ui/skeleton/SkelEdit.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "core/events/EventBuses.h"
#include "core/log/Log.h"
#include "core/time/RqTimer.h"
#include "data/files/FileHelper.h"
#include "data/files/PathHelper.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/skeleton2d/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

using Bus = RoleEditEventManager;

// A plain prefix, not a format string: the id and the extension are appended, so track 7 is
// "ExternalRes/Config/Evt/7.rq".
constexpr const char* kEvtFileFormat = "ExternalRes/Config/Evt/";
constexpr const char* kEvtFileExtension = ".rq";
constexpr const char* kFileScheme = "file://";
constexpr const char* kFxRootName = "FXRoot";

// Parsed tracks by id, shared by all SkelEdit objects. A function-local static is built on first
// use, so start-up order does not matter.
std::map<int, std::vector<EvtInfo>>& EvtsDic() {
    static std::map<int, std::vector<EvtInfo>> tracks;
    return tracks;
}

// Ids for which no file was found. Nothing removes an id again, so a file that appears later in
// the run is not picked up by ReadEvtFromFile; IELoadFile does not consult this set.
std::set<int>& NoEvts() {
    static std::set<int> missing;
    return missing;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The four-iterator form of std::equal also compares lengths, so a shorter string neither
    // matches nor is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

/// The resolved file of the track, or empty when the path service has none.
std::string ResolvedFile(int id) {
    std::string name = SkelEdit::EvtFileName(id);
    const Oru::ResFile& found = Oru::PathHelper::FullPathForFileName(name);
    // Getting the requested name back, in whatever letter case, is treated like an empty path: the
    // file was not resolved.
    if (found.FullPath.empty() || SameIgnoringCase(found.FullPath, name)) {
        return {};
    }
    return found.FullPath;
}

// Walks the subtree depth first, looking below markers too. The starting node itself is not
// tested.
void CollectMarkers(Node& node, std::vector<Node*>& out) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        if (child->Name() == SkelEdit::kMarkerName) {
            out.push_back(child);
        }
        CollectMarkers(*child, out);
    }
}

}  // namespace

std::string SkelEdit::EvtFileName(int id) {
    return kEvtFileFormat + std::to_string(id) + kEvtFileExtension;
}

void SkelEdit::Awake() {
    // The base has to run first: it finds _target, and SkeletonNode uses that to choose the parent
    // of the effect root.
    BaseEdit::Awake();
    if (!evtRoot) {
        调试模式 = true;
        evtRoot = AddGameObj(kFxRootName, &SkeletonNode());
    }
}

void SkelEdit::OnDestroy() {
    if (evtRoot) {
        // The root may hang below the skeleton's node and not this one, so it is destroyed
        // explicitly.
        Destroy(evtRoot.Get());
    }
    evtRoot = nullptr;
}

// Fires everything due and not yet fired, in track order, which need not be time order. With
// events at 0.2, 0.5 and 0.9, a step to 0.6 fires the first two and a step to 1.0 the third, so a
// long frame skips none. Going back in time does not rearm anything; ResetTrigger does.
void SkelEdit::LocalStep(float time) {
    // An index with the size read on every pass stays valid when a listener alters the vector,
    // where an iterator might not.
    for (std::size_t i = 0; i < evtInfos.size(); ++i) {
        auto index = static_cast<int>(i);
        if (evtInfos[i].time > time ||
            std::find(isTriggers.begin(), isTriggers.end(), index) != isTriggers.end()) {
            continue;
        }
        EvtInfo event = evtInfos[i];  // a listener may change the track
        Fire(event);
        isTriggers.push_back(index);
    }
}

void SkelEdit::LocalUpdate() {
    LocalStep(预览动画进度 * curAniDuration);
}

// LocalStep marks an event as fired even when its kind is disabled here, so enabling the kind
// again in mid-play does not bring the event back. Attack events have no such switch.
void SkelEdit::Fire(const EvtInfo& event) {
    switch (event.evtType) {
        case EnumEvtType::kTrans:
            if (!disableTrans) {
                Move(event);
            }
            break;
        case EnumEvtType::kFX:
            if (!disableFX && !event.fxIndex.empty()) {
                Publish(Bus::kSpawnFX, event);
            }
            break;
        case EnumEvtType::kStopFrame:
            if (!disableStopFrame) {
                StopFrame(event);
            }
            break;
        case EnumEvtType::kShakeScreen:
            if (!disableShakeScreen) {
                Publish(Bus::kShakeScreen, event);
            }
            break;
        case EnumEvtType::kAtkEvt:
            // The payload is the bare node, unlike the RoleEditInfo that Publish sends, so
            // listeners must unpack it differently.
            Bus::DispatchEvt(Bus::kAtkTime, Value(static_cast<Object*>(&GetNode())));
            break;
    }
}

void SkelEdit::Publish(int id, const EvtInfo& event) {
    auto info = std::make_shared<RoleEditInfo>(event, evtRoot.Get(), &GetNode());
    Bus::DispatchEvt(id, Value(info));
}

void SkelEdit::Move(const EvtInfo& event) {
    Node& node = GetNode();
    // The offset is turned by the node's rotation but not scaled. With the node at x = 5 turned
    // half round the y axis, an offset of x = 1 ends at x = 4.
    Vector3 end = node.Position() + node.Rotation() * event.pos;
    Value self(static_cast<Object*>(&node));
    Bus::DispatchEvt(Bus::kStartTrans, self);
    // The completion lambda captures the wrapped node, not this object; the tween and the action
    // are given this component as owner.
    Tweens::Move(node, end, event.transTime).SetOwner(this).OnComplete(Action(this, "EndTrans", [self] {
        Bus::DispatchEvt(Bus::kEndTrans, self);
    }));
}

void SkelEdit::StopFrame(const EvtInfo& event) {
    // With editing disabled the freeze is left to the bus listeners. In the editor it is done
    // here, on the entry of track 0.
    if (禁用编辑模式) {
        Publish(Bus::kStopFrame, event);
        return;
    }
    if (!_target) {
        return;
    }
    if (std::shared_ptr<TrackEntry> entry = _target->State().GetCurrent(0)) {
        entry->timeScale = 0;
    }
    Oru::RqTimer::In(
        event.transTime, Action(this, "ResumeStopFrame", [this] {
            // Target and entry are looked up again because either may have changed during the
            // wait.
            if (std::shared_ptr<TrackEntry> entry = _target ? _target->State().GetCurrent(0) : nullptr) {
                entry->timeScale = 1;
            }
        }));
}

void SkelEdit::ReplaceTrack(std::vector<EvtInfo> events) {
    evtInfos = std::move(events);
    isTriggers.clear();
}

void SkelEdit::ReadEvtFromFile(int id, EvtsCallback callback) {
    evtInfos.clear();
    isTriggers.clear();
    // A load still under way would otherwise finish later and overwrite the track requested now.
    if (m_load) {
        StopRoutine(m_load);
        m_load = {};
    }
    // An id known to have no file leaves the track empty, and the callback is not called.
    if (NoEvts().contains(id)) {
        return;
    }
    if (auto cached = EvtsDic().find(id); cached != EvtsDic().end()) {
        // A copy, so recording further events does not alter the cached track.
        evtInfos = cached->second;
        if (callback) {
            callback(evtInfos);
        }
        return;
    }
    if (ResolvedFile(id).empty()) {
        NoEvts().insert(id);
        return;
    }
    m_load = StartRoutine(LoadFile(id, std::move(callback)));
}

// Both parameters are taken by value because the routine outlives the call that started it.
Routine SkelEdit::LoadFile(int id, EvtsCallback callback) {
    std::string path = ResolvedFile(id);
    if (path.empty()) {
        NoEvts().insert(id);
        co_return;
    }
    // Used in log messages only; the read below takes the plain path.
    std::string address = path.find(kFileScheme) != std::string::npos ? path : kFileScheme + path;
    // Waiting a frame puts the read, and the clearing of m_load, after ReadEvtFromFile has stored
    // the routine's id.
    co_await NextFrame{};
    std::vector<std::uint8_t> bytes = Oru::FileHelper::ReadFile(path);
    // Cleared before the callback, so a new ReadEvtFromFile made from there does not try to stop
    // the routine it is running in.
    m_load = {};
    // The id is not put in NoEvts, so a later request tries the file again.
    if (bytes.empty()) {
        Log::Error("cannot read " + address);
        co_return;
    }
    std::string text(bytes.begin(), bytes.end());
    Log::KT(address + "====>>>" + text);
    ReplaceTrack(EvtInfosStruct::Parse(text).evtInfos);
    // try_emplace keeps an entry that another object's load of the same id has added meanwhile.
    EvtsDic().try_emplace(id, evtInfos);
    if (callback) {
        callback(evtInfos);
    }
}

void SkelEdit::IELoadFile(int id) {
    std::string path = ResolvedFile(id);
    if (path.empty()) {
        return;
    }
    std::vector<std::uint8_t> bytes = Oru::FileHelper::ReadFile(path);
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    DeserializeEvtFile(stream);
}

void SkelEdit::DeserializeEvtFile(std::istream& stream) {
    std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // Parsing happens before ReplaceTrack is entered, so a malformed file throws with the current
    // track untouched.
    ReplaceTrack(EvtInfosStruct::Parse(text).evtInfos);
}

void SkelEdit::SerializeEvt(std::ostream& stream) const {
    stream << EvtInfosStruct{evtInfos}.ToJson();
    stream.flush();
}

// Objects hold their own copies, so tracks in use are unaffected; the next ReadEvtFromFile goes
// back to the file.
void SkelEdit::ClearEvtsDic() {
    EvtsDic().clear();
}

// The event is placed at _curTime, the posed time; the argument `time` is a separate value stored
// with it. Effect and shake events are ignored here because they have recording methods of their
// own.
void SkelEdit::RecordEvt(EnumEvtType type, const std::string& fxIndex, float time) {
    const Vector3 zero(0.0f);
    if (type == EnumEvtType::kAtkEvt || type == EnumEvtType::kStopFrame) {
        evtInfos.emplace_back(序列化id, type, zero, zero, zero, "", _curTime, time, EnumFXPosType::kUnFollow,
                              EnumShakeLevel::kLevelNone);
    } else if (type == EnumEvtType::kTrans) {
        Node& skeleton = SkeletonNode();
        evtInfos.emplace_back(序列化id, type, skeleton.Position(), skeleton.EulerAngles(),
                              skeleton.LocalScale(), fxIndex, _curTime, time, EnumFXPosType::kUnFollow,
                              EnumShakeLevel::kLevelNone);
    }
}

// Adds one event per marker, all with the same index and time, so three markers give three
// simultaneous effects. The placement is relative to the marker's parent.
void SkelEdit::RecordFXData(EnumFXPosType type, const std::string& index) {
    if (!evtRoot) {
        return;
    }
    std::vector<Node*> markers;
    CollectMarkers(*evtRoot, markers);
    for (Node* marker : markers) {
        evtInfos.emplace_back(序列化id, EnumEvtType::kFX, marker->LocalPosition(), marker->LocalEulerAngles(),
                              marker->LocalScale(), index, _curTime, 0.0f, type, EnumShakeLevel::kLevelNone);
    }
}

void SkelEdit::RecordShakeScreenData(EnumShakeLevel lv) {
    const Vector3 zero(0.0f);
    evtInfos.emplace_back(序列化id, EnumEvtType::kShakeScreen, zero, zero, zero, "", _curTime, 0.0f,
                          EnumFXPosType::kUnFollow, lv);
}

void SkelEdit::AddSphereCollider() {
    if (!evtRoot) {
        return;
    }
    // The name is what CollectMarkers searches for, so a renamed marker is not recorded. Its scale
    // is recorded too, starting from kMarkerScale.
    Node* marker = AddGameObj(kMarkerName, evtRoot.Get());
    marker->SetLocalScale(Vector3(kMarkerScale));
    marker->AddComponent<SphereCollider>()->isTrigger = true;
}

void SkelEdit::ClearOtherSpheres() {
    if (!evtRoot) {
        return;
    }
    // Removes every child, marker or not. Counting down keeps the remaining indexes right if a
    // child leaves the list at once.
    for (int i = evtRoot->ChildCount() - 1; i >= 0; --i) {
        Destroy(evtRoot->Child(i));
    }
}

// The reverse of the conversion in BaseEdit::Update: 0.5 seconds of a 2 second clip gives 0.25. It
// relies on the length Update last stored, and the result is not clamped.
void SkelEdit::ParseRealTimeToNormal(float realTime) {
    动画进度 = curAniDuration == 0 ? 0 : realTime / curAniDuration;
}

void SkelEdit::Describe(TypeBuilder<SkelEdit>& type) {
    type.Base<BaseEdit>()
        .Field("editEvt", &SkelEdit::editEvt)
        .Field("evtRoot", &SkelEdit::evtRoot)
        .Field("disableTrans", &SkelEdit::disableTrans)
        .Field("disableFX", &SkelEdit::disableFX)
        .Field("disableStopFrame", &SkelEdit::disableStopFrame)
        .Field("disableShakeScreen", &SkelEdit::disableShakeScreen)
        .Field("isTriggers", &SkelEdit::isTriggers)
        .Method("LocalStep", &SkelEdit::LocalStep)
        .Method("ResetTrigger", &SkelEdit::ResetTrigger)
        .Method("IELoadFile", &SkelEdit::IELoadFile)
        .Method("RecordEvt", &SkelEdit::RecordEvt)
        .Method("RecordFXData", &SkelEdit::RecordFXData)
        .Method("RecordShakeScreenData", &SkelEdit::RecordShakeScreenData)
        .Method("AddSphereCollider", &SkelEdit::AddSphereCollider)
        .Method("ClearOtherSpheres", &SkelEdit::ClearOtherSpheres)
        .Method("ParseRealTimeToNormal", &SkelEdit::ParseRealTimeToNormal)
        .Static("ClearEvtsDic", &SkelEdit::ClearEvtsDic);
}
