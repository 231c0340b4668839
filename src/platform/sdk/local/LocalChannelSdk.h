#pragma once

#include <set>
#include <string>

#include "engine/base/Object.h"
#include "platform/sdk/ChannelSdk.h"
#include "platform/sdk/local/LocalCard.h"

namespace Oru {

/// The channel SDK of a machine without the publisher's library. Channel,
/// project id and remote values come from the settings; ads are ready only
/// when the settings say "adsLoad". An ad, a page and the survey show as a
/// plain card the player finishes or dismisses; banners and native ads have
/// nowhere to show and are only remembered. Statistics go to the log file.
/// It connects to no network and no store, and it has no exit dialog, so the
/// game's own exit panel is used. Completions of the configuration and the
/// survey's resources run inside the call.
class LocalChannelSdk : public ChannelSdk {
public:
    std::string ChannelName() override;
    std::string ProjectId() override;

    void SetGameConfigCallback(ConfigCallback callback) override { m_configCallback = std::move(callback); }
    /// Answers at once: true, the settings' remote values are the configuration.
    void RequestGameConfig(int version) override;
    std::string RemoteValue(const std::string& key) override;
    std::string ConfigValue(const std::string& key) override;
    bool AuditSwitch() override { return false; }

    void OpenUserAgreement() override;
    void OpenPrivacyPolicy() override;
    void OpenMoreGames() override;

    bool AdReady(const std::string& place) override;
    bool AdAllowedInLevel(const std::string& place, int level) override;
    void OpenAd(const std::string& place, AdCompletion completion) override;
    void OpenNativeAd(const Engine::Rect& screen, const std::string& place) override;
    void OpenNativeAdWhenReady(const Engine::Rect& screen, const std::string& place) override;
    void CloseAd(const std::string& place) override;

    bool HasExitDialog() override { return false; }
    void OpenExitDialog() override {}
    void ExitApplication() override;
    void CallActivityFunction(const std::string& name) override;

    void FetchSurveyResources(TextCompletion completion) override;
    void FetchSurveyWindowConfig(TextCompletion completion) override;
    SurveyResState SurveyState() override { return m_surveyState; }
    void OpenSurvey(const std::string& windowId, TextCompletion completion) override;

    void CustomEvent(const std::string& name, const Attributes& attributes) override;
    void CustomEventWithLabel(const std::string& name, const std::string& label) override;
    void LevelStart(const std::string& level) override;
    void LevelFail(const std::string& level, const std::string& score) override;
    void LevelFinish(const std::string& level, const std::string& score) override;

    /// Places whose banner or native ad is open.
    const std::set<std::string>& OpenPlaces() const { return m_open; }
    /// The card on screen (ad, page or survey), or null.
    LocalCard* Card() const {
        LocalCard* card = m_card.Get();
        return card && !card->Closed() ? card : nullptr;
    }

private:
    void ShowPage(const std::string& title, const std::string& body);
    void Show(const CardText& text, LocalCard::Answer answer);

    ConfigCallback m_configCallback;
    SurveyResState m_surveyState = SurveyResState::UnLoad;
    std::set<std::string> m_open;
    Engine::Ref<LocalCard> m_card;
};

}  // namespace Oru
