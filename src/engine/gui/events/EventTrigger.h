#pragma once

#include "engine/gui/events/EventHandlers.h"
#include "engine/scene/SceneEvent.h"

namespace Engine {

/// Receives every pointer, drag and selection event of its node and raises the
/// matching scene event (wired in the scene or added in code). Relays derive
/// from it and override the handlers they want; an overridden handler replaces
/// the scene event. Because it handles drags, a drag that starts on its node
/// stays with it unless a relay hands it on.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IUpdateSelectedHandler {
public:
    SceneEvent onPointerEnter;
    SceneEvent onPointerExit;
    SceneEvent onPointerDown;
    SceneEvent onPointerUp;
    SceneEvent onPointerClick;
    SceneEvent onInitializePotentialDrag;
    SceneEvent onBeginDrag;
    SceneEvent onDrag;
    SceneEvent onEndDrag;
    SceneEvent onDrop;
    SceneEvent onScroll;
    SceneEvent onSelect;
    SceneEvent onDeselect;
    SceneEvent onUpdateSelected;

    void OnPointerEnter(PointerEventData&) override { onPointerEnter.Invoke(); }
    void OnPointerExit(PointerEventData&) override { onPointerExit.Invoke(); }
    void OnPointerDown(PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(PointerEventData&) override { onPointerClick.Invoke(); }
    void OnInitializePotentialDrag(PointerEventData&) override { onInitializePotentialDrag.Invoke(); }
    void OnBeginDrag(PointerEventData&) override { onBeginDrag.Invoke(); }
    void OnDrag(PointerEventData&) override { onDrag.Invoke(); }
    void OnEndDrag(PointerEventData&) override { onEndDrag.Invoke(); }
    void OnDrop(PointerEventData&) override { onDrop.Invoke(); }
    void OnScroll(PointerEventData&) override { onScroll.Invoke(); }
    void OnSelect(BaseEventData&) override { onSelect.Invoke(); }
    void OnDeselect(BaseEventData&) override { onDeselect.Invoke(); }
    void OnUpdateSelected(BaseEventData&) override { onUpdateSelected.Invoke(); }

    static void Describe(TypeBuilder<EventTrigger>& type);
};

}  // namespace Engine
