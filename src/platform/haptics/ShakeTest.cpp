/*
 * Connects seven pairs of buttons to haptic playback. Start hands each pair to Wire, which adds a
 * click listener to the tap button and sets up a long-press component on the hold button. Both
 * routes end in TriggerHaptics, which logs the kind and plays it.
 */
#include "platform/haptics/ShakeTest.h"

#include <string>

#include "core/log/Console.h"
#include "engine/scene/Node.h"
#include "ui/widgets/RqPressButtons.h"

namespace Oru {

void ShakeTest::Start() {
    Wire(cBtnSuccess.Get(), pBtnSuccess.Get(), HapticTypes::Success);
    Wire(cBtnFailure.Get(), pBtnFailure.Get(), HapticTypes::Failure);
    Wire(cBtnSelection.Get(), pBtnSelection.Get(), HapticTypes::Selection);
    Wire(cBtnWarning.Get(), pBtnWarning.Get(), HapticTypes::Warning);
    Wire(cBtnLightImpact.Get(), pBtnLightImpact.Get(), HapticTypes::LightImpact);
    Wire(cBtnMediumImpact.Get(), pBtnMediumImpact.Get(), HapticTypes::MediumImpact);
    Wire(cBtnHeavyImpact.Get(), pBtnHeavyImpact.Get(), HapticTypes::HeavyImpact);
}

// Either button may be null; the other one is still wired, because the tap is handled before the
// early return for a missing hold button.
void ShakeTest::Wire(Engine::Button* tap, Engine::Button* hold, HapticTypes type) {
    // Gives each delegate its own label, such as "ShakeTest.TapSuccess" and
    // "ShakeTest.HoldSuccess".
    std::string name(Haptics::Name(type));
    if (tap) {
        tap->onClick.AddListener(Engine::Delegate<void(const Engine::Value&)>(
            this, "ShakeTest.Tap" + name, [this, type](const Engine::Value&) { TriggerHaptics(type); }));
    }
    if (!hold) {
        return;
    }
    // A long-press component already on the button is reused, so the button does not get a second
    // one; its timings are overwritten below.
    auto* repeat = hold->GetComponent<RqLongTouchButton>();
    if (!repeat) {
        repeat = hold->GetNode().AddComponent<RqLongTouchButton>();
    }
    repeat->pressInterval = kRepeatSeconds;
    repeat->longPressTime = kRepeatSeconds;
    repeat->m_startLongPressTime = kRepeatSeconds;
    // Assigned rather than added, so it replaces a handler the component already had. The kind is
    // captured by value because the parameter is gone when the press arrives.
    repeat->onLongClickExectuteHandler = RqLongTouchButton::NodeCallback(
        this, "ShakeTest.Hold" + name, [this, type](Engine::Node*) { TriggerHaptics(type); });
}

void ShakeTest::TriggerHaptics(HapticTypes type) {
    Console::Info("TriggerHaptics: " + std::string(Haptics::Name(type)));
    // Unforced, so the player's switch applies: with haptics off the log line above still appears
    // but nothing plays.
    Haptics::Play(type, false);
}

void ShakeTest::Describe(Engine::TypeBuilder<ShakeTest>& type) {
    type.Field("cBtnSuccess", &ShakeTest::cBtnSuccess)
        .Field("pBtnSuccess", &ShakeTest::pBtnSuccess)
        .Field("cBtnFailure", &ShakeTest::cBtnFailure)
        .Field("pBtnFailure", &ShakeTest::pBtnFailure)
        .Field("cBtnSelection", &ShakeTest::cBtnSelection)
        .Field("pBtnSelection", &ShakeTest::pBtnSelection)
        .Field("cBtnWarning", &ShakeTest::cBtnWarning)
        .Field("pBtnWarning", &ShakeTest::pBtnWarning)
        .Field("cBtnLightImpact", &ShakeTest::cBtnLightImpact)
        .Field("pBtnLightImpact", &ShakeTest::pBtnLightImpact)
        .Field("cBtnMediumImpact", &ShakeTest::cBtnMediumImpact)
        .Field("pBtnMediumImpact", &ShakeTest::pBtnMediumImpact)
        .Field("cBtnHeavyImpact", &ShakeTest::cBtnHeavyImpact)
        .Field("pBtnHeavyImpact", &ShakeTest::pBtnHeavyImpact)
        .Method("TriggerHaptics", &ShakeTest::TriggerHaptics);
}

}  // namespace Oru
