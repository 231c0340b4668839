#pragma once

#include "engine/render/effects/Gradient.h"
#include "engine/render/effects/Ribbon.h"
#include "engine/render/renderers/Renderer.h"

namespace Engine {

/// Draws a strip through its points, facing the camera. Points are in world
/// space, or in its node's space when `useWorldSpace` is off. Without a
/// material it uses "shaders/line.shader".
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    std::vector<float> widthCurve;  ///< evenly spaced factors along the line; empty is 1
    Color startColor{1.0f};
    Color endColor{1.0f};
    Gradient colorGradient;  ///< when set, in place of start and end colours
    LineTextureMode textureMode = LineTextureMode::Stretch;

    LineRenderer();
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(0, count))); }
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const { return positions.at(index); }
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    /// The width and colour at a fraction of the line's length.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    std::optional<Bounds> WorldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawItem>& out) override;

    static void Describe(TypeBuilder<LineRenderer>& type);

private:
    std::shared_ptr<Mesh> m_strip = std::make_shared<Mesh>();
};

/// The default material of lines and trails.
std::shared_ptr<Material> DefaultLineMaterial();

}  // namespace Engine
