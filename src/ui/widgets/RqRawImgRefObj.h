#pragma once

#include "engine/base/Delegate.h"
#include "engine/gui/events/EventHandlers.h"

/// A raw image showing a render of a 3D object, which the player spins about
/// the world's vertical by dragging across it: a degree per pixel. The
/// callbacks get the bound object; a click that ends a drag is not a click.
class RqRawImgRefObj : public Engine::Component,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IPointerClickHandler,
                       public Engine::IEndDragHandler {
public:
    using ClickCallback = Engine::Delegate<void(Engine::Node*)>;

    ClickCallback clickCallback;
    ClickCallback dragBeginCallback;
    ClickCallback dragEndCallback;
    ClickCallback dragCallback;
    Engine::Ref<Engine::Node> bindObj;
    bool m_isDrag = false;

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    static void Describe(Engine::TypeBuilder<RqRawImgRefObj>& type);
};
