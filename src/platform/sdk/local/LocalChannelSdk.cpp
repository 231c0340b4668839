/*
 * Plays the part of a channel SDK without network or store: settings supply the channel, the
 * remote values and whether ads load, cards stand in for ads, pages and the survey, and statistics
 * go to the log. One card shows at a time, so each method that opens one checks Card() first and
 * then goes through Show. Banners and native ads draw nothing and are only noted by place name in
 * m_open. Several completions run inside the call that was given them, so callers must have their
 * state ready beforehand.
 */
#include "platform/sdk/local/LocalChannelSdk.h"

#include "core/log/Log.h"
#include "core/settings/AppSettings.h"
#include "engine/input/Input.h"

namespace Oru {
namespace {

constexpr const char* kBannerPlace = "banner";
constexpr const char* kSurveyWindow = "1";
constexpr const char* kFinish = "Finish";
constexpr const char* kClose = "Close";

const CardText kAdCard{"Advertisement",
                       "No ad network is connected on this machine:\nthis card stands in for the ad.\n\n"
                       "Finish it as if watched to the end,\nor close it early.",
                       kFinish, kClose};
const CardText kSurveyCard{"Survey", "How do you like the book so far?\n\nSend the survey or close it.",
                           "Send", kClose};

// Each pair gets a leading space so that the result can follow the event name directly. The map is
// sorted by key: b=2 and a=1 give " a=1 b=2", and no attributes give an empty text.
std::string Joined(const ChannelSdk::Attributes& attributes) {
    std::string text;
    for (const auto& [key, value] : attributes) {
        text.append(" ").append(key).append("=").append(value);
    }
    return text;
}

}  // namespace

std::string LocalChannelSdk::ChannelName() {
    return AppSettings::Current().channel;
}

std::string LocalChannelSdk::ProjectId() {
    return AppSettings::Current().projectId;
}

void LocalChannelSdk::RequestGameConfig(int /*version*/) {
    // Calls a copy, so that a handler which sets another callback does not destroy the function
    // that is still running.
    if (ConfigCallback callback = m_configCallback) {
        callback(true);
    }
}

std::string LocalChannelSdk::RemoteValue(const std::string& key) {
    const auto& values = AppSettings::Current().remoteValues;
    // Uses find because indexing a map would add the missing key to the settings.
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

// The local SDK has no configuration of its own beside the remote values.
std::string LocalChannelSdk::ConfigValue(const std::string& key) {
    return RemoteValue(key);
}

void LocalChannelSdk::OpenUserAgreement() {
    ShowPage("User agreement",
             "Folio is a game about decorating a paper book.\nPlay it, share your pages, and enjoy.\n\n"
             "No store or publisher account is connected\non this machine.");
}

void LocalChannelSdk::OpenPrivacyPolicy() {
    ShowPage("Privacy policy",
             "Your book, photos and settings stay on this machine.\n\nNothing is sent anywhere unless the\n"
             "game's settings name an analytics server.");
}

void LocalChannelSdk::OpenMoreGames() {
    ShowPage("More games", "No store is connected on this machine,\nso there is nothing more to show here.");
}

bool LocalChannelSdk::AdReady(const std::string& /*place*/) {
    return AppSettings::Current().adsLoad;
}

bool LocalChannelSdk::AdAllowedInLevel(const std::string& /*place*/, int /*level*/) {
    return true;
}

void LocalChannelSdk::OpenAd(const std::string& place, AdCompletion completion) {
    // A banner needs no card and does not depend on adsLoad; its completion is not run.
    if (place == kBannerPlace) {
        m_open.insert(place);
        return;
    }
    // Covers both an ad that is not loaded and a card already on screen. In the second case
    // AdReady still says true, so a caller that checked it can get NotReady here.
    if (!AdReady(place) || Card()) {
        if (completion) {
            completion(SdkAdResult::NotReady, {});
        }
        return;
    }
    // The completion is copied into the answer, as the press comes long after this call. Finish
    // gives Success and Close gives Failed; playAgain keeps its default of false. A card closed by
    // code runs no completion.
    Show(kAdCard, [completion](bool watched) {
        if (completion) {
            completion(watched ? SdkAdResult::Success : SdkAdResult::Failed, {});
        }
    });
}

void LocalChannelSdk::OpenNativeAd(const Engine::Rect& /*screen*/, const std::string& place) {
    // A set, so opening the same place twice still takes only one CloseAd.
    m_open.insert(place);
}

void LocalChannelSdk::OpenNativeAdWhenReady(const Engine::Rect& screen, const std::string& place) {
    OpenNativeAd(screen, place);
}

void LocalChannelSdk::CloseAd(const std::string& place) {
    // Only forgets the place name: a card showing an ad is not in m_open and stays up. An unknown
    // place is ignored.
    m_open.erase(place);
}

void LocalChannelSdk::ExitApplication() {
    Engine::Input::RequestQuit();
}

void LocalChannelSdk::CallActivityFunction(const std::string& name) {
    Log::OLA("no platform activity here for ", name);
}

void LocalChannelSdk::FetchSurveyResources(TextCompletion completion) {
    // Set before the completion, so that code run from it already finds the resources loaded.
    m_surveyState = SurveyResState::Loaded;
    if (completion) {
        completion(true, "");
    }
}

void LocalChannelSdk::FetchSurveyWindowConfig(TextCompletion completion) {
    if (completion) {
        completion(true, kSurveyWindow);
    }
}

void LocalChannelSdk::OpenSurvey(const std::string& /*windowId*/, TextCompletion completion) {
    if (Card()) {
        return;
    }
    Show(kSurveyCard, [completion](bool sent) {
        if (completion) {
            // The info text repeats the outcome: true comes with "sent", false with "closed".
            completion(sent, sent ? "sent" : "closed");
        }
    });
}

void LocalChannelSdk::CustomEvent(const std::string& name, const Attributes& attributes) {
    Log::OLA("statistics event ", name + Joined(attributes));
}

void LocalChannelSdk::CustomEventWithLabel(const std::string& name, const std::string& label) {
    Log::OLA("statistics event ", name, label);
}

void LocalChannelSdk::LevelStart(const std::string& level) {
    Log::OLA("statistics level start ", level);
}

void LocalChannelSdk::LevelFail(const std::string& level, const std::string& score) {
    Log::OLA("statistics level failed ", level, score);
}

void LocalChannelSdk::LevelFinish(const std::string& level, const std::string& score) {
    Log::OLA("statistics level finished ", level, score);
}

void LocalChannelSdk::ShowPage(const std::string& title, const std::string& body) {
    if (!Card()) {
        // The empty decline text leaves a single centred Close button, which is the accept button;
        // with no answer given, pressing it just removes the card. While another card is up the
        // page is not shown or queued.
        Show({title, body, kClose, ""}, nullptr);
    }
}

void LocalChannelSdk::Show(const CardText& text, LocalCard::Answer answer) {
    // Replaces the card remembered before without closing it, so callers check Card() first.
    m_card = LocalCard::Open(text, std::move(answer));
}

}  // namespace Oru
