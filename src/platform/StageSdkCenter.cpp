/*
 * Publishes the hub's two manager references and its query methods to the reflection layer under
 * fixed names, so code that looks them up by name depends on these strings.
 */
#include "platform/StageSdkCenter.h"

#include "platform/ads/AdManager.h"
#include "platform/analytics/AnalysisManager.h"

namespace Oru {

void StageSdkCenter::Describe(Engine::TypeBuilder<StageSdkCenter>& type) {
    type.Field("analysisMgr", &StageSdkCenter::analysisMgr)
        .Field("adMgr", &StageSdkCenter::adMgr)
        .Static("Alive", &StageSdkCenter::Alive)
        .Static("Instance", &StageSdkCenter::Instance)
        .Method("GetCurLanguage", &StageSdkCenter::GetCurLanguage)
        .Method("GetCurCountry", &StageSdkCenter::GetCurCountry);
}

}  // namespace Oru
