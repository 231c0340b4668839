/*
 * Supplies the input frame that UI events work from. Read calls the function stored by SetSource
 * when there is one, and otherwise builds the frame from the engine's input state.
 */
#include "engine/gui/events/UIInput.h"

#include "engine/input/Input.h"

namespace Engine::UIInput {

namespace {
// A local static is built on first use, so SetSource also works during static initialisation of
// another file.
std::function<UIInputFrame()>& Source() {
    static std::function<UIInputFrame()> source;
    return source;
}

constexpr Key kEditingKeys[] = {Key::Backspace, Key::Delete, Key::Left,  Key::Right,
                                Key::Home,      Key::End,    Key::Return};

/// The input system's mouse, touches, typed text and keys of this frame. Touches
/// stand for the mouse while there are any, so the first finger counts once.
UIInputFrame FromInputSystem() {
    UIInputFrame frame;
    if (Input::TouchCount() > 0) {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch& touch = Input::GetTouch(i);
            PointerSample sample;
            sample.pointerId = static_cast<int>(touch.fingerId);
            sample.position = touch.position;
            // An ended or cancelled touch is still passed on, with `held` false, so the reader
            // sees the finger lift.
            sample.held = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
            sample.cancelled = touch.phase == TouchPhase::Canceled;
            frame.pointers.push_back(sample);
        }
    } else {
        // The sample keeps the default id -1 and is added even with no button down, so the pointer
        // position is known while hovering.
        PointerSample mouse;
        mouse.position = Vector2(Input::MousePosition());
        mouse.held = Input::GetMouseButton(0);
        mouse.scrollDelta = {0.0f, Input::GetAxis("Mouse ScrollWheel")};
        frame.pointers.push_back(mouse);
    }
    frame.text = Input::InputString();
    for (Key key : kEditingKeys) {
        if (Input::GetKeyDown(key)) {
            frame.keysDown.push_back(key);
        }
    }
    return frame;
}
}  // namespace

UIInputFrame Read() {
    return Source() ? Source()() : FromInputSystem();
}

void SetSource(std::function<UIInputFrame()> source) {
    Source() = std::move(source);
}

}  // namespace Engine::UIInput
