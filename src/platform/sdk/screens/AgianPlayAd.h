#pragma once

#include "engine/base/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Oru {

enum class ActiveType : int { coins = 0, supplies = 1 };

/// What playing again costs.
struct AgainPlayInfo {
    ActiveType m_type = ActiveType::coins;
    int m_price = 0;

    static void Describe(Engine::TypeBuilder<AgainPlayInfo>& type);
};

/// The play-again panel: its OK button runs the callback it was handed, once,
/// and hides the panel.
class AgianPlayAd : public Engine::Component {
public:
    int _price = 0;
    Engine::Action Callback;

    void RefreshUI(Engine::Action callback) { Callback = std::move(callback); }
    void refreshIcon() {}
    void OnOkButon();

    static void Describe(Engine::TypeBuilder<AgianPlayAd>& type);
};

}  // namespace Oru
