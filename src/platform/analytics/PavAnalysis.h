#pragma once

#include <string>

#include "platform/analytics/AnalysisManager.h"

namespace Oru {

/// The provider for the outside statistics SDK: events (behind `toggle`)
/// and level results (always). A level text that is no whole number counts
/// as level 1.
class PavAnalysis : public BaseAnalysis {
public:
    std::string androidKey;  ///< the SDK's application key
    std::string iOSKey;

    void Init() override;
    void Track(const std::string& evt) override;
    void TrackWithArgs(const std::string& evt, const AnalysisArgs& args) override;
    void LevelStart(const std::string& level) override;
    void LevelComplete(const std::string& level) override;
    void LevelFailed(const std::string& level) override;
    void RewardVideoEnd(const AnalysisArgs& /*args*/) override {}
    void TkUser(const std::string& /*method*/, const AnalysisArgs& /*args*/) override {}
    void RecordToOstrane(const std::string& /*className*/, EnumSameClassType /*sameClassType*/,
                         const AnalysisArgs& /*args*/) override {}

    static void Describe(Engine::TypeBuilder<PavAnalysis>& type);
};

}  // namespace Oru
