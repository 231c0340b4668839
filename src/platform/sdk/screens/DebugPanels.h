#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class InputField;
class Toggle;
}  // namespace Engine

/// The developer panel: switches for the bridge's ads and for the on-screen
/// joystick flag of its UI, a level field and a close button. Main thread only.
class DebugScript : public Engine::Component {
public:
    Engine::Ref<Engine::Button> setAd_OkBtn;
    Engine::Ref<Engine::Button> level_OkBtn;
    Engine::Ref<Engine::Button> close_Button;
    Engine::Ref<Engine::InputField> JumpLevelInput;
    Engine::Ref<Engine::Toggle> IsADTogle;
    Engine::Ref<Engine::Toggle> IsJoyStickTogle;
    int m_jumpLevel = 0;  ///< nothing reads it yet

    /// Hides the panel.
    void OnClose();
    /// The ad toggle's state becomes `SdkController::isAd`.
    void OnSetAd();
    /// The joystick toggle's state becomes the bridge UI's `isshowJoystick`.
    void OnSetJoystick();
    /// An empty field jumps nowhere (0); a whole number above 0 closes the
    /// panel; anything else leaves the level as it was.
    void OnlevelOkBtn();
    void OnVictoryRestartButton(int _level);
    void OnAddCoins(int _coins);

    static void Describe(Engine::TypeBuilder<DebugScript>& type);

private:
    void Awake() override;
};

/// A developer panel with one number field; confirming reads it and does nothing more.
class AddResourseCtr : public Engine::Component {
public:
    Engine::Ref<Engine::InputField> _parmField;

    void OnOkBtn();

    static void Describe(Engine::TypeBuilder<AddResourseCtr>& type);
};
