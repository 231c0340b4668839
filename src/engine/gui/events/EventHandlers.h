#pragma once

#include <vector>

#include "engine/base/Fault.h"
#include "engine/gui/events/PointerEventData.h"

namespace Engine {

/// Base of the event data of events that carry no pointer (selection).
struct BaseEventData {
    bool used = false;
};

// The interfaces a component implements to receive UI events on its node.
// Events bubble: the system finds the nearest node at or above the hit node
// with an active and enabled component handling that kind.

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& data) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& data) = 0;
};
/// Each frame while selected.
class IUpdateSelectedHandler : public virtual IEventSystemHandler {
public:
    virtual void OnUpdateSelected(BaseEventData& data) = 0;
};

/// Delivers events to handlers. A handler that throws is reported with its
/// component and node, and the others still run. A handler may destroy its own
/// node or others: destruction waits for the end of the frame, and each handler
/// is looked up afresh before it runs.
namespace ExecuteEvents {

template <class Handler>
bool CanHandle(const Node& node) {
    for (Component* component : node.GetComponents<Component>()) {
        if (dynamic_cast<Handler*>(component) && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

/// Calls every handler of that kind on `node`; true when there was one.
template <class Handler, class Data, class Call>
bool Execute(Node* node, Data& data, Call call) {
    if (!node) {
        return false;
    }
    std::vector<Ref<Component>> targets;
    for (Component* component : node->GetComponents<Component>()) {
        if (dynamic_cast<Handler*>(component) && component->IsActiveAndEnabled()) {
            targets.emplace_back(component);
        }
    }
    for (const Ref<Component>& target : targets) {
        Component* component = target.Get();
        if (!component || !component->IsActiveAndEnabled()) {
            continue;
        }
        Fault::Guard(component->DebugName(), [&] { call(*dynamic_cast<Handler*>(component), data); });
    }
    return !targets.empty();
}

/// The nearest node at or above `node` that handles that kind; null when none.
template <class Handler>
Node* GetEventHandler(Node* node) {
    for (Node* at = node; at; at = at->Parent()) {
        if (CanHandle<Handler>(*at)) {
            return at;
        }
    }
    return nullptr;
}

/// Delivers to the nearest handler at or above `node`; the node that handled it, or null.
template <class Handler, class Data, class Call>
Node* ExecuteHierarchy(Node* node, Data& data, Call call) {
    Node* handler = GetEventHandler<Handler>(node);
    if (handler) {
        Execute<Handler>(handler, data, call);
    }
    return handler;
}

}  // namespace ExecuteEvents
}  // namespace Engine
