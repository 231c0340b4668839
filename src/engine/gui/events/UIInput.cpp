#include "engine/gui/events/UIInput.h"

namespace Engine::UIInput {

namespace {
std::function<UIInputFrame()>& Source() {
    static std::function<UIInputFrame()> source;
    return source;
}

/// The input system's mouse, touches, typed text and keys of this frame.
UIInputFrame FromInputSystem() {
    return {};
}
}  // namespace

UIInputFrame Read() {
    return Source() ? Source()() : FromInputSystem();
}

void SetSource(std::function<UIInputFrame()> source) {
    Source() = std::move(source);
}

}  // namespace Engine::UIInput
