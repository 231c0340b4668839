/*
 * Turns pointer and selection events into one visual state and fades a graphic's tint to match it.
 * The event handlers set flags and call UpdateState, which derives the state from those flags and
 * from interactability, and starts a transition when it differs from the one last shown.
 * LateUpdate repeats that check, so a change that sends no event here, such as a canvas group
 * being switched off, still shows.
 */
#include "engine/gui/widgets/Selectable.h"

#include "engine/gui/core/CanvasGroup.h"
#include "engine/gui/events/EventSystem.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Of(GetNode()).interactable;
}

// The order of the tests is the priority: disabled beats pressed, pressed beats selected, selected
// beats highlighted. A selected widget under the pointer therefore reports Selected.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (m_pointerDown) {
        return State::Pressed;
    }
    if (m_selected) {
        return State::Selected;
    }
    return m_pointerInside ? State::Highlighted : State::Normal;
}

void Selectable::Select() {
    if (EventSystem* system = EventSystem::current()) {
        system->SetSelectedGameObject(&GetNode());
    }
}

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
    }
}

void Selectable::OnEnable() {
    UpdateState(true);
}

// Drops hover, press and selection so that none of them is still set at the next enable.
void Selectable::OnDisable() {
    m_pointerInside = m_pointerDown = m_selected = false;
    DoStateTransition(State::Normal, true);
    // The tint was just changed without UpdateState, so m_shown may be stale; this makes the next
    // UpdateState run a transition whatever the state.
    m_hasShown = false;
}

void Selectable::LateUpdate() {
    UpdateState(false);
}

void Selectable::UpdateState(bool instant) {
    State state = currentState();
    if (!m_hasShown || state != m_shown) {
        m_shown = state;
        m_hasShown = true;
        DoStateTransition(state, instant);
    }
}

void Selectable::DoStateTransition(State state, bool instant) {
    Graphic* graphic = targetGraphic.Get();
    if (transition != Transition::ColorTint || !graphic) {
        return;
    }
    Color tint = normalColor;
    switch (state) {
        case State::Highlighted:
            tint = highlightedColor;
            break;
        case State::Pressed:
            tint = pressedColor;
            break;
        case State::Selected:
            tint = selectedColor;
            break;
        case State::Disabled:
            tint = disabledColor;
            break;
        case State::Normal:
            break;
    }
    graphic->CrossFadeColor(tint * colorMultiplier, instant ? 0.0f : fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) {
        return;
    }
    // Selection needs an interactable widget, but the press is recorded either way. A widget that
    // becomes interactable while still held then shows as pressed.
    if (IsInteractable()) {
        Select();
    }
    m_pointerDown = true;
    UpdateState(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) {
        return;
    }
    m_pointerDown = false;
    UpdateState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    UpdateState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    UpdateState(false);
}

void Selectable::OnSelect(BaseEventData&) {
    m_selected = true;
    UpdateState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    m_selected = false;
    UpdateState(false);
}

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    type.Base<Component>()
        .Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("selectedColor", &Selectable::selectedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("colorMultiplier", &Selectable::colorMultiplier)
        .Field("fadeDuration", &Selectable::fadeDuration)
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Method("Select", &Selectable::Select);
}

}  // namespace Engine
