/*
 * Draws a list of points as a camera-facing strip. For each camera, Collect samples width and
 * colour per point, lets a Ribbon rebuild the strip's mesh and hands that mesh on as draw items.
 * Positions, viewer and model matrix must agree on one space, which useWorldSpace selects.
 */
#include "engine/render/effects/LineRenderer.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/scene/Node.h"

namespace Engine {

// Makes a new Material at each call, so renderers that take the default do not share one instance.
std::shared_ptr<Material> DefaultLineMaterial() {
    return std::make_shared<Material>(Resources::Load<Shader>("shaders/line.shader"));
}

LineRenderer::LineRenderer() {
    castShadows = false;
    receiveShadows = false;
}

// Does not grow the list: an index out of range throws std::out_of_range, so set the count first.
void LineRenderer::SetPosition(int index, Vector3 position) {
    positions.at(index) = position;
}

// With widths 0.2 and 0.1, a multiplier of 2 and no curve, t = 0.5 gives 0.15 * 2 = 0.3.
float LineRenderer::WidthAt(float t) const {
    return Math::Lerp(startWidth, endWidth, t) * widthMultiplier * EvaluateCurve(widthCurve, t);
}

Color LineRenderer::ColorAt(float t) const {
    return colorGradient.Empty() ? glm::mix(startColor, endColor, t) : colorGradient.Evaluate(t);
}

std::optional<Bounds> LineRenderer::WorldBounds() const {
    // Fewer than two points make no strip, so there is nothing to bound.
    if (positions.size() < 2) {
        return std::nullopt;
    }
    Bounds bounds{positions.front(), Vector3(0.0f)};
    for (const Vector3& p : positions) {
        bounds.Encapsulate(p);
    }
    float widest = std::max(startWidth, endWidth) * widthMultiplier;
    // The strip's sideways direction depends on the camera, so the padding goes on every axis. It
    // is added in the points' own space, before the transform.
    bounds.extents += Vector3(widest);
    return useWorldSpace ? bounds : TransformBounds(bounds, GetNode().LocalToWorld());
}

void LineRenderer::Collect(const Camera& camera, std::vector<DrawItem>& out) {
    Ribbon ribbon;
    ribbon.points = positions;
    ribbon.loop = loop;
    ribbon.textureMode = textureMode;
    std::size_t n = positions.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The fraction comes from the point's index, not from distance: of five points the second
        // is at 0.25 wherever it lies.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        ribbon.widths.push_back(WidthAt(t));
        ribbon.colors.push_back(ColorAt(t));
    }
    Matrix4 model = useWorldSpace ? Matrix4(1.0f) : GetNode().LocalToWorld();
    Vector3 viewer = camera.GetNode().Position();
    // Build compares the viewer with the points, so for local points the camera position is first
    // brought into the node's space.
    ribbon.Build(*m_strip, useWorldSpace ? viewer : GetNode().InverseTransformPoint(viewer));
    if (!sharedMaterial()) {
        SetSharedMaterial(DefaultLineMaterial());
    }
    AddSubMeshes(m_strip, model, out);
}

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
    type.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("widthCurve", &LineRenderer::widthCurve)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("textureMode", &LineRenderer::textureMode)
        .Property(
            "colorGradient", [](const LineRenderer& r) { return r.colorGradient.colors; },
            [](LineRenderer& r, std::vector<Vector4> colors) {
                // Replaces the whole gradient; the empty times make the new colours evenly spaced.
                r.colorGradient = {std::move(colors), {}};
            })
        .Property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount)
        .Method("SetPosition", &LineRenderer::SetPosition)
        .Method("GetPosition", &LineRenderer::GetPosition);
}

}  // namespace Engine
