#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

/// What a timed event of a character's animation does.
enum class EnumEvtType : int { kTrans = 0, kFX = 1, kStopFrame = 2, kShakeScreen = 3, kAtkEvt = 4 };
/// Where an effect sits.
enum class EnumFXPosType : int { kUnFollow = 0, kFollow = 1, kTarget = 2, kSelectPos = 3 };
enum class EnumShakeLevel : int {
    kLevelNone = 0,
    kLevel1 = 1,
    kLevel2 = 2,
    kLevel3 = 3,
    kLevel4 = 4,
    kLevel5 = 5
};

/// One timed event of a character's event track, as stored in its event file.
struct EvtInfo {
    EnumEvtType evtType = EnumEvtType::kTrans;
    EnumFXPosType posType = EnumFXPosType::kUnFollow;
    Engine::Vector3 pos{0.0f};     ///< move offset, or the effect's position
    Engine::Vector3 rotate{0.0f};  ///< Euler angles in degrees
    Engine::Vector3 scale{0.0f};
    std::string fxIndex;  ///< the effect's name
    float time = 0;       ///< seconds into the animation
    float transTime = 0;  ///< seconds a move or a stop-frame pause lasts
    int skillId = 0;      ///< the track that recorded it
    EnumShakeLevel shakeLv = EnumShakeLevel::kLevelNone;

    EvtInfo() = default;
    EvtInfo(int skillId, EnumEvtType evtType, Engine::Vector3 pos, Engine::Vector3 rotate,
            Engine::Vector3 scale, std::string fxIndex, float time, float transTime, EnumFXPosType posType,
            EnumShakeLevel shakeLv)
        : evtType(evtType),
          posType(posType),
          pos(pos),
          rotate(rotate),
          scale(scale),
          fxIndex(std::move(fxIndex)),
          time(time),
          transTime(transTime),
          skillId(skillId),
          shakeLv(shakeLv) {}
};

/// What an event file holds.
struct EvtInfosStruct {
    std::vector<EvtInfo> evtInfos;
};
