#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace Engine {

/// One pointer as the event system sees it in a frame.
struct PointerSample {
    int pointerId = -1;  ///< -1 for the mouse (button 0), else the finger id
    Vector2 position{0.0f};
    bool held = false;  ///< the button is down, or the finger touches
    Vector2 scrollDelta{0.0f};
    bool cancelled = false;  ///< the system took the finger away: it lifts without a click or a drop
};

/// What the event system reads once a frame: the pointers (a finger that has
/// lifted is either given once more with `held` false or simply left out),
/// the text typed and the keys pressed this frame.
struct UIInputFrame {
    std::vector<PointerSample> pointers;
    std::string text;
    std::vector<Key> keysDown;
};

namespace UIInput {

/// The frame the event system works on: from the source when one is set,
/// else from the input system.
UIInputFrame Read();
/// Replaces the input (tests, replays, tools); null goes back to the input system.
void SetSource(std::function<UIInputFrame()> source);

}  // namespace UIInput
}  // namespace Engine
