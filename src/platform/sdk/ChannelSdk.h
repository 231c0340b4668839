#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Rect.h"

namespace Oru {

/// How an ad opened through the channel SDK ended.
enum class SdkAdResult : int { NotReady = -1, Success = 0, Failed = 1 };

/// What the SDK tells beside the result: whether the player chose to play again.
struct SdkAdParams {
    bool playAgain = false;
};

/// The state of the survey page's resources.
enum class SurveyResState : int { UnLoad = 0, Loading = 1, Loaded = 2, LoadFail = 3 };

/// The publisher's channel SDK: the operations the game uses, and nothing more.
/// A port plugs the real library in with ChannelSdk::Use; without one the
/// game runs on LocalChannelSdk, which connects to no network and no store.
/// Every completion runs on the main thread, never inside the call that
/// started it unless said so.
class ChannelSdk {
public:
    using AdCompletion = std::function<void(SdkAdResult result, const SdkAdParams& params)>;
    using ConfigCallback = std::function<void(bool answered)>;
    using TextCompletion = std::function<void(bool ok, const std::string& info)>;
    using Attributes = std::map<std::string, std::string>;

    virtual ~ChannelSdk() = default;

    virtual std::string ChannelName() = 0;
    virtual std::string ProjectId() = 0;

    /// The callback the next remote configuration answer goes to.
    virtual void SetGameConfigCallback(ConfigCallback callback) = 0;
    virtual void RequestGameConfig(int version) = 0;
    /// A value of the remote game configuration; empty when it has none.
    virtual std::string RemoteValue(const std::string& key) = 0;
    /// A value of the SDK's own configuration; empty when it has none.
    virtual std::string ConfigValue(const std::string& key) = 0;
    /// Whether the build is under store review.
    virtual bool AuditSwitch() = 0;

    virtual void OpenUserAgreement() = 0;
    virtual void OpenPrivacyPolicy() = 0;
    virtual void OpenMoreGames() = 0;

    virtual bool AdReady(const std::string& place) = 0;
    virtual bool AdAllowedInLevel(const std::string& place, int level) = 0;
    /// Shows the ad at the place; the completion, when given, runs once.
    virtual void OpenAd(const std::string& place, AdCompletion completion) = 0;
    /// A native ad fitted to a screen rectangle (pixels, origin lower left).
    virtual void OpenNativeAd(const Engine::Rect& screen, const std::string& place) = 0;
    virtual void OpenNativeAdWhenReady(const Engine::Rect& screen, const std::string& place) = 0;
    virtual void CloseAd(const std::string& place) = 0;

    virtual bool HasExitDialog() = 0;
    virtual void OpenExitDialog() = 0;
    virtual void ExitApplication() = 0;
    virtual void CallActivityFunction(const std::string& name) = 0;

    virtual void FetchSurveyResources(TextCompletion completion) = 0;
    virtual void FetchSurveyWindowConfig(TextCompletion completion) = 0;
    virtual SurveyResState SurveyState() = 0;
    virtual void OpenSurvey(const std::string& windowId, TextCompletion completion) = 0;

    /// The SDK's statistics service.
    virtual void CustomEvent(const std::string& name, const Attributes& attributes) = 0;
    virtual void CustomEventWithLabel(const std::string& name, const std::string& label) = 0;
    virtual void LevelStart(const std::string& level) = 0;
    virtual void LevelFail(const std::string& level, const std::string& score) = 0;
    virtual void LevelFinish(const std::string& level, const std::string& score) = 0;

    /// The SDK in use; made on first use (LocalChannelSdk) unless a port set one.
    static ChannelSdk& Current();
    /// Replaces the SDK in use; null goes back to a fresh local one.
    static void Use(std::shared_ptr<ChannelSdk> sdk);
};

}  // namespace Oru
