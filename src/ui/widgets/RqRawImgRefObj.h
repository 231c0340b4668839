#pragma once

#include "engine/base/Delegate.h"
#include "engine/gui/events/PointerEventData.h"
#include "engine/scene/Component.h"

/// A raw image showing a render of a 3D object, which the player spins about
/// the world's vertical by dragging across it: a degree per pixel. The
/// callbacks get the bound object; a click that ends a drag is not a click.
/// The pointer events come through the node's EventListener, whose drag and
/// click callbacks the view takes over when it starts.
class RqRawImgRefObj : public Engine::Component {
public:
    using ClickCallback = Engine::Delegate<void(Engine::Node*)>;

    ClickCallback clickCallback;
    ClickCallback dragBeginCallback;
    ClickCallback dragEndCallback;
    ClickCallback dragCallback;
    Engine::Ref<Engine::Node> bindObj;
    bool m_isDrag = false;

    void OnBeginDrag(Engine::PointerEventData& data);
    void OnDrag(Engine::PointerEventData& data);
    void OnPointerClick(Engine::PointerEventData& data);
    void OnEndDrag(Engine::PointerEventData& data);

    static void Describe(Engine::TypeBuilder<RqRawImgRefObj>& type);

private:
    void Start() override;
};
