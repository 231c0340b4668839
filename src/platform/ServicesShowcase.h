#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/gui/graphics/Text.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Oru {

/// Drives the services scene as the script package drives the bridge in the
/// game: its buttons ask for a tip, the play-again panel, a rewarded video
/// and an interstitial, and it writes what comes back into a status line.
class ServicesShowcase : public Engine::Component {
public:
    static constexpr const char* kTip = "A tip for one second";
    static constexpr const char* kRewardPlace = "reward_video";
    static constexpr const char* kInterstitialPlace = "level_end";
    static constexpr int kInterstitialLevel = 2;

    Engine::Ref<Engine::Text> status;
    Engine::Ref<Engine::Node> debugPanel;

    void ShowTip();
    void PlayAgain();
    void RewardedVideo();
    void Interstitial();
    void CloseDebugPanel();

    static void Describe(Engine::TypeBuilder<ServicesShowcase>& type);

private:
    void Say(const std::string& text);
};

}  // namespace Oru
