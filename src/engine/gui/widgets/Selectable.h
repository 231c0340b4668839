#pragma once

#include "engine/gui/events/EventHandlers.h"
#include "engine/gui/graphics/Graphic.h"

namespace Engine {

/// Base of the widgets a pointer works: it takes the pointer's press and
/// selection, and tints `targetGraphic` by its state (normal, highlighted
/// under the pointer, pressed, selected, disabled). It is interactable when
/// `interactable` is set and no canvas group above it says otherwise.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor{1.0f};
    Color highlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1.0f};
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1.0f};
    Color selectedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1.0f};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    bool IsInteractable() const;
    State currentState() const;
    void Select();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    static void Describe(TypeBuilder<Selectable>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    /// Re-tints when the state changed; `instant` skips the fade.
    void UpdateState(bool instant);
    virtual void DoStateTransition(State state, bool instant);

private:
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_selected = false;
    State m_shown = State::Normal;
    bool m_hasShown = false;
};

}  // namespace Engine
