/*
 * Keeps one handler, built on first use, which SetHandler replaces and Dispatch calls at once;
 * events sent without one are dropped.
 */
#include "engine/input/InputEvent.h"

namespace Engine::InputEvents {
namespace {
std::function<void(const InputEvent&)>& Handler() {
    static std::function<void(const InputEvent&)> handler;
    return handler;
}
}  // namespace

void SetHandler(std::function<void(const InputEvent&)> handler) {
    Handler() = std::move(handler);
}

void Dispatch(const InputEvent& event) {
    if (Handler()) {
        Handler()(event);
    }
}

}  // namespace Engine::InputEvents
