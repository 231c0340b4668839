#pragma once

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Oru {

/// Polls the publisher's remote game configuration every 5 seconds of real
/// time until it answers (once per process), then keeps its interstitial game
/// time. Lives with its scene.
class ServerManager : public Engine::Component {
public:
    static constexpr float kPollSeconds = 5;
    static constexpr int kConfigVersion = 1;
    static constexpr const char* kGameTimeKey = "zdcp";

    static inline bool isRequest = false;  ///< the configuration has answered in this process
    int de_Interstitial_Gametime = 0;      ///< the scene's default until the remote value replaces it

    static ServerManager* Instance() { return s_instance.Get(); }

    int GetInterstitial_Gametime() const { return de_Interstitial_Gametime; }
    /// The store-review switch, asked of the SDK at each call.
    bool GetAuditSwitch() const;

    static void Describe(Engine::TypeBuilder<ServerManager>& type);

private:
    void Awake() override;
    Engine::Routine Poll();
    void OnGameConfig(bool answered);

    static inline Engine::Ref<ServerManager> s_instance;
};

}  // namespace Oru
