#pragma once

#include <map>
#include <vector>

#include "engine/gui/events/EventHandlers.h"
#include "engine/gui/events/UIInput.h"

namespace Engine {

/// Turns the pointers into UI events, once a frame before the game's updates.
///
/// Each pointer is raycast against every enabled GraphicRaycaster (overlay
/// canvases first, then by sorting order, then the canvas drawn last, then by
/// depth in the canvas); the
/// topmost hit receives the events, which bubble up the hierarchy to the
/// nearest node that handles them: enter and exit as the pointer moves, down
/// and up, click when released over the node that took the press (unless a drag
/// began), begin drag once the pointer has moved `pixelDragThreshold` pixels,
/// drag, end drag, drop on what lies under a released drag, and scroll. The
/// last enabled event system is `current`; only it runs.
class EventSystem : public Component {
public:
    int pixelDragThreshold = 10;
    /// Two presses on one node closer than this (unscaled seconds) count as one more click.
    static constexpr double kMultiClickTime = 0.3;

    static EventSystem* current();

    Node* currentSelectedGameObject() const { return m_selected.Get(); }
    void SetSelectedGameObject(Node* selected);
    /// Whether the pointer (-1: the mouse, else a finger id) is over a UI node.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    /// Every hit at the pointer's position, topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    /// The input of the frame being processed (for text entry).
    const UIInputFrame& input() const { return m_input; }
    /// The state of a pointer seen this frame, or null.
    const PointerEventData* PointerData(int pointerId) const;

    /// Runs one frame of input; the frame loop calls it for the current system.
    void Process();

    static void Describe(TypeBuilder<EventSystem>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        bool held = false;
    };

    void ProcessPointer(const PointerSample& sample);
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool cancelled, Node* current);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, Node* newEnter);
    void DeselectIfSelectionChanged(Node* current);

    std::map<int, Pointer> m_pointers;
    Ref<Node> m_selected;
    UIInputFrame m_input;
};

}  // namespace Engine
