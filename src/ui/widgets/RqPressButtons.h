#pragma once

#include "engine/base/Delegate.h"
#include "engine/gui/events/EventHandlers.h"

/// Tells a single click from a double click: the first click opens a window
/// of `interval` seconds (game time); when it closes, one `onDoubleClick`
/// when more clicks came inside it, else one `onClick`.
class RqDoubleClick : public Engine::Component, public Engine::IPointerClickHandler {
public:
    int tap = 0;  ///< clicks in the current window
    float interval = 0.2f;
    Engine::Action onClick;
    Engine::Action onDoubleClick;

    void OnPointerClick(Engine::PointerEventData& data) override;
    Engine::Routine DoubleTapInterval();

    static void Describe(Engine::TypeBuilder<RqDoubleClick>& type);
};

/// A button that reports holding: `onLongClickEnterHandler` once the press
/// has lasted `longPressTime`, then `onLongClickExectuteHandler` every
/// `pressInterval` once the first `m_startLongPressTime` has passed, and
/// `onLongClickUpHandler` for a release that came before any of that. Each
/// press is timed from zero. Drags are handed on to the handlers above, so
/// the button can sit in a scrolling list.
class RqLongTouchButton : public Engine::Component,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IPointerExitHandler,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler {
public:
    using NodeCallback = Engine::Delegate<void(Engine::Node*)>;
    using ExitCallback = Engine::Delegate<void(Engine::Node*, int)>;

    bool _isRunning = false;
    float longPressTime = 0.5f;
    NodeCallback onLongClickEnterHandler;
    NodeCallback onLongClickExectuteHandler;
    ExitCallback onLongClickExitHandler;
    NodeCallback onLongClickUpHandler;
    float pressInterval = 0.2f;
    float m_time = 0;
    bool m_isStartLongPress = false;
    float m_startLongPressTime = 1;
    bool m_isExcuteLongHandler = false;
    int m_cnt = 0;  ///< long presses reached in the component's life

    void ExecuteLongClickHandler();

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

    static void Describe(Engine::TypeBuilder<RqLongTouchButton>& type);

private:
    void Update() override;
};
