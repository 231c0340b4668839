/*
 * Describes thin widget types to the reflection system, mostly by naming just their engine base.
 */
#include "ui/widgets/WidgetShells.h"

void GameButton::Describe(Engine::TypeBuilder<GameButton>& type) {
    type.Base<Engine::Button>();
}

void GameSlider::Describe(Engine::TypeBuilder<GameSlider>& type) {
    type.Base<Engine::Slider>();
}

// This class derives from nothing, so there is no base to declare and the description stays empty.
void GetActiveEnum::Describe(Engine::TypeBuilder<GetActiveEnum>& /*type*/) {}

void Fenwold::ColorICtrItem::Describe(Engine::TypeBuilder<ColorICtrItem>& type) {
    type.Base<Engine::Component>();
}

void togleCtr::Describe(Engine::TypeBuilder<togleCtr>& type) {
    type.Base<Engine::Component>()
        .Field("m_togle", &togleCtr::m_togle)
        .Method("SetTogle", &togleCtr::SetTogle);
}
