#pragma once

// Internal to the renderer: the depth map of the main light's shadow casters.
#include <memory>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/gl/GpuCache.h"

namespace Engine {

class Camera;
class Light;

class ShadowMap {
public:
    static constexpr int kSize = 2048;

    void Create();
    void Destroy();
    /// Draws the casters among `items` for `camera`; turns shadows off when
    /// the light casts none or nothing receives. A map that would come out
    /// as the last one drawn (the same casters, placed alike, seen from the
    /// same light) is kept as it is.
    void Render(const std::vector<DrawItem>& items, const std::vector<bool>& visible, const Camera& camera,
                const Light* light);
    /// Binds the map and sets the shadow uniforms of a program.
    void SetUniforms(GpuProgram& program) const;
    int CasterCount() const { return m_casters; }

private:
    /// One caster as drawn: its mesh (and that mesh's version), sub-mesh and placement.
    struct Caster {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t version = 0;
        int subMesh = 0;
        Matrix4 model{1.0f};
    };
    /// The casters among `items` that the map draws.
    void CollectCasters(const std::vector<DrawItem>& items, std::vector<Caster>& out) const;
    bool SameAsDrawn(const std::vector<Caster>& casters) const;

    bool Fit(const std::vector<DrawItem>& items, const std::vector<bool>& visible, const Camera& camera,
             const Light& light);

    GLuint m_framebuffer = 0;
    GLuint m_depth = 0;
    GLuint m_program = 0;
    GLint m_matrixLocation = -1;
    Matrix4 m_lightViewProjection{1.0f};
    Matrix4 m_shadowMatrix{1.0f};
    float m_strength = 0;
    float m_bias = 0;
    float m_normalBias = 0;
    bool m_on = false;
    bool m_soft = true;
    int m_casters = 0;
    /// What the map holds now; empty when it holds nothing reusable.
    std::vector<Caster> m_drawn;
    Matrix4 m_drawnViewProjection{0.0f};
    std::vector<Caster> m_scratch;
};

}  // namespace Engine
