/*
 * Binds the level's C++ classes to the names the engine's type registry knows them by, in one
 * function of plain Register calls that share no state. The paper picker's two components are not
 * in the list; RegisterScrollPaperPicker adds those.
 */
#include "level/LevelTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "level/director/StepLevel01.h"
#include "level/result/ShowCanvas.h"
#include "level/result/ShowSceneCtrl.h"
#include "level/service/LvMgr.h"
#include "level/service/PhotoCamera.h"
#include "level/service/ScriptBus.h"
#include "level/steps/BaseStep.h"
#include "level/steps/StepKinds.h"
#include "level/steps/StepManager.h"

namespace Oru {

void RegisterLevelTypes() {
    Engine::Types::Register<BaseStep>("BaseStep");
    Engine::Types::Register<EventStep>("EventStep");
    Engine::Types::Register<ConditionData>("ConditionData");
    Engine::Types::Register<ConditionStep>("ConditionStep");
    Engine::Types::Register<MoveMouldData>("MoveMouldData");
    Engine::Types::Register<MoveMouldStep>("MoveMouldStep");
    Engine::Types::Register<MoveCameraStep>("MoveCameraStep");
    Engine::Types::Register<StepInfoList>("StepInfoList");
    Engine::Types::Register<StepStatus>("StepStatus");
    Engine::Types::Register<StepManager>("StepManager");
    Engine::Types::Register<PhotoCamera>("PhotoCamera");
    Engine::Types::Register<LvMgr>("LvMgr");
    // The registered name differs from the class name here, so a lookup by name has to use
    // CrossCtxEvtManager and not ScriptBus.
    Engine::Types::Register<ScriptBus>("CrossCtxEvtManager");
    Engine::Types::Register<CutInfo>("CutInfo");
    Engine::Types::Register<TemplateInfo>("TemplateInfo");
    Engine::Types::Register<StepLevel01>("StepLevel01");
    Engine::Types::Register<ShowCanvas>("ShowCanvas");
    Engine::Types::Register<ShowSceneCtrl>("ShowSceneCtrl");
    Engine::Types::Register<BarFinishEffect>("BarFinishEffect");
}

}  // namespace Oru
