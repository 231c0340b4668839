#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "level/steps/BaseStep.h"

namespace Oru {

/// The event names of the step machine.
struct StepMacro {
    static constexpr const char* START_STEPS = "StartSteps";
    static constexpr const char* FINISH_STEPS = "FinishSteps";
    static constexpr const char* START_STEP = "StartStep";
    static constexpr const char* FINISH_STEP = "FinishStep";
    static constexpr const char* NEXT_STEP = "NextStep";
    static constexpr const char* DO_STEP = "DoStep";
    static constexpr const char* EVENT_STEP = "EventStep";
    static constexpr const char* CONDITION_STEP = "ConditionStep";
    static constexpr const char* MOVE_MOULD_STEP = "MoveMouldStep";
};

/// The editor's label of a group's purpose; it selects no behaviour.
enum class EnumPlayType : int {
    kEvent = 0,
    kCondition = 1,
    kMoveMould = 2,
    kMoveCamera = 3,
    kMoveRelativeCamera = 4,
    kMoveRotate = 5,
    kSetActive = 6,
    kShowKey = 7,
    kTurnLight = 8,
    kBrokenKey = 9,
    kCleanKey = 10,
    kBrokenKeyboard = 11,
};

/// One step group: a delay, serial or parallel, and its steps in order.
struct StepInfoList {
    std::string description;  ///< the editor's label; never read at run time
    float delayTime = 0;      ///< seconds between the request and the first step
    bool parall = false;      ///< all steps start together
    EnumPlayType playType = EnumPlayType::kEvent;
    std::vector<Engine::Ref<BaseStep>> baseHandleList;
    EnumEntries enumDesc;

    StepInfoList();

    static const EnumEntries& PlayTypeEntries();
    static void Describe(Engine::TypeBuilder<StepInfoList>& type);
};

/// Payload of "StartStep" and "FinishStep": the 1-based group number and the
/// number of groups.
struct StepStatus {
    int CurIndex = 0;
    int AllIndex = 0;

    static void Describe(Engine::TypeBuilder<StepStatus>& type);
};

/// Plays a level's step groups in order. A group starts after its delay (never
/// inside the publication that completed the one before), its first step or,
/// when parallel, all of them; every "NextStep" on either bus counts one
/// finished step; a complete group ends its steps, is reported and the next
/// one is requested. Progress goes out on both buses for the scripts.
class StepManager : public Engine::Component {
public:
    std::vector<std::shared_ptr<StepInfoList>> stepList;
    bool isDebug = false;  ///< progress lines on the developer channel

    /// Resets, initialises and disables every step, then starts the first group.
    void StartSteps();
    /// Counts steps of the current group as finished without running them.
    void Skip(int skipCnt);
    void ResetIndex();
    void StartCarryOut(const StepInfoList& group, int index);
    void EndCarryOut(const StepInfoList& group, int index);

    int StepIndex() const { return m_stepIndex; }
    void SetStepIndex(int index) { m_stepIndex = index; }
    int CurIndex() const { return m_curIndex; }
    int FinishNum() const { return m_finishNum; }

    static void Describe(Engine::TypeBuilder<StepManager>& type);

private:
    void Start() override;
    void OnDestroy() override;

    int GroupCount() const { return static_cast<int>(stepList.size()); }
    void NextStep();
    void NextCallback();
    void StartGroup(const std::shared_ptr<StepInfoList>& group);
    void PublishStatus(const char* event) const;
    void PublishFinished();

    int m_stepIndex = 0;
    int m_curIndex = 0;
    int m_finishNum = 0;
};

}  // namespace Oru
