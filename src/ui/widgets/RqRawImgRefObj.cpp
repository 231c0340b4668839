/*
 * Lets the player turn a bound 3D object by dragging over this node, and passes drags and clicks
 * on to the owner's callbacks. Start installs the four handlers in the node's EventListener, each
 * wrapped by the same lambda. The drag and click handlers share m_isDrag, which is raised when a
 * drag begins and lowered when it ends.
 */
#include "ui/widgets/RqRawImgRefObj.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"
#include "ui/input/EventListener.h"

using namespace Engine;

void RqRawImgRefObj::Start() {
    using Handler = void (RqRawImgRefObj::*)(PointerEventData&);
    auto relay = [this](const char* name, Handler handler) {
        return EventListener::VoidDelegate::Target(
            this, name, [this, handler](Node*, PointerEventData& data) { (this->*handler)(data); });
    };
    EventListener* listener = EventListener::Get(&GetNode());
    listener->onDragBegin = relay("RqRawImgRefObj.OnBeginDrag", &RqRawImgRefObj::OnBeginDrag);
    listener->onDrag = relay("RqRawImgRefObj.OnDrag", &RqRawImgRefObj::OnDrag);
    listener->onClick = relay("RqRawImgRefObj.OnPointerClick", &RqRawImgRefObj::OnPointerClick);
    listener->onDragEnd = relay("RqRawImgRefObj.OnEndDrag", &RqRawImgRefObj::OnEndDrag);
}

void RqRawImgRefObj::OnBeginDrag(PointerEventData&) {
    m_isDrag = true;
    dragBeginCallback(bindObj.Get());
}

void RqRawImgRefObj::OnDrag(PointerEventData& data) {
    if (bindObj && data.delta.x != 0) {
        // The minus sign makes a move of +10 in x a turn of -10 degrees. World space keeps the
        // axis upright even when the object itself is tilted.
        bindObj->Rotate({0, -data.delta.x, 0}, Space::World);
    }
    dragCallback(bindObj.Get());
}

void RqRawImgRefObj::OnPointerClick(PointerEventData&) {
    // The click that closes a drag is dropped only because it arrives before OnEndDrag lowers the
    // flag.
    if (!m_isDrag) {
        clickCallback(bindObj.Get());
    }
}

void RqRawImgRefObj::OnEndDrag(PointerEventData&) {
    m_isDrag = false;
    dragEndCallback(bindObj.Get());
}

void RqRawImgRefObj::Describe(TypeBuilder<RqRawImgRefObj>& type) {
    type.Base<Component>()
        .Field("clickCallback", &RqRawImgRefObj::clickCallback)
        .Field("dragBeginCallback", &RqRawImgRefObj::dragBeginCallback)
        .Field("dragEndCallback", &RqRawImgRefObj::dragEndCallback)
        .Field("dragCallback", &RqRawImgRefObj::dragCallback)
        .Field("bindObj", &RqRawImgRefObj::bindObj);
}
