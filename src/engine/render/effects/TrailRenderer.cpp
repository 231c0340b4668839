/*
 * Records where its node has been and draws that path as a fading strip in world space. LateUpdate
 * drops expired points from the front of m_points and adds new ones at the back, so the list stays
 * ordered from oldest to newest. Collect walks it backwards, from the node to the tail, and gives
 * the samples to a Ribbon.
 */
#include "engine/render/effects/TrailRenderer.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace Engine {

TrailRenderer::TrailRenderer() {
    castShadows = false;
    receiveShadows = false;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Old points are dropped so that the strip does not stretch from where the node was when last
    // enabled.
    m_points.clear();
}

void TrailRenderer::LateUpdate() {
    double now = Time::GameTime();
    // The oldest point is in front, so the loop can stop at the first one still young enough. It
    // runs before the emitting check, so a trail that no longer emits still runs out.
    while (!m_points.empty() && now - m_points.front().born > time) {
        m_points.pop_front();
    }
    if (!emitting) {
        return;
    }
    Vector3 at = GetNode().Position();
    // A node that moves less than minVertexDistance from the newest point adds nothing, unless the
    // list is empty.
    if (m_points.empty() || glm::distance(m_points.back().position, at) >= minVertexDistance) {
        m_points.push_back({at, now});
    }
}

std::optional<Bounds> TrailRenderer::WorldBounds() const {
    if (m_points.empty()) {
        return std::nullopt;
    }
    // Starts at the node, because Collect draws the strip up to there and not just to the newest
    // point.
    Bounds bounds{GetNode().Position(), Vector3(0.0f)};
    for (const Point& p : m_points) {
        bounds.Encapsulate(p.position);
    }
    bounds.extents += Vector3(std::max(startWidth, endWidth) * widthMultiplier);
    return bounds;
}

void TrailRenderer::Collect(const Camera& camera, std::vector<DrawItem>& out) {
    Ribbon ribbon;
    ribbon.textureMode = textureMode;
    double now = Time::GameTime();
    // With a time of 5, a point born 2 seconds ago has age 0.4 and so lies 0.4 of the way from
    // start to end width and colour.
    auto add = [&](Vector3 position, double born) {
        // 0 at the node, 1 where a point dies.
        float age = time > 0 ? Math::Clamp01(static_cast<float>((now - born) / time)) : 1.0f;
        ribbon.points.push_back(position);
        ribbon.widths.push_back(Math::Lerp(startWidth, endWidth, age) * widthMultiplier);
        ribbon.colors.push_back(colorGradient.Empty() ? glm::mix(startColor, endColor, age)
                                                      : colorGradient.Evaluate(age));
    };
    for (auto it = m_points.rbegin(); it != m_points.rend(); ++it) {
        // The newest point may lag behind the node by up to minVertexDistance, so the node's
        // present position is put first with age 0. It is left out when the two coincide, which
        // would give a segment of no length.
        if (it == m_points.rbegin() && glm::distance(it->position, GetNode().Position()) > Math::kEpsilon) {
            add(GetNode().Position(), now);
        }
        add(it->position, it->born);
    }
    // Points and camera position are both in world space, so no conversion is needed and the model
    // matrix is the identity.
    ribbon.Build(*m_strip, camera.GetNode().Position());
    if (!sharedMaterial()) {
        SetSharedMaterial(DefaultLineMaterial());
    }
    AddSubMeshes(m_strip, Matrix4(1.0f), out);
}

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& type) {
    type.Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("textureMode", &TrailRenderer::textureMode)
        .Property(
            "colorGradient", [](const TrailRenderer& r) { return r.colorGradient.colors; },
            [](TrailRenderer& r, std::vector<Vector4> colors) {
                // Drops the previous times along with the colours, so the new keys are evenly
                // spaced over a point's life.
                r.colorGradient = {std::move(colors), {}};
            })
        .Method("Clear", &TrailRenderer::Clear);
}

}  // namespace Engine
