/*
 * Runs a level's step groups one after another, driven by "NextStep" events from either bus.
 * StartSteps prepares the steps, NextStep announces a group and schedules it, and NextCallback
 * counts finished steps until the group is complete and then requests the next. Three counters
 * carry the state: m_stepIndex is the group to run, m_curIndex the group last announced and
 * m_finishNum the finishes counted so far. Skip and SetStepIndex move the first without the
 * second.
 */
#include "level/steps/StepManager.h"

#include <string>

#include "core/events/EventBuses.h"
#include "core/log/Log.h"
#include "core/time/RqTimer.h"

namespace Oru {

namespace {
constexpr int kFlag = 1;  ///< the payload of "StartSteps" and "FinishSteps"
}

StepInfoList::StepInfoList() : enumDesc(PlayTypeEntries()) {}

const EnumEntries& StepInfoList::PlayTypeEntries() {
    static const EnumEntries entries = {
        {"触发事件", 0}, {"前置条件", 1}, {"移动模型", 2},  {"移动相机", 3},
        {"相对相机", 4}, {"移动旋转", 5}, {"设置激活", 6},  {"展示键帽", 7},
        {"开(关)灯", 8}, {"敲碎键帽", 9}, {"清理键帽", 10}, {"敲碎键盘", 11},
    };
    return entries;
}

void StepManager::Start() {
    MainCtxEvtManager::AddEvtListener(StepMacro::NEXT_STEP, EvtListener(this, &StepManager::NextCallback));
    CrossCtxEvtManager::AddNoArgEvtListener(StepMacro::NEXT_STEP,
                                            EvtListener(this, &StepManager::NextCallback));
}

void StepManager::OnDestroy() {
    stepList.clear();
    // Removal builds its listeners from the same object and method as Start did, so the two places
    // must be changed together.
    MainCtxEvtManager::RemoveEvtListener(StepMacro::NEXT_STEP, EvtListener(this, &StepManager::NextCallback));
    CrossCtxEvtManager::RemoveNoArgEvtListener(StepMacro::NEXT_STEP,
                                               EvtListener(this, &StepManager::NextCallback));
}

// All groups are initialised before the first one starts, since a step may record its state in
// Init, as MoveCameraStep does with its angles. With no groups, "StartStep" goes out as 1 of 0 and
// "FinishSteps" follows at once.
void StepManager::StartSteps() {
    ResetIndex();
    for (const auto& group : stepList) {
        for (const Engine::Ref<BaseStep>& step : group->baseHandleList) {
            step->Init();
            step->SetEnabled(false);
        }
    }
    if (isDebug) {
        Log::MPQ("步骤管理器启动");
    }
    MainCtxEvtManager::PubEvt(StepMacro::START_STEPS, kFlag);
    CrossCtxEvtManager::PubEvt(StepMacro::START_STEPS, kFlag);
    NextStep();
}

void StepManager::ResetIndex() {
    m_stepIndex = 0;
    m_curIndex = 0;
    m_finishNum = 0;
}

void StepManager::NextStep() {
    m_curIndex = m_stepIndex;
    if (isDebug) {
        Log::MPQ("步骤 " + std::to_string(m_curIndex + 1) + "/" + std::to_string(GroupCount()) + " 开始");
    }
    PublishStatus(StepMacro::START_STEP);
    if (m_stepIndex == GroupCount()) {
        PublishFinished();
        return;
    }
    m_finishNum = 0;
    std::shared_ptr<StepInfoList> group = stepList[m_stepIndex];
    // The action captures the group itself, not its index, so a Skip during the delay does not
    // change which group starts, and clearing stepList does not free it.
    RqTimer::In(group->delayTime, Engine::Action(this, "StartGroup", [this, group] { StartGroup(group); }));
}

void StepManager::StartGroup(const std::shared_ptr<StepInfoList>& group) {
    for (int index = 0; index < static_cast<int>(group->baseHandleList.size()); ++index) {
        StartCarryOut(*group, index);
        if (!group->parall) {
            break;
        }
    }
}

void StepManager::StartCarryOut(const StepInfoList& group, int index) {
    if (index < 0 || index >= static_cast<int>(group.baseHandleList.size())) {
        return;
    }
    BaseStep* step = group.baseHandleList[index].Get();
    step->SetEnabled(true);
    step->StartCarryOut();
}

void StepManager::EndCarryOut(const StepInfoList& group, int index) {
    // NextCallback counts on this check: for an empty serial group, the first "NextStep" asks to
    // end index 0 of 0 steps.
    if (index < 0 || index >= static_cast<int>(group.baseHandleList.size())) {
        return;
    }
    BaseStep* step = group.baseHandleList[index].Get();
    if (isDebug) {
        Log::MPQ("完成具体行为" + std::to_string(m_stepIndex + 1) + "_" + std::to_string(index + 1));
        Log::MPQ("结束引导步骤:" + std::to_string(static_cast<int>(step->tutorialType)));
    }
    step->EndCarryOut();
    step->SetEnabled(false);
}

void StepManager::NextCallback() {
    ++m_finishNum;
    if (m_stepIndex >= GroupCount()) {
        return;
    }
    std::shared_ptr<StepInfoList> group = stepList[m_stepIndex];
    const int size = static_cast<int>(group->baseHandleList.size());
    // A serial group moves on one step per event. With three steps, the first event ends step 0
    // and starts 1, the second ends 1 and starts 2, and the third ends 2 and goes on to
    // completion. A parallel group only counts here and ends its steps together below.
    if (!group->parall) {
        const int n = m_finishNum;
        if (n < size) {
            if (n > 0) {
                EndCarryOut(*group, n - 1);
            }
            StartCarryOut(*group, n);
        } else {
            EndCarryOut(*group, n - 1);
        }
    }
    if (m_stepIndex != m_curIndex && group->parall) {
        m_finishNum = size;  // a parallel group reached by Skip and never started
    }
    if (m_finishNum < size) {
        return;
    }
    if (group->parall) {
        for (int index = 0; index < size; ++index) {
            EndCarryOut(*group, index);
        }
    }
    if (isDebug) {
        Log::MPQ("步骤 " + std::to_string(m_curIndex + 1) + "/" + std::to_string(GroupCount()) + " 完成");
    }
    PublishStatus(StepMacro::FINISH_STEP);
    // The last group reports the end here and rewinds the counters, without announcing a further
    // group through NextStep.
    if (m_stepIndex == GroupCount() - 1 && m_finishNum == size) {
        PublishFinished();
        ResetIndex();
        return;
    }
    ++m_stepIndex;
    NextStep();
}

// Only counters move: nothing is started, ended or published here, and the next "NextStep" event
// acts on the new index. One call leaves at most one group: in a group of two with none finished,
// Skip(5) stops after two rounds with m_stepIndex one higher.
void StepManager::Skip(int skipCnt) {
    for (int i = 0; i < skipCnt; ++i) {
        ++m_finishNum;
        if (m_stepIndex >= GroupCount()) {
            return;
        }
        if (m_finishNum >= static_cast<int>(stepList[m_stepIndex]->baseHandleList.size())) {
            ++m_stepIndex;
            return;
        }
    }
}

void StepManager::PublishStatus(const char* event) const {
    // Each bus gets its own record, so a listener on one cannot alter what the other delivers.
    auto status = [this] {
        auto record = std::make_shared<StepStatus>();
        record->CurIndex = m_curIndex + 1;
        record->AllIndex = GroupCount();
        return Engine::Value(record);
    };
    CrossCtxEvtManager::PubEvt(event, status());
    MainCtxEvtManager::PubEvt(event, status());
}

void StepManager::PublishFinished() {
    if (isDebug) {
        Log::MPQ("步骤管理器停止");
    }
    CrossCtxEvtManager::PubEvt(StepMacro::FINISH_STEPS, kFlag);
    MainCtxEvtManager::PubEvt(StepMacro::FINISH_STEPS, kFlag);
}

void StepInfoList::Describe(Engine::TypeBuilder<StepInfoList>& type) {
    type.Constructor()
        .Field("description", &StepInfoList::description)
        .Field("delayTime", &StepInfoList::delayTime)
        .Field("parall", &StepInfoList::parall)
        .Field("playType", &StepInfoList::playType)
        .Field("baseHandleList", &StepInfoList::baseHandleList);
}

void StepStatus::Describe(Engine::TypeBuilder<StepStatus>& type) {
    type.Constructor().Field("CurIndex", &StepStatus::CurIndex).Field("AllIndex", &StepStatus::AllIndex);
}

void StepManager::Describe(Engine::TypeBuilder<StepManager>& type) {
    type.Base<Engine::Component>()
        .Field("stepList", &StepManager::stepList)
        .Field("isDebug", &StepManager::isDebug)
        .Property("StepIndex", &StepManager::StepIndex, &StepManager::SetStepIndex)
        .Method("StartSteps", &StepManager::StartSteps)
        .Method("Skip", &StepManager::Skip)
        .Method("ResetIndex", &StepManager::ResetIndex);
}

}  // namespace Oru
