#pragma once

#include "engine/base/Object.h"
#include "engine/gui/widgets/Button.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "platform/haptics/Haptics.h"

namespace Oru {

/// A test panel: each haptic kind plays on a tap of its tap button and,
/// every 0.1 seconds, while its hold button is held.
class ShakeTest : public Engine::Component {
public:
    static constexpr float kRepeatSeconds = 0.1f;

    Engine::Ref<Engine::Button> cBtnSuccess, pBtnSuccess;
    Engine::Ref<Engine::Button> cBtnFailure, pBtnFailure;
    Engine::Ref<Engine::Button> cBtnSelection, pBtnSelection;
    Engine::Ref<Engine::Button> cBtnWarning, pBtnWarning;
    Engine::Ref<Engine::Button> cBtnLightImpact, pBtnLightImpact;
    Engine::Ref<Engine::Button> cBtnMediumImpact, pBtnMediumImpact;
    Engine::Ref<Engine::Button> cBtnHeavyImpact, pBtnHeavyImpact;

    void TriggerHaptics(HapticTypes type);

    static void Describe(Engine::TypeBuilder<ShakeTest>& type);

private:
    void Start() override;
    void Wire(Engine::Button* tap, Engine::Button* hold, HapticTypes type);
};

}  // namespace Oru
