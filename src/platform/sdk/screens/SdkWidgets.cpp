/*
 * Fills in the small SDK widgets that scenes carry: the agreement and policy buttons, and the
 * labels with the feedback contact. Both label types take their text from one helper that picks
 * the contact by channel when the widget starts. The remaining types only publish their members to
 * the engine.
 */
#include "platform/sdk/screens/SdkWidgets.h"

#include "engine/scene/Node.h"
#include "platform/sdk/SdkController.h"

namespace Oru {
namespace {

/// The channel's feedback contact; `chatLabel` is how the oppo channels say it.
std::string FeedbackText(const char* chatLabel) {
    if (SdkController::GetchannelType(channelType::oppo)) {
        return chatLabel + std::string(SdkController::kServiceChatNumber);
    }
    // vivo shows the address alone; chatLabel is used for oppo only.
    if (SdkController::GetchannelType(channelType::vivo)) {
        return SdkController::GetVivoEmail();
    }
    // On other channels the contact is empty, so a feedback label goes blank.
    return {};
}

}  // namespace

void UserAndPrivacyButton::Start() {
    // The button is optional, so the same component also works on a node that is only a label.
    if (auto* button = GetComponent<Engine::Button>()) {
        _button = Engine::Ref<Engine::Button>(button);
        button->onClick.AddListener(Engine::Delegate<void(const Engine::Value&)>(
            this, "UserAndPrivacyButton.OnButtonClick", [this](const Engine::Value&) { OnButtonClick(); }));
    }
    // Only the Feedback type overwrites its text; the others keep what the scene gave them.
    if (m_type == ButttonState::Feedback && _text) {
        _text->text = FeedbackText("客服QQ：");
    }
}

void UserAndPrivacyButton::OnButtonClick() {
    // NONE and Feedback match neither branch, so pressing them does nothing.
    if (m_type == ButttonState::PrivacyPolicy) {
        SdkController::PrivacyPolicy();
    } else if (m_type == ButttonState::UserAgreement) {
        SdkController::UserAgreementBy();
    }
}

void UserAndPrivacyButton::Describe(Engine::TypeBuilder<UserAndPrivacyButton>& type) {
    type.Field("_text", &UserAndPrivacyButton::_text)
        .Field("m_type", &UserAndPrivacyButton::m_type)
        .Method("OnButtonClick", &UserAndPrivacyButton::OnButtonClick);
}

void ADAndEvendCtrl::Start() {
    // Replaces whatever text the scene gave the label, even when the contact is empty.
    if (auto* label = GetComponent<Engine::Text>()) {
        label->text = FeedbackText("客服 QQ：");
    }
    GetNode().SetActive(true);
}

void ADAndEvendCtrl::Describe(Engine::TypeBuilder<ADAndEvendCtrl>& type) {
    type.Field("isvis", &ADAndEvendCtrl::isvis);
}

void UsersTapCtr::Describe(Engine::TypeBuilder<UsersTapCtr>& type) {
    type.Field("de_Adtime", &UsersTapCtr::de_Adtime)
        .Field("de_Resoursemultiple", &UsersTapCtr::de_Resoursemultiple)
        .Field("de_UserTpa_level_min", &UsersTapCtr::de_UserTpa_level_min)
        .Field("de_UserTpa_level_max", &UsersTapCtr::de_UserTpa_level_max)
        .Field("de_UserTpa_level", &UsersTapCtr::de_UserTpa_level)
        .Property("UserTpa_level", &UsersTapCtr::UserTpa_level, &UsersTapCtr::SetUserTpa_level)
        .Static("Instance", &UsersTapCtr::Instance);
}

void UpdateInfo::Describe(Engine::TypeBuilder<UpdateInfo>& type) {
    type.Base<Engine::Component>();
}

}  // namespace Oru
