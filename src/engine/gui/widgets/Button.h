#pragma once

#include "engine/gui/widgets/Selectable.h"
#include "engine/scene/SceneEvent.h"

namespace Engine {

/// Raises `onClick` when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    SceneEvent onClick;

    void OnPointerClick(PointerEventData& data) override;
    /// Raises onClick as a click would.
    void Press();

    static void Describe(TypeBuilder<Button>& type);
};

}  // namespace Engine
