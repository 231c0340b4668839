/*
 * Process reads one frame of input and runs each pointer through the same path: raycast, press and
 * release, exit and enter, drag, then scroll. What must last between frames, such as the pressed
 * node, the drag target and the hovered chain, lives in the pointer's entry in m_pointers; a
 * finger's entry goes when it lifts, while a negative id keeps its own. Handlers run in the middle
 * of these steps and may change the scene, so nodes are held as Ref and fetched again after each
 * call.
 */
#include "engine/gui/events/EventSystem.h"

#include <algorithm>
#include <set>

#include "engine/gui/core/Canvas.h"
#include "engine/gui/events/GraphicRaycaster.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace Engine {

namespace {

// Enabled systems in the order they were enabled. The back one is current, so disabling it hands
// control to the one enabled before it. A function-local static is built on first use, whatever
// the static initialization order.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

bool IsAncestorOrSelf(const Node* ancestor, const Node* node) {
    for (const Node* at = node; at; at = at->Parent()) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

/// Where the hit's canvas draws among canvases of the same sorting order.
long DrawIndex(const RaycastResult& hit) {
    Canvas* canvas = hit.module ? hit.module->canvas() : nullptr;
    const std::vector<Canvas*>& all = Canvas::All();
    // A canvas that does not override sorting is ranked by its root canvas.
    if (canvas && !canvas->overrideSorting) {
        canvas = canvas->rootCanvas();
    }
    // A canvas that is not in the list yields the list's size, which ranks above every listed one.
    auto found = std::find(all.begin(), all.end(), canvas);
    return found - all.begin();
}

Node* CommonRoot(Node* a, Node* b) {
    for (Node* at = a; at; at = at->Parent()) {
        if (IsAncestorOrSelf(at, b)) {
            return at;
        }
    }
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    return Systems().empty() ? nullptr : Systems().back();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Systems(), this);
}

void EventSystem::SetSelectedGameObject(Node* selected) {
    // Selecting the same node again raises no events.
    if (m_selected.Get() == selected) {
        return;
    }
    BaseEventData data;
    Ref<Node> previous = m_selected;
    // Stored before either event goes out, so an OnDeselect handler that asks for the selection
    // already sees the new node.
    m_selected = Ref<Node>(selected);
    ExecuteEvents::Execute<IDeselectHandler>(previous.Get(), data,
                                             [](IDeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); });
    ExecuteEvents::Execute<ISelectHandler>(m_selected.Get(), data,
                                           [](ISelectHandler& h, BaseEventData& d) { h.OnSelect(d); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Uses find rather than operator[], so asking about an unknown pointer adds no entry.
    auto found = m_pointers.find(pointerId);
    return found != m_pointers.end() && static_cast<bool>(found->second.data.pointerEnter);
}

// The result points into the map: it survives other pointers being added, but not the lift of its
// own finger. Do not keep it across frames.
const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto found = m_pointers.find(pointerId);
    return found == m_pointers.end() ? nullptr : &found->second.data;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    for (GraphicRaycaster* raycaster : FindComponents<GraphicRaycaster>()) {
        raycaster->Raycast(data, results);
    }
    // Topmost first: an overlay hit with order 0 precedes a camera canvas hit with order 5,
    // because sorting order only counts between canvases of the same kind. Distance separates
    // canvases before draw order does, but within one canvas depth comes first. Full ties keep the
    // order in which they were found.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        bool overlayA = a.module && a.module->IsOverlay();
        bool overlayB = b.module && b.module->IsOverlay();
        if (overlayA != overlayB) {
            return overlayA;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        if (a.module != b.module) {
            if (a.distance != b.distance) {
                return a.distance < b.distance;
            }
            return DrawIndex(a) > DrawIndex(b);  // canvases of one order draw in the order they were enabled
        }
        if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        return a.distance < b.distance;
    });
}

void EventSystem::Process() {
    m_input = UIInput::Read();
    std::set<int> seen;
    for (const PointerSample& sample : m_input.pointers) {
        seen.insert(sample.pointerId);
        ProcessPointer(sample);
    }
    // Fingers that left without a last sample lift where they were.
    std::vector<int> gone;
    // Ids are collected first because ProcessPointer erases a lifted finger's entry, which would
    // break this iteration. Negative ids are left out, so they persist without a sample.
    for (const auto& [id, pointer] : m_pointers) {
        if (!seen.contains(id) && id >= 0) {
            gone.push_back(id);
        }
    }
    for (int id : gone) {
        ProcessPointer({id, m_pointers[id].data.position, false, {}});
    }
    // Runs after the pointers, so a selection made by this frame's press gets its first update in
    // the same frame.
    if (Node* selected = m_selected.Get()) {
        BaseEventData data;
        ExecuteEvents::Execute<IUpdateSelectedHandler>(
            selected, data, [](IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); });
    }
}

void EventSystem::ProcessPointer(const PointerSample& sample) {
    bool known = m_pointers.contains(sample.pointerId);
    Pointer& pointer = m_pointers[sample.pointerId];
    PointerEventData& data = pointer.data;
    data.pointerId = sample.pointerId;
    // Must come before the position is overwritten. A pointer seen for the first time gets zero
    // instead of a jump from the default position.
    data.delta = known ? sample.position - data.position : Vector2(0.0f);
    data.position = sample.position;
    data.scrollDelta = sample.scrollDelta;
    data.button = PointerEventData::InputButton::Left;
    // Both edges compare the sample with the previous frame's state, so pointer.held may only be
    // updated after them.
    bool pressed = sample.held && !pointer.held;
    bool released = !sample.held && pointer.held;
    if (sample.cancelled) {
        data.eligibleForClick = false;
    }
    pointer.held = sample.held;

    std::vector<RaycastResult> hits;
    RaycastAll(data, hits);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    Ref<Node> current = data.pointerCurrentRaycast.gameObject;
    bool touch = sample.pointerId >= 0;

    // Runs before ProcessDrag, so a release clears the drag target first and the movement of that
    // last sample raises no OnDrag.
    ProcessPress(data, pressed, released, sample.cancelled, current.Get());
    // A lifted finger hovers over nothing, so it leaves every node and its entry is dropped.
    // `pointer` and `data` refer into that entry, hence the immediate return.
    if (touch && !sample.held) {
        HandlePointerExitAndEnter(data, nullptr);
        m_pointers.erase(sample.pointerId);
        return;
    }
    HandlePointerExitAndEnter(data, current.Get());
    ProcessDrag(data);
    if (data.IsScrolling()) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(
            current.Get(), data, [](IScrollHandler& h, PointerEventData& d) { h.OnScroll(d); });
    }
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool cancelled,
                               Node* current) {
    Ref<Node> hit(current);
    // A press and a release cannot both happen in one call, since one needs the sample held and
    // the other not held.
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2(0.0f);
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        data.pressEventCamera = data.pointerPressRaycast.module
                                    ? Ref<Node>(data.pointerPressRaycast.module->eventCamera())
                                    : Ref<Node>();
        // Comes before OnPointerDown, so a handler that selects its node there does not have the
        // selection cleared again.
        DeselectIfSelectionChanged(hit.Get());
        // A finger's first sample is already a press; this gives its nodes OnPointerEnter before
        // OnPointerDown. The later call in ProcessPointer then finds the target unchanged.
        if (data.pointerEnter != hit) {
            HandlePointerExitAndEnter(data, hit.Get());
        }
        Ref<Node> pressedNode(ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            hit.Get(), data, [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); }));
        // With no down handler, the nearest click handler takes the press, so a node that only
        // handles clicks can still be clicked.
        if (!pressedNode) {
            pressedNode = Ref<Node>(ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get()));
        }
        double now = Time::UnscaledTime();
        // clickTime moves with every press, so only the gap to the previous one counts: presses on
        // one node at 0.0, 0.2 and 0.4 s count 1, 2, 3, and another at 0.9 s starts again at 1.
        if (pressedNode && pressedNode == data.lastPress && now - data.clickTime < kMultiClickTime) {
            ++data.clickCount;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.pointerPress = pressedNode;
        data.lastPress = pressedNode;
        data.rawPointerPress = hit;
        // Looked up apart from the press target: a child can hold the press while a parent is the
        // one to be dragged.
        data.pointerDrag = Ref<Node>(ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get()));
        // Sent before any movement, which lets the handler clear useDragThreshold and have the
        // drag begin at the first move.
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.Get(), data,
            [](IInitializePotentialDragHandler& h, PointerEventData& d) { h.OnInitializePotentialDrag(d); });
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            data.pointerPress.Get(), data,
            [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
        Ref<Node> upHandler(ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get()));
        // A click needs the click handler under the release point to be the node that holds the
        // press. A cancelled sample has already lost its eligibility in ProcessPointer.
        if (data.pointerPress && data.pointerPress == upHandler && data.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(
                data.pointerPress.Get(), data,
                [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
        } else if (data.pointerDrag && data.dragging && !cancelled) {
            // Drop precedes end drag, and pointerDrag is still set, so the drop handler can read
            // what was dragged.
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(
                hit.Get(), data, [](IDropHandler& h, PointerEventData& d) { h.OnDrop(d); });
        }
        data.eligibleForClick = false;
        data.pointerPress = Ref<Node>();
        data.rawPointerPress = Ref<Node>();
        if (data.pointerDrag && data.dragging) {
            ExecuteEvents::Execute<IEndDragHandler>(
                data.pointerDrag.Get(), data,
                [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
        }
        data.dragging = false;
        data.pointerDrag = Ref<Node>();
    }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) {
        return;
    }
    Vector2 moved = data.position - data.pressPosition;
    float threshold = static_cast<float>(pixelDragThreshold);
    // Squared lengths avoid a root. With the default threshold of 10, a move of (6, 8) gives 100
    // >= 100 and begins the drag; (6, 7) gives 85 and does not.
    if (!data.dragging && (!data.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(
            data.pointerDrag.Get(), data,
            [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        // Set after OnBeginDrag, whose handler therefore still sees false. The same call goes on
        // to deliver the first OnDrag.
        data.dragging = true;
    }
    if (!data.dragging) {
        return;
    }
    // The drag takes the press away from another node, which gets its OnPointerUp early and no
    // click on release. On later moves pointerPress is null, and Execute ignores a null node.
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            data.pointerPress.Get(), data,
            [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
        data.eligibleForClick = false;
        data.pointerPress = Ref<Node>();
        data.rawPointerPress = Ref<Node>();
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), data,
                                         [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, Node* newEnter) {
    Ref<Node> target(newEnter);
    auto exit = [&data](Node* node) {
        ExecuteEvents::Execute<IPointerExitHandler>(
            node, data, [](IPointerExitHandler& h, PointerEventData& d) { h.OnPointerExit(d); });
    };
    // Leaving everything, or entering with no previous node, first exits whatever is still listed
    // as hovered.
    if (!target || !data.pointerEnter) {
        std::vector<Ref<Node>> hovered = std::move(data.hovered);
        data.hovered.clear();
        for (const Ref<Node>& node : hovered) {
            exit(node.Get());
        }
        if (!target) {
            data.pointerEnter = Ref<Node>();
            return;
        }
    }
    if (data.pointerEnter == target) {
        return;
    }
    // Only the parts of the two chains below the shared ancestor change. Moving between two
    // children of one panel exits the first and enters the second, while the panel and its
    // ancestors get nothing. With no previous node the root is null and the whole chain is
    // entered, innermost first.
    Ref<Node> commonRoot(CommonRoot(data.pointerEnter.Get(), target.Get()));
    for (Ref<Node> at = data.pointerEnter; at && at != commonRoot; at = Ref<Node>(at->Parent())) {
        exit(at.Get());
        std::erase(data.hovered, at);
        if (!at) {
            break;
        }
    }
    // Switched between the two loops: exit handlers still see the old node, enter handlers the new
    // one.
    data.pointerEnter = target;
    data.enterEventCamera = data.pointerCurrentRaycast.module
                                ? Ref<Node>(data.pointerCurrentRaycast.module->eventCamera())
                                : Ref<Node>();
    for (Ref<Node> at = target; at && at != commonRoot; at = Ref<Node>(at->Parent())) {
        ExecuteEvents::Execute<IPointerEnterHandler>(
            at.Get(), data, [](IPointerEnterHandler& h, PointerEventData& d) { h.OnPointerEnter(d); });
        data.hovered.push_back(at);
        if (!at) {
            break;
        }
    }
}

void EventSystem::DeselectIfSelectionChanged(Node* current) {
    Node* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
    // Pressing empty space gives a null handler and so clears any selection. This only deselects;
    // selecting the pressed node is left to its handlers.
    if (handler != m_selected.Get()) {
        SetSelectedGameObject(nullptr);
    }
}

void EventSystem::Describe(TypeBuilder<EventSystem>& type) {
    type.Base<Component>()
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .Method("IsPointerOverGameObject", &EventSystem::IsPointerOverGameObject)
        .Method("SetSelectedGameObject", &EventSystem::SetSelectedGameObject)
        .Static("current", &EventSystem::current);
}

}  // namespace Engine
