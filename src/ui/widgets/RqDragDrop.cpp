/*
 * Moves UI copies and world objects with the pointer, and tells drop targets which node is being
 * dragged. A UI drag creates its copy on begin, places it again on later drag events and destroys
 * it on end; m_tmpCopyItem and m_copyRt carry that state between the events. Drop targets read the
 * dragged node from the event's pointerDrag, so they need no link to the drag source. The 3D drag
 * moves its own node instead, using an axis value stored on begin.
 */
#include "ui/widgets/RqDragDrop.h"

#include "core/log/Console.h"
#include "core/scene/CoordinateHelper.h"
#include "engine/gui/core/CanvasGroup.h"
#include "engine/gui/core/RectTransformUtility.h"
#include "engine/reflect/TypeBuilder.h"

using namespace Engine;

void RqDragable::OnBeginDrag(PointerEventData& data) {
    // With no copy made, HasCopy() stays false and the drag and end events that follow do nothing.
    if (!copyPrefab) {
        return;
    }
    Node* copy = copyPrefab->Instantiate(container.Get());
    if (!copy) {
        return;
    }
    m_tmpCopyItem = copy;
    copy->GetOrAddComponent<CanvasGroup>()->blocksRaycasts = false;
    m_copyRt = copy->GetComponent<RectTransform>();
    // Runs before the first placement, so a position set by the handler is overwritten by
    // PlaceCopy.
    beginHandler(copy);
    PlaceCopy(data);
}

void RqDragable::OnDrag(PointerEventData& data) {
    if (!HasCopy()) {
        return;
    }
    dragingHandler(m_tmpCopyItem.Get());
    PlaceCopy(data);
}

void RqDragable::OnEndDrag(PointerEventData&) {
    if (!HasCopy()) {
        return;
    }
    // The handler comes before Destroy so that it still gets the copy to read from.
    endHandler(m_tmpCopyItem.Get());
    Destroy(m_tmpCopyItem.Get());
    m_tmpCopyItem = nullptr;
}

void RqDragable::OnPointerEnter(PointerEventData&) {
    Oru::Console::Warning("OnPointerEnter");
}

void RqDragable::PlaceCopy(const PointerEventData& data) {
    if (!HasCopy()) {
        return;
    }
    Vector3 world(0.0f);
    if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(
            *m_copyRt, data.position, renderCam ? &renderCam->GetNode() : nullptr, world)) {
        // A failed conversion sends the copy to the world origin instead of leaving it at its last
        // place.
        world = Vector3(0.0f);
    }
    m_tmpCopyItem->SetPosition(world);
}

void RqDragable::Describe(TypeBuilder<RqDragable>& type) {
    type.Base<Component>()
        .Field("copyPrefab", &RqDragable::copyPrefab)
        .Field("container", &RqDragable::container)
        .Field("renderCam", &RqDragable::renderCam)
        .Field("beginHandler", &RqDragable::beginHandler)
        .Field("endHandler", &RqDragable::endHandler)
        .Field("dragingHandler", &RqDragable::dragingHandler);
}

void RqDropable::OnPointerEnter(PointerEventData& data) {
    // pointerDrag is empty when the pointer merely hovers, so the enter and exit handlers run for
    // drags alone.
    if (data.pointerDrag) {
        enterHandler(data.pointerDrag.Get());
    }
}

void RqDropable::OnPointerExit(PointerEventData& data) {
    if (data.pointerDrag) {
        exitHandler(data.pointerDrag.Get());
    }
}

void RqDropable::OnDrop(PointerEventData& data) {
    Node* dragged = data.pointerDrag.Get();
    if (dragged && dragged->Parent()) {
        Oru::Console::Warning(dragged->Parent()->Name());
    }
    // Called without a null check, unlike enter and exit, so a bound handler must accept null.
    dropHandler(dragged);
}

void RqDropable::Describe(TypeBuilder<RqDropable>& type) {
    type.Base<Component>()
        .Field("enterHandler", &RqDropable::enterHandler)
        .Field("exitHandler", &RqDropable::exitHandler)
        .Field("dropHandler", &RqDropable::dropHandler);
}

namespace {

Vector3 PointerAsVector(const PointerEventData& data) {
    return {data.position.x, data.position.y, 0};
}

}  // namespace

void RqDragable3d::OnBeginDrag(PointerEventData& data) {
    if (lockAxis != EAxis::kNone) {
        // The enum starts its axes at 1 and the vector its components at 0: kY = 2 reads component
        // 1, the world y.
        m_lockValue = GetNode().Position()[static_cast<int>(lockAxis) - 1];
    }
    beginDragAction(PointerAsVector(data));
}

void RqDragable3d::OnDrag(PointerEventData& data) {
    // Falls back to the main camera. With neither, the node stays put but draggingAction still
    // runs.
    Camera* camera = renderCam ? renderCam.Get() : Camera::main();
    if (camera) {
        Vector3 point = Oru::CoordinateHelper::WorldFollowMousePos(GetNode(), *camera, PointerAsVector(data));
        if (lockAxis != EAxis::kNone) {
            // With kY locked at 3, a pointer point of (5, 7, 2) becomes (5, 3, 2).
            point[static_cast<int>(lockAxis) - 1] = m_lockValue;
        }
        GetNode().SetPosition(point);
    }
    draggingAction(PointerAsVector(data));
}

void RqDragable3d::OnEndDrag(PointerEventData& data) {
    endDragAction(PointerAsVector(data));
}

void RqDragable3d::Describe(TypeBuilder<RqDragable3d>& type) {
    type.Base<Component>()
        .Field("beginDragAction", &RqDragable3d::beginDragAction)
        .Field("draggingAction", &RqDragable3d::draggingAction)
        .Field("endDragAction", &RqDragable3d::endDragAction)
        .Field("renderCam", &RqDragable3d::renderCam)
        .Field("lockAxis", &RqDragable3d::lockAxis)
        .Field("m_lockValue", &RqDragable3d::m_lockValue);
}
