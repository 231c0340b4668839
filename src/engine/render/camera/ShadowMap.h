#pragma once

// Internal to the renderer: the depth map of the main light's shadow casters.
#include <memory>
#include <optional>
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
    /// the light casts none or nothing receives. Seen from the same light, the
    /// map is kept where its casters are as they were, and drawn again only
    /// over those that moved or changed.
    void Render(const std::vector<DrawItem>& items, const std::vector<bool>& visible, const Camera& camera,
                const Light* light);
    /// Binds the map and sets the shadow uniforms of a program.
    void SetUniforms(GpuProgram& program) const;
    int CasterCount() const { return m_casters; }

    /// What the last Render changed of the shadows receivers see.
    struct Change {
        bool all = false;             ///< the light, the fit or the settings changed
        std::vector<Bounds> regions;  ///< else the world boxes of receivers that may be lit differently
    };
    const Change& LastChange() const { return m_change; }

private:
    /// One caster as drawn: its mesh (and that mesh's version), sub-mesh and placement.
    struct Caster {
        std::weak_ptr<const Mesh> mesh;
        std::uint64_t version = 0;
        int subMesh = 0;
        Matrix4 model{1.0f};
        glm::ivec4 texels{0};  ///< where it can fall in the map: x0, y0, x1, y1 (exclusive)
        float nearest = 0;     ///< its nearest depth to the light, in the map's clip space
    };
    /// The casters among `items` that the map draws.
    void CollectCasters(const std::vector<DrawItem>& items, std::vector<Caster>& out) const;
    /// The texels the map must draw again to hold `casters`, and the nearest
    /// depth of what changed in them; nullopt when all of them.
    std::optional<glm::ivec4> ChangedTexels(const std::vector<Caster>& casters, float& nearest) const;
    void DrawCasters(const glm::ivec4& texels);
    /// The world boxes of the visible receivers whose shadow taps can reach into
    /// `texels` behind depth `nearest`: nearer to the light they stay lit as before.
    std::vector<Bounds> RegionsOf(glm::ivec4 texels, float nearest) const;

    bool Fit(const std::vector<DrawItem>& items, const std::vector<bool>& visible, const Camera& camera,
             const Light& light);

    GLuint m_framebuffer = 0;
    GLuint m_depth = 0;
    GLuint m_program = 0;
    GLint m_matrixLocation = -1;
    Matrix4 m_lightViewProjection{1.0f};
    std::vector<Bounds> m_receivers;  ///< every visible receiver's world box
    Matrix4 m_shadowMatrix{1.0f};
    float m_strength = 0;
    float m_bias = 0;
    float m_normalBias = 0;
    float m_depthScale = 1;  ///< clip-space depth per world unit along the light
    bool m_on = false;
    bool m_soft = true;
    int m_casters = 0;
    /// What the map holds now; empty when it holds nothing reusable.
    std::vector<Caster> m_drawn;
    Matrix4 m_drawnViewProjection{0.0f};
    Vector4 m_drawnLook{-1.0f};  ///< strength, bias, normal bias, soft: what the uniforms carried
    bool m_drawnOn = false;
    std::vector<Caster> m_scratch;
    Change m_change;
};

}  // namespace Engine
