#pragma once

#include <memory>

#include "engine/gui/core/RectTransform.h"
#include "engine/gui/events/EventHandlers.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Template.h"

/// The world coordinate a 3D drag holds fixed.
enum class EAxis : int { kNone = 0, kX = 1, kY = 2, kZ = 3 };

/// Drags a copy of its item out of a UI list: the copy follows the pointer
/// under `container` and is gone when the drag ends. The copy lets the pointer
/// through, so drop targets under it see the drag (of this node, not the copy).
class RqDragable : public Engine::Component,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
public:
    using VoidDelegate = Engine::Delegate<void(Engine::Node*)>;

    std::shared_ptr<Engine::Template> copyPrefab;
    Engine::Ref<Engine::Node> m_tmpCopyItem;
    Engine::Ref<Engine::Node> container;
    Engine::Ref<Engine::Camera> renderCam;
    Engine::Ref<Engine::RectTransform> m_copyRt;
    VoidDelegate beginHandler;
    VoidDelegate endHandler;
    VoidDelegate dragingHandler;

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    /// Only warns; the component does not receive enter events.
    void OnPointerEnter(Engine::PointerEventData& data);

    static void Describe(Engine::TypeBuilder<RqDragable>& type);

private:
    bool HasCopy() const { return m_tmpCopyItem && m_copyRt; }
    void PlaceCopy(const Engine::PointerEventData& data);
};

/// A drop target for drags of UI items; its callbacks get the dragged node.
class RqDropable : public Engine::Component,
                   public Engine::IDropHandler,
                   public Engine::IPointerEnterHandler,
                   public Engine::IPointerExitHandler {
public:
    using VoidDelegate = Engine::Delegate<void(Engine::Node*)>;

    VoidDelegate enterHandler;
    VoidDelegate exitHandler;
    VoidDelegate dropHandler;

    void OnDrop(Engine::PointerEventData& data) override;
    void OnPointerEnter(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;

    static void Describe(Engine::TypeBuilder<RqDropable>& type);
};

/// Drags a world object under the pointer on the plane facing the camera,
/// with one world coordinate held at its value from the start of the drag.
class RqDragable3d : public Engine::Component,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
public:
    using PointerAction = Engine::Delegate<void(Engine::Vector3)>;

    PointerAction beginDragAction;
    PointerAction draggingAction;
    PointerAction endDragAction;
    Engine::Ref<Engine::Camera> renderCam;
    EAxis lockAxis = EAxis::kNone;
    float m_lockValue = 0;

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    static void Describe(Engine::TypeBuilder<RqDragable3d>& type);
};
