/*
 * Drives a demo screen whose methods each trigger one platform service and, where there is an
 * outcome, report it in a status label. Ad and replay results come back through callbacks that end
 * in Say, so the label shows the latest step.
 */
#include "platform/ServicesShowcase.h"

#include "engine/scene/Node.h"
#include "platform/sdk/SdkController.h"
#include "platform/sdk/screens/SDKUseUI.h"

namespace Oru {

// Without a status label the text is dropped and the demo actions still run.
void ServicesShowcase::Say(const std::string& text) {
    if (status) {
        status->text = text;
    }
}

void ServicesShowcase::ShowTip() {
    // With no SDKUseUI instance the call does nothing.
    if (SDKUseUI* ui = SDKUseUI::Instance()) {
        ui->creatShowTips(kTip);
    }
}

void ServicesShowcase::PlayAgain() {
    if (SDKUseUI* ui = SDKUseUI::Instance()) {
        ui->OpenAgainPlayePanel(
            Engine::Action(this, "ServicesShowcase.Again", [this] { Say("Playing again"); }));
    }
}

void ServicesShowcase::RewardedVideo() {
    // Set before the ad is requested, so that a callback running during the request is not
    // overwritten by this text.
    Say("Rewarded video...");
    // Only the first flag decides the message; the second is ignored.
    SdkController::creatVideoAd(kRewardPlace, SdkController::VideoCallback(
                                                  this, "ServicesShowcase.Video", [this](bool success, bool) {
                                                      Say(success ? "Reward earned" : "No reward");
                                                  }));
}

void ServicesShowcase::Interstitial() {
    Say("Interstitial...");
    // This callback carries no result, so the text says only that the ad is over.
    SdkController::creatCPAd(
        kInterstitialPlace, kInterstitialLevel,
        Engine::Action(this, "ServicesShowcase.Inter", [this] { Say("Back from the ad"); }));
}

void ServicesShowcase::CloseDebugPanel() {
    if (debugPanel) {
        debugPanel->SetActive(false);
    }
}

// The strings are the names these members are exposed under, so renaming a C++ member leaves them
// unchanged.
void ServicesShowcase::Describe(Engine::TypeBuilder<ServicesShowcase>& type) {
    type.Field("status", &ServicesShowcase::status)
        .Field("debugPanel", &ServicesShowcase::debugPanel)
        .Method("ShowTip", &ServicesShowcase::ShowTip)
        .Method("PlayAgain", &ServicesShowcase::PlayAgain)
        .Method("RewardedVideo", &ServicesShowcase::RewardedVideo)
        .Method("Interstitial", &ServicesShowcase::Interstitial)
        .Method("CloseDebugPanel", &ServicesShowcase::CloseDebugPanel);
}

}  // namespace Oru
