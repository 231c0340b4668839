/*
 * Separates kinds of presses by timing: single from double clicks, and short presses from held
 * ones. The double click counts taps while a routine waits, then decides once. The long press runs
 * two timers from pointer down: a named Invoke for the enter callback, and m_time, advanced in
 * Update, for the repeats. m_isStartLongPress links them, and release, exit or the start of the
 * repeats clears it.
 */
#include "ui/widgets/RqPressButtons.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Time.h"

using namespace Engine;

void RqDoubleClick::OnPointerClick(PointerEventData&) {
    // The first click alone starts the routine; later ones just raise the count. A single click is
    // therefore reported `interval` seconds late, 0.2 s by default.
    if (tap++ == 0) {
        StartRoutine(DoubleTapInterval());
    }
}

Routine RqDoubleClick::DoubleTapInterval() {
    co_await Seconds(interval);
    if (tap > 1) {
        onDoubleClick();
    } else {
        onClick();
    }
    // Reset last: while tap is above 0, no second window can open.
    tap = 0;
}

void RqDoubleClick::Describe(TypeBuilder<RqDoubleClick>& type) {
    type.Base<Component>()
        .Field("tap", &RqDoubleClick::tap)
        .Field("interval", &RqDoubleClick::interval)
        .Field("onClick", &RqDoubleClick::onClick)
        .Field("onDoubleClick", &RqDoubleClick::onDoubleClick);
}

namespace {

// Invoke finds the method by this name, so Describe registers it under the same constant.
constexpr const char* kLongPressCheck = "ExecuteLongClickHandler";

/// Hands a drag event to the nearest handler above `current`, never to `current` itself.
template <class Handler, class Call>
void PassUp(Node& current, PointerEventData& data, Call call) {
    // The button implements the drag interfaces itself, so a search starting at `current` would
    // find it again and recurse without end.
    ExecuteEvents::ExecuteHierarchy<Handler>(current.Parent(), data, call);
}

}  // namespace

void RqLongTouchButton::OnPointerDown(PointerEventData&) {
    m_isStartLongPress = true;
    _isRunning = true;
    m_isExcuteLongHandler = false;
    m_time = 0;
    // Drops a check left over from a short press. Pressed at 0 s, released, and pressed again at
    // 0.3 s, the old check would fire at 0.5 s, just 0.2 s into the new press.
    CancelInvoke(kLongPressCheck);
    Invoke(kLongPressCheck, longPressTime);
}

void RqLongTouchButton::ExecuteLongClickHandler() {
    // The flag is down after a release or exit, and also once Update has passed
    // m_startLongPressTime, so longPressTime has to be the shorter of the two.
    if (!m_isStartLongPress) {
        return;
    }
    ++m_cnt;
    // With no enter handler bound the press still counts in m_cnt, but a release before the
    // repeats begin is then reported as a short one.
    if (onLongClickEnterHandler) {
        m_isExcuteLongHandler = true;
        onLongClickEnterHandler(&GetNode());
    }
}

void RqLongTouchButton::Update() {
    if (!_isRunning) {
        return;
    }
    m_time += Time::DeltaTime();
    if (m_isStartLongPress) {
        if (m_time < m_startLongPressTime) {
            return;
        }
        m_isStartLongPress = false;
        // Carries the excess over, so the repeats keep their rhythm. With the defaults the first
        // comes at about 1.2 s and the next at 1.4 s.
        m_time -= m_startLongPressTime;
    }
    // Fires at most once a frame; after a long frame the remaining time is worked off in the
    // following ones.
    if (m_time >= pressInterval) {
        onLongClickExectuteHandler(&GetNode());
        m_time -= pressInterval;
    }
}

void RqLongTouchButton::OnPointerUp(PointerEventData&) {
    _isRunning = false;
    if (m_isExcuteLongHandler) {
        m_isStartLongPress = false;
    } else if (m_isStartLongPress) {
        m_isStartLongPress = false;
        onLongClickUpHandler(&GetNode());
    }
}

void RqLongTouchButton::OnPointerExit(PointerEventData&) {
    m_isStartLongPress = false;
    _isRunning = false;
    CancelInvoke();
    // Runs on any exit, pressed or not, and passes the running total in m_cnt, not a count for
    // this press.
    onLongClickExitHandler(&GetNode(), m_cnt);
}

void RqLongTouchButton::OnBeginDrag(PointerEventData& data) {
    PassUp<IBeginDragHandler>(GetNode(), data,
                              [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
}

void RqLongTouchButton::OnDrag(PointerEventData& data) {
    PassUp<IDragHandler>(GetNode(), data, [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void RqLongTouchButton::OnEndDrag(PointerEventData& data) {
    PassUp<IEndDragHandler>(GetNode(), data, [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
}

void RqLongTouchButton::Describe(TypeBuilder<RqLongTouchButton>& type) {
    type.Base<Component>()
        .Field("longPressTime", &RqLongTouchButton::longPressTime)
        .Field("onLongClickEnterHandler", &RqLongTouchButton::onLongClickEnterHandler)
        .Field("onLongClickExectuteHandler", &RqLongTouchButton::onLongClickExectuteHandler)
        .Field("onLongClickExitHandler", &RqLongTouchButton::onLongClickExitHandler)
        .Field("onLongClickUpHandler", &RqLongTouchButton::onLongClickUpHandler)
        .Field("pressInterval", &RqLongTouchButton::pressInterval)
        .Field("m_startLongPressTime", &RqLongTouchButton::m_startLongPressTime)
        .Property("m_cnt", [](const RqLongTouchButton& b) { return b.m_cnt; })
        .Method(kLongPressCheck, &RqLongTouchButton::ExecuteLongClickHandler);
}
