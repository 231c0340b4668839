/*
 * Sets the camera's orthographic size from the design width, then shifts this node to hold the
 * bottom edge. The size must be updated first, as the shift is worked out from it.
 */
#include "ui/camera/CameraSizeHandler.h"

#include "engine/os/Screen.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

void CameraSizeHandler::Start() {
    thisTransform = &GetNode();
    UpdateCameraSize();
    UpdatePosition();
}

void CameraSizeHandler::UpdateCameraSize() {
    if (Engine::Camera* camera = cam.Get(); camera && Engine::Screen::width() > 0) {
        // The orthographic size is half the view's height. A width of 10 on a 1080 x 1920 screen
        // gives about 8.89.
        camera->orthographicSize = width / Engine::Screen::width() * Engine::Screen::height() * 0.5f;
    }
}

void CameraSizeHandler::UpdatePosition() {
    Engine::Camera* camera = cam.Get();
    if (!camera) {
        return;
    }
    // With height 16 and size 8.89, posDiff is -0.89, so the node moves up 0.89 and the bottom
    // edge stays 8 below the starting point. The shift starts from the current position, so each
    // further call adds another.
    posDiff = height * 0.5f - camera->orthographicSize;
    targetPos = GetNode().Position() - GetNode().Up() * posDiff;
    if (keepBottomPos) {
        GetNode().SetPosition(targetPos);
    }
}

void CameraSizeHandler::Describe(Engine::TypeBuilder<CameraSizeHandler>& type) {
    type.Base<Engine::Component>()
        .Field("cam", &CameraSizeHandler::cam)
        .Field("height", &CameraSizeHandler::height)
        .Field("width", &CameraSizeHandler::width)
        .Field("keepBottomPos", &CameraSizeHandler::keepBottomPos)
        .Method("UpdateCameraSize", &CameraSizeHandler::UpdateCameraSize)
        .Method("UpdatePosition", &CameraSizeHandler::UpdatePosition);
}
