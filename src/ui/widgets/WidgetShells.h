#pragma once

#include "engine/gui/widgets/Button.h"
#include "engine/gui/widgets/Slider.h"
#include "engine/gui/widgets/Toggle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

// Types that scenes and templates name and that add nothing of their own.

class GameButton : public Engine::Button {
public:
    static void Describe(Engine::TypeBuilder<GameButton>& type);
};

class GameSlider : public Engine::Slider {
public:
    static void Describe(Engine::TypeBuilder<GameSlider>& type);
};

class GetActiveEnum {
public:
    static void Describe(Engine::TypeBuilder<GetActiveEnum>& type);
};

namespace Fenwold {

class ColorICtrItem : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ColorICtrItem>& type);
};

}  // namespace Fenwold

/// Holds a toggle for the scene; SetTogle leaves it as it is.
class togleCtr : public Engine::Component {
public:
    Engine::Ref<Engine::Toggle> m_togle;

    void SetTogle() {}

    static void Describe(Engine::TypeBuilder<togleCtr>& type);
};
