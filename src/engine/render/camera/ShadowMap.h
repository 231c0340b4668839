#pragma once

// Internal to the renderer: the depth map of the main light's shadow casters.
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
    /// the light casts none or nothing receives.
    void Render(const std::vector<DrawItem>& items, const std::vector<bool>& visible, const Camera& camera,
                const Light* light);
    /// Binds the map and sets the shadow uniforms of a program.
    void SetUniforms(GpuProgram& program) const;
    int CasterCount() const { return m_casters; }

private:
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
};

}  // namespace Engine
