/*
 * Lists the light with RenderSystem while it is enabled and takes its direction from the node.
 * MainLight picks the earliest listed active light, so the order of enabling decides which one
 * shines.
 */
#include "engine/render/camera/Light.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/RenderSystem.h"
#include "engine/scene/Node.h"

namespace Engine {

Vector3 Light::Direction() const {
    return GetNode().Forward();
}

void Light::OnEnable() {
    RenderSystem::Add(this);
}

void Light::OnDisable() {
    RenderSystem::Remove(this);
}

void Light::Describe(TypeBuilder<Light>& type) {
    type.Base<Component>()
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambient", &Light::ambient)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowBias", &Light::shadowBias)
        .Field("shadowDistance", &Light::shadowDistance);
}

}  // namespace Engine
