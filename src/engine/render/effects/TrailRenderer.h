#pragma once

#include <deque>

#include "engine/render/effects/Gradient.h"
#include "engine/render/effects/Ribbon.h"
#include "engine/render/renderers/Renderer.h"

namespace Engine {

/// Leaves a strip behind its moving node: a point every `minVertexDistance`,
/// each fading over `time` seconds of game time. Without a material it uses
/// "shaders/line.shader".
class TrailRenderer : public Renderer {
public:
    float time = 1;  ///< seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 0.2f;  ///< at the node
    float endWidth = 0;       ///< at the oldest point
    float widthMultiplier = 1;
    Color startColor{1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    Gradient colorGradient;  ///< when set, in place of start and end colours
    bool emitting = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    TrailRenderer();
    /// Forgets every point.
    void Clear() { m_points.clear(); }
    int positionCount() const { return static_cast<int>(m_points.size()); }
    Vector3 GetPosition(int index) const { return m_points.at(index).position; }

    std::optional<Bounds> WorldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawItem>& out) override;

    static void Describe(TypeBuilder<TrailRenderer>& type);

private:
    struct Point {
        Vector3 position;
        double born;
    };
    void LateUpdate() override;
    void OnEnable() override;

    std::deque<Point> m_points;  ///< oldest first
    std::shared_ptr<Mesh> m_strip = std::make_shared<Mesh>();
};

}  // namespace Engine
