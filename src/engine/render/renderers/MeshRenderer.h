#pragma once

#include "engine/render/renderers/Renderer.h"

namespace Engine {

/// Draws its node's MeshFilter mesh, each sub-mesh with its material.
class MeshRenderer : public Renderer {
public:
    std::optional<Bounds> WorldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawItem>& out) override;

    static void Describe(TypeBuilder<MeshRenderer>& type);
};

}  // namespace Engine
