/*
 * Answers pointer questions by polling mouse and touches, without storing anything between calls.
 * The press, move and release queries accept either device on every platform, while TouchPostion
 * and IsTouchedUI choose one by asking whether the platform is mobile. TouchOnHeight builds on
 * TouchPostion to carry the pointer into the world.
 */
#include "ui/input/GameInputManager.h"

#include <cmath>

#include "engine/gui/events/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/os/Application.h"
#include "engine/render/camera/Camera.h"

using Engine::Input;
using Engine::TouchPhase;

namespace Oru {
namespace {

constexpr int kFingerButton = 0;

// The count is tested first because touch 0 exists only when it is above zero.
bool FirstTouchIn(TouchPhase phase) {
    return Input::TouchCount() > 0 && Input::GetTouch(0).phase == phase;
}

// Fails as soon as a second finger is down, which keeps two-finger gestures from counting as
// clicks or single drags.
bool OnlyTouchIn(TouchPhase phase) {
    return Input::TouchCount() == 1 && Input::GetTouch(0).phase == phase;
}

}  // namespace

bool GameInputManager::IsTouchBegin() {
    return Input::GetMouseButtonDown(kFingerButton) || FirstTouchIn(TouchPhase::Began);
}

bool GameInputManager::IsTouchMoveing() {
    return Input::GetMouseButton(kFingerButton) || FirstTouchIn(TouchPhase::Moved);
}

bool GameInputManager::IsTouchEnd() {
    return Input::GetMouseButtonUp(kFingerButton) || FirstTouchIn(TouchPhase::Ended);
}

bool GameInputManager::IsClickTouch() {
    return Input::GetMouseButtonUp(kFingerButton) || OnlyTouchIn(TouchPhase::Ended);
}

bool GameInputManager::IsSingleDrag() {
    return Input::GetMouseButton(kFingerButton) || OnlyTouchIn(TouchPhase::Moved);
}

bool GameInputManager::IsDoubleDrag() {
    // The count test must come first, as touch 1 is read after it.
    return Input::TouchCount() >= 2 &&
           (Input::GetTouch(0).phase == TouchPhase::Moved || Input::GetTouch(1).phase == TouchPhase::Moved);
}

bool GameInputManager::IsTouchedUI() {
    Engine::EventSystem* events = Engine::EventSystem::current();
    if (!events) {
        return false;
    }
    if (!Engine::Application::IsMobile()) {
        return events->IsPointerOverGameObject();
    }
    if (Input::TouchCount() == 0) {
        return false;
    }
    // The event system is asked by finger id, which need not equal the touch's index 0.
    return events->IsPointerOverGameObject(static_cast<int>(Input::GetTouch(0).fingerId));
}

Engine::Vector3 GameInputManager::TouchPostion() {
    if (!Engine::Application::IsMobile()) {
        return Input::MousePosition();
    }
    if (Input::TouchCount() == 0) {
        return Engine::Vector3(0.0f);
    }
    return Engine::Vector3(Input::GetTouch(0).position, 0.0f);
}

Engine::Vector3 GameInputManager::TouchOnHeight(float height) {
    constexpr float kAlongThePlane = 1e-6f;
    const Engine::Vector3 origin(0.0f, height, 0.0f);
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return origin;
    }
    const Engine::Ray ray = camera->ScreenPointToRay(Engine::Vector2(TouchPostion()));
    // Written as a negated "greater than" so that a NaN direction also takes this exit, as does a
    // ray too level to divide by.
    if (!(std::abs(ray.direction.y) > kAlongThePlane)) {
        return origin;
    }
    // Solves origin.y + t * direction.y = height for t. From y 10 with direction.y -0.5 down to
    // height 0, t is (0 - 10) / -0.5 = 20.
    return ray.origin + ray.direction * ((height - ray.origin.y) / ray.direction.y);
}

float GameInputManager::GetAxisX() {
    return Input::GetAxis("Mouse X");
}

float GameInputManager::GetAxisY() {
    return Input::GetAxis("Mouse Y");
}

float GameInputManager::GetMouseScrollWheel() {
    return Input::GetAxis("Mouse ScrollWheel");
}

bool GameInputManager::IsTouchMoved() {
    // Compared with exact zero, so the smallest axis movement counts.
    return GetAxisX() != 0 || GetAxisY() != 0;
}

}  // namespace Oru
