/*
 * Connects the developer panel's buttons to their handlers and reads its toggles and number
 * fields. Awake attaches the close, ad and level buttons through one helper; the joystick handler
 * is not attached there but is published by name in Describe. Typed numbers pass through a strict
 * parser, so a half-numeric entry never reaches the jump level. Widgets that a scene leaves unset
 * are skipped.
 */
#include "platform/sdk/screens/DebugPanels.h"

#include <charconv>
#include <optional>

#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/InputField.h"
#include "engine/gui/widgets/Toggle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "platform/sdk/SdkController.h"
#include "platform/sdk/screens/SDKUseUI.h"

using namespace Engine;

namespace {

/// The text as a whole number, blanks around it allowed.
std::optional<int> WholeNumber(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    // Text that is empty or all blanks gives npos for both positions, so this must come before the
    // pointers are built from them.
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars takes a minus sign but no plus, so the plus is stepped over: " +12 " is trimmed
    // to "+12" and read as 12.
    if (*begin == '+') {
        ++begin;
    }
    int value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    // Both tests are needed: "12a" parses 12 without an error but stops before the end, while a
    // number too large for int reports an error.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

void Listen(const Ref<Button>& button, DebugScript* panel, void (DebugScript::*handler)()) {
    if (button) {
        button->onClick.AddListener(Delegate<void(const Value&)>(
            panel, "DebugScript.Click", [panel, handler](const Value&) { (panel->*handler)(); }));
    }
}

}  // namespace

void DebugScript::Awake() {
    Listen(close_Button, this, &DebugScript::OnClose);
    Listen(setAd_OkBtn, this, &DebugScript::OnSetAd);
    Listen(level_OkBtn, this, &DebugScript::OnlevelOkBtn);
}

void DebugScript::OnClose() {
    GetNode().SetActive(false);
}

void DebugScript::OnSetAd() {
    // Without a toggle the bridge's ad switch keeps its value.
    if (IsADTogle) {
        Oru::SdkController::isAd = IsADTogle->isOn();
    }
}

void DebugScript::OnSetJoystick() {
    Oru::SDKUseUI* ui = Oru::SDKUseUI::Instance();
    if (IsJoyStickTogle && ui) {
        ui->isshowJoystick = IsJoyStickTogle->isOn();
    }
}

void DebugScript::OnlevelOkBtn() {
    if (!JumpLevelInput) {
        return;
    }
    const std::string& text = JumpLevelInput->text();
    // Clearing the field resets the level but leaves the panel open.
    if (text.empty()) {
        m_jumpLevel = 0;
        return;
    }
    // Any whole number is stored, but only one above 0 closes the panel: "7" stores 7 and closes,
    // "0" stores 0 and stays open, "7x" changes nothing.
    if (std::optional<int> level = WholeNumber(text)) {
        m_jumpLevel = *level;
        if (m_jumpLevel > 0) {
            OnClose();
        }
    }
}

void DebugScript::OnVictoryRestartButton(int _level) {
    if (_level > 0) {
        OnClose();
    }
}

void DebugScript::OnAddCoins(int) {
    OnClose();
}

void DebugScript::Describe(TypeBuilder<DebugScript>& type) {
    type.Base<Component>()
        .Field("setAd_OkBtn", &DebugScript::setAd_OkBtn)
        .Field("level_OkBtn", &DebugScript::level_OkBtn)
        .Field("close_Button", &DebugScript::close_Button)
        .Field("JumpLevelInput", &DebugScript::JumpLevelInput)
        .Field("IsADTogle", &DebugScript::IsADTogle)
        .Field("IsJoyStickTogle", &DebugScript::IsJoyStickTogle)
        .Field("m_jumpLevel", &DebugScript::m_jumpLevel)
        .Method("OnClose", &DebugScript::OnClose)
        .Method("OnSetAd", &DebugScript::OnSetAd)
        .Method("OnSetJoystick", &DebugScript::OnSetJoystick)
        .Method("OnlevelOkBtn", &DebugScript::OnlevelOkBtn)
        .Method("OnVictoryRestartButton", &DebugScript::OnVictoryRestartButton)
        .Method("OnAddCoins", &DebugScript::OnAddCoins);
}

void AddResourseCtr::OnOkBtn() {
    if (_parmField) {
        WholeNumber(_parmField->text());
    }
}

void AddResourseCtr::Describe(TypeBuilder<AddResourseCtr>& type) {
    type.Base<Component>()
        .Field("_parmField", &AddResourseCtr::_parmField)
        .Method("OnOkBtn", &AddResourseCtr::OnOkBtn);
}
