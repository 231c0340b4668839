/*
 * Carries the pointer from the input state to the painters. PollPointer, hooked into the frame by
 * Register, turns a press or a held button into Feed and a letting go into Release. Feed runs the
 * handlers first, then builds one ray from the position they leave behind and gives it to the
 * painters. Handlers, ray function and painters live in one shared State without a lock.
 */
#include "engine/paint/PaintInput.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/paint/DecalPainter.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Frame.h"

namespace Engine {
namespace {

struct State {
    std::vector<PaintInput::FingerHandler> down;
    std::vector<PaintInput::FingerHandler> update;
    std::function<std::optional<Ray>(Vector2)> toRay;
    std::vector<DecalPainter*> painters;
};

State& Shared() {
    // Built on first use, so it is ready even when called while other static objects are being set
    // up.
    static State state;
    return state;
}

// Runs a copy of the list: a handler may add or remove handlers while they run.
void Notify(std::vector<PaintInput::FingerHandler> handlers,  // NOLINT(performance-unnecessary-value-param)
            PaintFinger& finger) {
    for (const auto& handler : handlers) {
        handler(finger);
    }
}

std::optional<Ray> MainCameraRay(Vector2 screen) {
    Camera* camera = Camera::main();
    return camera ? std::optional<Ray>(camera->ScreenPointToRay(screen)) : std::nullopt;
}

void PollPointer() {
    const int finger = 0;
    Vector3 mouse = Input::MousePosition();
    // The press is tested first, so a frame that reports both pressed and held starts a new
    // stroke. A release feeds no point of its own.
    if (Input::GetMouseButtonDown(finger)) {
        PaintInput::Feed({finger, Vector2(mouse)}, true);
    } else if (Input::GetMouseButton(finger)) {
        PaintInput::Feed({finger, Vector2(mouse)}, false);
    } else if (Input::GetMouseButtonUp(finger)) {
        PaintInput::Release();
    }
}

}  // namespace

void PaintInput::AddFingerDown(FingerHandler handler) {
    Shared().down.push_back(std::move(handler));
}

void PaintInput::RemoveFingerDown(const FingerHandler& handler) {
    std::erase(Shared().down, handler);
}

void PaintInput::AddFingerUpdate(FingerHandler handler) {
    Shared().update.push_back(std::move(handler));
}

void PaintInput::RemoveFingerUpdate(const FingerHandler& handler) {
    std::erase(Shared().update, handler);
}

void PaintInput::SetScreenRay(std::function<std::optional<Ray>(Vector2)> toRay) {
    Shared().toRay = std::move(toRay);
}

void PaintInput::Feed(PaintFinger finger, bool pressed) {
    State& state = Shared();
    // Dead handlers are dropped before Notify copies the list, so the copy starts without them.
    std::erase_if(state.down, [](const FingerHandler& h) { return !h.IsAlive(); });
    std::erase_if(state.update, [](const FingerHandler& h) { return !h.IsAlive(); });
    Notify(pressed ? state.down : state.update, finger);
    // Worked out after the handlers, whose moves add up in `finger`: one that adds 40 to y turns
    // (100, 200) into a ray through (100, 240).
    std::optional<Ray> ray =
        state.toRay ? state.toRay(finger.screenPosition) : MainCameraRay(finger.screenPosition);
    if (!ray) {
        return;
    }
    // The copy keeps this loop valid if the list changes while painting, and each Ref is tested
    // just before use.
    std::vector<Ref<DecalPainter>> painters(state.painters.begin(), state.painters.end());
    for (const auto& painter : painters) {
        if (painter) {
            painter->PaintAlong(*ray, !pressed);
        }
    }
}

void PaintInput::Release() {
    // No copy is needed here: EndStroke only clears a flag and cannot change the list.
    for (DecalPainter* painter : Shared().painters) {
        painter->EndStroke();
    }
}

void PaintInput::Register() {
    Types::Register<PaintableSurface>("PaintableSurface");
    Types::Register<DecalPainter>("DecalPainter");
    Frame::AddHook(Phase::Update, PollPointer);
}

void PaintInput::Add(DecalPainter& painter) {
    Shared().painters.push_back(&painter);
}

void PaintInput::Remove(DecalPainter& painter) {
    std::erase(Shared().painters, &painter);
}

}  // namespace Engine
