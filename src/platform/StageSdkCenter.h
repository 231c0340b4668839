#pragma once

#include <string>

#include "core/lifetime/SingletonComponents.h"
#include "engine/base/Object.h"
#include "engine/base/Value.h"
#include "engine/reflect/TypeBuilder.h"

namespace Oru {

class AdManager;
class AnalysisManager;

/// The persistent hub of the platform services: it holds the ad facade and
/// the analytics fan-out that the scene placed, and does no work itself.
class StageSdkCenter : public SingletonCompBehaviorNoDestroy<StageSdkCenter> {
public:
    Engine::Ref<AnalysisManager> analysisMgr;
    Engine::Ref<AdManager> adMgr;

    static bool Alive() { return Instance() != nullptr; }
    void StartInitSdk(const Engine::Value& /*data*/) {}
    std::string GetCurLanguage() const { return {}; }
    std::string GetCurCountry() const { return {}; }

    static void Describe(Engine::TypeBuilder<StageSdkCenter>& type);
};

}  // namespace Oru
