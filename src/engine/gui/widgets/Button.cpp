/*
 * Turns a left click or a direct Press call into onClick; both pass the same check, so a disabled
 * or non-interactable button raises nothing.
 */
#include "engine/gui/widgets/Button.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerEventData::InputButton::Left) {
        Press();
    }
}

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::Describe(TypeBuilder<Button>& type) {
    type.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

}  // namespace Engine
