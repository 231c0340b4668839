/*
 * Asks the SDK for the remote configuration until an answer sets isRequest, which ends the poll.
 * The answer's text is then read as the interstitial time.
 */
#include "platform/sdk/ServerManager.h"

#include <charconv>

#include "core/log/Console.h"
#include "platform/sdk/ChannelSdk.h"

namespace Oru {

void ServerManager::Awake() {
    s_instance = Engine::Ref<ServerManager>(this);
    StartRoutine(Poll());
}

Engine::Routine ServerManager::Poll() {
    while (!isRequest) {
        // The callback may outlive this component, so it holds a Ref and checks it before use.
        Engine::Ref<ServerManager> self(this);
        ChannelSdk& sdk = ChannelSdk::Current();
        sdk.SetGameConfigCallback([self](bool answered) {
            if (self) {
                self->OnGameConfig(answered);
            }
        });
        // An SDK that answers as soon as the callback is set needs no request.
        if (isRequest) {
            break;
        }
        sdk.RequestGameConfig(kConfigVersion);
        co_await Engine::RealSeconds{kPollSeconds};
    }
}

// A value that is no decimal number stops the poll and keeps the stored time.
void ServerManager::OnGameConfig(bool answered) {
    if (!answered) {
        return;
    }
    isRequest = true;
    std::string text = ChannelSdk::Current().RemoteValue(kGameTimeKey);
    int seconds = 0;
    const char* end = text.data() + text.size();
    // The whole text must be a number that fits an int: "30" passes, while "30s" stops early and
    // is refused.
    auto [stop, error] = std::from_chars(text.data(), end, seconds);
    if (text.empty() || error != std::errc() || stop != end) {
        return;
    }
    // Zero and negative numbers parse but leave the stored time alone.
    if (seconds > 0) {
        de_Interstitial_Gametime = seconds;
    }
    Console::Info("获取插屏时间============" + std::to_string(de_Interstitial_Gametime));
}

bool ServerManager::GetAuditSwitch() const {
    return ChannelSdk::Current().AuditSwitch();
}

void ServerManager::Describe(Engine::TypeBuilder<ServerManager>& type) {
    type.Field("de_Interstitial_Gametime", &ServerManager::de_Interstitial_Gametime)
        .Static("Instance", &ServerManager::Instance)
        .Method("GetInterstitial_Gametime", &ServerManager::GetInterstitial_Gametime)
        .Method("GetAuditSwitch", &ServerManager::GetAuditSwitch);
}

}  // namespace Oru
