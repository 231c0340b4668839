#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class InputField;
class Toggle;
}  // namespace Engine

/// The developer panel: switches for ads and for the on-screen joystick, a
/// level field and a close button. The switches belong to the publisher
/// bridge and its UI, a layer above; start-up hands them in as setters, and
/// without them the switches change nothing. Main thread only.
class DebugScript : public Engine::Component {
public:
    using Switch = std::function<void(bool)>;

    Engine::Ref<Engine::Button> setAd_OkBtn;
    Engine::Ref<Engine::Button> level_OkBtn;
    Engine::Ref<Engine::Button> close_Button;
    Engine::Ref<Engine::InputField> JumpLevelInput;
    Engine::Ref<Engine::Toggle> IsADTogle;
    Engine::Ref<Engine::Toggle> IsJoyStickTogle;
    int m_jumpLevel = 0;  ///< nothing reads it yet

    static void SetAdSwitch(Switch adSwitch);
    static void SetJoystickSwitch(Switch joystickSwitch);

    /// Hides the panel.
    void OnClose();
    /// The ad toggle's state becomes the ads switch.
    void OnSetAd();
    /// The joystick toggle's state becomes the joystick flag.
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
