#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

enum class EnumEvtType { kTrans = 0, kFX = 1, kStopFrame = 2, kShakeScreen = 3, kAtkEvt = 4 };
/// Where an effect sits.
enum class EnumFXPosType { kUnFollow = 0, kFollow = 1, kTarget = 2, kSelectPos = 3 };
enum class EnumShakeLevel { kLevelNone = 0, kLevel1, kLevel2, kLevel3, kLevel4, kLevel5 };

/// One timed event of a character's event track.
struct EvtInfo {
    EnumEvtType evtType = EnumEvtType::kTrans;
    EnumFXPosType posType = EnumFXPosType::kUnFollow;
    Engine::Vector3 pos{0.0f};     ///< the move's offset, or the effect's place
    Engine::Vector3 rotate{0.0f};  ///< Euler degrees
    Engine::Vector3 scale{0.0f};
    std::string fxIndex;  ///< the effect's name
    float time = 0;       ///< seconds into the animation
    float transTime = 0;  ///< seconds of a move or a stop-frame pause
    int skillId = 0;      ///< the track that recorded it
    EnumShakeLevel shakeLv = EnumShakeLevel::kLevelNone;

    EvtInfo() = default;
    EvtInfo(int skillId, EnumEvtType evtType, Engine::Vector3 pos, Engine::Vector3 rotate,
            Engine::Vector3 scale, std::string fxIndex, float time, float transTime, EnumFXPosType posType,
            EnumShakeLevel shakeLv);

    friend bool operator==(const EvtInfo&, const EvtInfo&) = default;

    static void Describe(Engine::TypeBuilder<EvtInfo>& type);
};

/// What an event file holds. The file is UTF-8 JSON: {"evtInfos": [events]},
/// each event with the ten fields by name, enumerations as numbers and
/// vectors as {"x", "y", "z"}.
struct EvtInfosStruct {
    std::vector<EvtInfo> evtInfos;

    /// Throws std::invalid_argument when the text is not an event file.
    static EvtInfosStruct Parse(std::string_view text);
    std::string ToJson() const;
};

/// An event's payload with one node.
struct EvtCrossserArg2 {
    EvtInfo evtInfo;
    Engine::Ref<Engine::Node> trans;
};

/// An event's payload with two nodes.
struct EvtCrossserArg3 {
    EvtInfo evtInfo;
    Engine::Ref<Engine::Node> parent;
    Engine::Ref<Engine::Node> self;
};

/// What the character editor publishes with effects, shakes and stop frames.
struct RoleEditInfo {
    EvtInfo info;
    Engine::Ref<Engine::Node> parent;
    Engine::Ref<Engine::Node> self;

    RoleEditInfo() = default;
    RoleEditInfo(EvtInfo info, Engine::Node* parent, Engine::Node* self)
        : info(std::move(info)), parent(parent), self(self) {}

    static void Describe(Engine::TypeBuilder<RoleEditInfo>& type);
};
