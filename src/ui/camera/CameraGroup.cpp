/*
 * Registers the camera reference `gameCamera` with the type description.
 */
#include "ui/camera/CameraGroup.h"

#include "engine/reflect/TypeBuilder.h"

void CameraGroup::Describe(Engine::TypeBuilder<CameraGroup>& type) {
    type.Base<Engine::Component>().Field("gameCamera", &CameraGroup::gameCamera);
}
