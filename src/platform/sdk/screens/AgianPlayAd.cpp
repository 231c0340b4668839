/*
 * Handles the OK press of the play-again panel and publishes the panel's members to the engine by
 * name.
 */
#include "platform/sdk/screens/AgianPlayAd.h"

#include "engine/scene/Node.h"

namespace Oru {

void AgianPlayAd::OnOkButon() {
    // Taken out before the panel hides and the callback runs, so a callback that hands over a new
    // action keeps it.
    Engine::Action callback = std::move(Callback);
    Callback = {};
    GetNode().SetActive(false);
    if (callback) {
        callback();
    }
}

void AgainPlayInfo::Describe(Engine::TypeBuilder<AgainPlayInfo>& type) {
    type.Field("m_type", &AgainPlayInfo::m_type).Field("m_price", &AgainPlayInfo::m_price).Constructor();
}

void AgianPlayAd::Describe(Engine::TypeBuilder<AgianPlayAd>& type) {
    type.Field("_price", &AgianPlayAd::_price)
        .Method("RefreshUI", &AgianPlayAd::RefreshUI)
        .Method("refreshIcon", &AgianPlayAd::refreshIcon)
        .Method("OnOkButon", &AgianPlayAd::OnOkButon);
}

}  // namespace Oru
