/*
 * Gives every step the two label tables for its hint and tip kinds, and describes the fields and
 * the four step calls that reflection can reach by name.
 */
#include "level/steps/BaseStep.h"

namespace Oru {

// Each step copies both tables, so changing one step's list leaves the shared static tables and
// the other steps alone.
BaseStep::BaseStep() : enumTutorialDesc(TutorialEntries()), enumTipDesc(TipEntries()) {}

const EnumEntries& BaseStep::TutorialEntries() {
    static const EnumEntries entries = {
        {"", 0},
        {"胶带操作提示", 1},
        {"贴纸操作提示", 2},
        {"盖章操作提示", 3},
        {"剪切操作提示", 4},
        {"打孔操作提示", 5},
        {"选纸操作提示", 6},
        {"撕页操作提示", 7},
    };
    return entries;
}

const EnumEntries& BaseStep::TipEntries() {
    static const EnumEntries entries = {
        {"无提示", 0}, {"拔键", 1}, {"扫描", 2}, {"按键", 3}, {"混合", 4},
    };
    return entries;
}

void BaseStep::Describe(Engine::TypeBuilder<BaseStep>& type) {
    type.Base<Engine::Component>()
        .Field("tutorialType", &BaseStep::tutorialType)
        .Field("tipType", &BaseStep::tipType)
        .Field("status", &BaseStep::status)
        .Method("Init", &BaseStep::Init)
        .Method("StartCarryOut", &BaseStep::StartCarryOut)
        .Method("EndCarryOut", &BaseStep::EndCarryOut)
        .Method("Manual", &BaseStep::Manual);
}

}  // namespace Oru
