#pragma once

#include "engine/base/Object.h"
#include "engine/gui/graphics/Text.h"
#include "engine/gui/widgets/Button.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Oru {

/// A button that opens the privacy policy or the user agreement, or a label
/// with the feedback contact of the channel.
class UserAndPrivacyButton : public Engine::Component {
public:
    enum class ButttonState : int { NONE = 0, UserAgreement = 1, PrivacyPolicy = 2, Feedback = 3 };

    Engine::Ref<Engine::Button> _button;  ///< found on the node at start
    Engine::Ref<Engine::Text> _text;
    ButttonState m_type = ButttonState::NONE;

    void OnButtonClick();

    static void Describe(Engine::TypeBuilder<UserAndPrivacyButton>& type);

private:
    void Start() override;
};

/// A label that shows the channel's feedback contact, then its node.
class ADAndEvendCtrl : public Engine::Component {
public:
    bool isvis = false;

    static void Describe(Engine::TypeBuilder<ADAndEvendCtrl>& type);

private:
    void Start() override;
};

/// Ad defaults a scene may carry; nothing in the game reads them.
class UsersTapCtr : public Engine::Component {
public:
    int de_Adtime = 70;
    float de_Resoursemultiple = 1;
    int de_UserTpa_level_min = 1;
    int de_UserTpa_level_max = 5;
    int de_UserTpa_level = 1;

    static UsersTapCtr* Instance() { return s_instance.Get(); }
    int UserTpa_level() const { return de_UserTpa_level; }
    /// Kept as the scenes expect: assigning changes nothing.
    void SetUserTpa_level(int /*value*/) {}

    static void Describe(Engine::TypeBuilder<UsersTapCtr>& type);

private:
    void Awake() override { s_instance = Engine::Ref<UsersTapCtr>(this); }

    static inline Engine::Ref<UsersTapCtr> s_instance;
};

/// A marker without behaviour.
class UpdateInfo : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UpdateInfo>& type);
};

}  // namespace Oru
