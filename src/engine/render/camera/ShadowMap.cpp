/*
 * Draws a light's view of the shadow casters into a depth texture, redrawing as little as it can,
 * and reports where on the receivers the shadows may differ from the last frame. Render drives it:
 * the projection is fitted to the receivers, casters are listed with the texels they cover, that
 * list is compared with the last one drawn, and the texels that differ are drawn and turned back
 * into world boxes. The last drawn list, matrix and look are kept between frames for this
 * comparison. Create must come before Render, and SetUniforms after it, to pass the result to a
 * shading program.
 */
#include "engine/render/camera/ShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera/Camera.h"
#include "engine/render/camera/Light.h"
#include "engine/render/gl/ShaderPrelude.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
uniform mat4 u_ModelViewProjection;
void main() {
    gl_Position = u_ModelViewProjection * vec4(a_Position, 1.0);
}
)";

// Empty because the rasteriser writes depth by itself and the framebuffer has no colour to fill.
constexpr const char* kDepthFragment = R"(#version 300 es
void main() {
}
)";

/// Maps clip space (-1..1) to shadow-map coordinates and depth (0..1).
const Matrix4 kClipToTexture =
    glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));

GLuint CompileDepthProgram() {
    auto stage = [](GLenum kind, const char* text) {
        GLuint id = glCreateShader(kind);
        glShaderSource(id, 1, &text, nullptr);
        glCompileShader(id);
        return id;
    };
    GLuint vertex = stage(GL_VERTEX_SHADER, kDepthVertex);
    GLuint fragment = stage(GL_FRAGMENT_SHADER, kDepthFragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// Bit 0 of the index picks the x side, bit 1 y and bit 2 z, so corner 5 is +x, -y, +z. RegionsOf
// finds the box's edges by this numbering.
void Corners(const Bounds& b, Vector3 (&out)[8]) {
    for (int i = 0; i < 8; ++i) {
        Vector3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        out[i] = b.center + b.extents * sign;
    }
}

}  // namespace

void ShadowMap::Create() {
    glGenTextures(1, &m_depth);
    glBindTexture(GL_TEXTURE_2D, m_depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison rather than the depth, and linear
    // filtering then blends neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth, 0);
    // With depth as the sole attachment, colour writes and reads are switched off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_program = CompileDepthProgram();
    m_matrixLocation = glGetUniformLocation(m_program, "u_ModelViewProjection");
}

// Assigning a fresh object zeroes the names and also forgets the casters last drawn, which
// described a texture that is now gone.
void ShadowMap::Destroy() {
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_depth);
    glDeleteProgram(m_program);
    *this = ShadowMap();
}

// Fits an orthographic light projection and takes over the light's settings. Returns false,
// leaving the members as they were, when there is no caster or no visible receiver within the
// shadow distance.
bool ShadowMap::Fit(const std::vector<DrawItem>& items, const std::vector<bool>& visible,
                    const Camera& camera, const Light& light) {
    // What receives: the visible shadow receivers, cut to the shadow distance
    // around the camera, so that a wide floor does not spread the map thin.
    Vector3 eye = camera.GetNode().Position();
    Vector3 reach(light.shadowDistance);
    std::optional<Bounds> receivers;
    std::optional<Bounds> casters;
    std::vector<Bounds> seen;  ///< every visible receiver, however far
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh || item.mesh->VertexCount() == 0) {
            continue;
        }
        Bounds world = TransformBounds(item.mesh->GetBounds(), item.model);
        if (visible[i] && item.receiveShadows) {
            // The uncut box is kept, before the distance test, because RegionsOf must report
            // changes on the whole receiver.
            seen.push_back(world);
            // With a shadow distance of 50 and the eye at x 0, a floor from -200 to 200 is cut to
            // -50 to 50. A box wholly out of reach ends with lo above hi on some axis and is
            // dropped.
            Vector3 lo = glm::max(world.Min(), eye - reach);
            Vector3 hi = glm::min(world.Max(), eye + reach);
            if (glm::all(glm::lessThanEqual(lo, hi))) {
                Bounds cut = Bounds::FromMinMax(lo, hi);
                receivers ? (receivers->Encapsulate(cut.Min()), receivers->Encapsulate(cut.Max()))
                          : void(receivers = cut);
            }
        }
        // Visibility is not asked here: an object outside the view can still throw its shadow into
        // it.
        if (item.castShadows) {
            casters ? (casters->Encapsulate(world.Min()), casters->Encapsulate(world.Max()))
                    : void(casters = world);
        }
    }
    if (!receivers || !casters) {
        return false;
    }
    m_receivers = std::move(seen);
    // The conjugate of a unit rotation is its inverse, so this turns world space into the light's,
    // centred on the receivers, with z growing away from the light.
    Matrix4 lightView = glm::mat4_cast(glm::conjugate(light.GetNode().Rotation())) *
                        glm::translate(Matrix4(1.0f), -receivers->center);
    Vector3 corners[8];
    Corners(*receivers, corners);
    Vector3 lo(1e30f);
    Vector3 hi(-1e30f);
    for (const Vector3& corner : corners) {
        Vector3 p(lightView * Vector4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Casters between the light and the receivers count, however far.
    Corners(*casters, corners);
    // Only the near side grows. The width and the far side stay fitted to the receivers, which
    // keeps the texels small.
    for (const Vector3& corner : corners) {
        lo.z = std::min(lo.z, Vector3(lightView * Vector4(corner, 1.0f)).z);
    }
    // Flat receivers can give a box with no depth; the margin keeps each range at 0.1 or more, so
    // the divisions below stay finite.
    constexpr float kMargin = 0.05f;
    lo -= Vector3(kMargin);
    hi += Vector3(kMargin);
    Matrix4 projection = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
    m_lightViewProjection = projection * lightView;
    m_shadowMatrix = kClipToTexture * m_lightViewProjection;
    float texelWorld = std::max(hi.x - lo.x, hi.y - lo.y) / kSize;
    // One and a half texels of the wider side, in world units, so the offset grows as the map is
    // spread thinner.
    m_normalBias = texelWorld * 1.5f;
    // Clip depth per world unit: a range of 50 units gives 0.04.
    m_depthScale = 2.0f / (hi.z - lo.z);
    m_bias = light.shadowBias;
    m_strength = light.shadowStrength;
    m_soft = light.shadows == LightShadows::Soft;
    return true;
}

// Lists what DrawCasters will draw, with each caster's texel box and nearest clip depth. Needs the
// matrix that Fit made, and keeps the items' order because ChangedTexels compares the lists
// position by position.
void ShadowMap::CollectCasters(const std::vector<DrawItem>& items, std::vector<Caster>& out) const {
    out.clear();
    for (const DrawItem& item : items) {
        if (!item.castShadows || !item.mesh || !item.material || item.subMesh >= item.mesh->SubMeshCount()) {
            continue;
        }
        const Shader* shader = item.material->GetShader().get();
        // Blended materials cast no shadow, even when the item asks for one.
        if (!shader || !shader->state.castShadows || shader->state.blend != BlendMode::Opaque) {
            continue;
        }
        // The box's corners in the map, a texel wider on each side than they
        // reach, for the rasteriser's rounding.
        Vector3 corners[8];
        Corners(TransformBounds(item.mesh->GetBounds(), item.model), corners);
        Vector2 lo(1e30f);
        Vector2 hi(-1e30f);
        float nearest = 1e30f;
        for (const Vector3& corner : corners) {
            Vector3 clip(m_lightViewProjection * Vector4(corner, 1.0f));
            // Clip -1..1 becomes 0..kSize, so clip 0.5 falls at three quarters of the map.
            Vector2 at = (Vector2(clip) * 0.5f + 0.5f) * float(kSize);
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
            nearest = std::min(nearest, clip.z);
        }
        // The upper corner is exclusive. Clamping leaves a box far off the map with no area, so it
        // adds nothing to redraw.
        glm::ivec2 from = glm::clamp(glm::ivec2(glm::floor(lo)) - 1, 0, kSize);
        glm::ivec2 to = glm::clamp(glm::ivec2(glm::ceil(hi)) + 1, 0, kSize);
        out.push_back({item.mesh, item.mesh->Version(), item.subMesh, item.model, {from, to}, nearest});
    }
}

// Returns nothing when the whole map must be drawn again, a rect with its lower corner above its
// upper one when no caster changed, and otherwise the rect around the changes. `nearest` becomes
// the clip depth closest to the light among the changed casters, before or after the change.
std::optional<glm::ivec4> ShadowMap::ChangedTexels(const std::vector<Caster>& casters, float& nearest) const {
    nearest = 1e30f;
    // The match is exact: the slightest shift of the fitted projection moves the casters in the
    // map, and the old texels are of no use.
    if (m_drawnViewProjection != m_lightViewProjection || casters.size() != m_drawn.size()) {
        return std::nullopt;
    }
    // Starts inside out, so the first rect added replaces it entirely.
    glm::ivec4 changed(kSize, kSize, 0, 0);
    auto add = [&changed](const glm::ivec4& texels) {
        changed = {glm::min(glm::ivec2(changed), glm::ivec2(texels)),
                   glm::max(glm::ivec2(changed.z, changed.w), glm::ivec2(texels.z, texels.w))};
    };
    for (std::size_t i = 0; i < casters.size(); ++i) {
        const Caster& now = casters[i];
        const Caster& then = m_drawn[i];
        // A mesh freed since cannot be told from a new one at its address: the weak
        // pointers must share an owner that is still alive.
        bool sameMesh =
            !then.mesh.expired() && !now.mesh.owner_before(then.mesh) && !then.mesh.owner_before(now.mesh);
        if (!sameMesh || now.subMesh != then.subMesh) {
            return std::nullopt;
        }
        if (now.version != then.version || now.model != then.model) {
            // Both places count: the old one must lose its depth and the new one gain it. A move
            // from columns 100..150 to 160..210 redraws 100..210.
            add(then.texels);
            add(now.texels);
            nearest = std::min({nearest, then.nearest, now.nearest});
        }
    }
    return changed;
}

// Draws from m_drawn, so Render must put the new list there first. `texels` holds the lower corner
// and the exclusive upper corner.
void ShadowMap::DrawCasters(const glm::ivec4& texels) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, kSize, kSize);
    bool whole = texels == glm::ivec4(0, 0, kSize, kSize);
    if (whole) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        // The scissor limits the clear as well as the triangles, so depth outside the rect
        // survives.
        glEnable(GL_SCISSOR_TEST);
        glScissor(texels.x, texels.y, texels.z - texels.x, texels.w - texels.y);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask, so it must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a surface write depth, so open meshes cast whichever way they face.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that lit surfaces do
    // not shadow themselves.
    glPolygonOffset(1.5f, 4.0f);
    glUseProgram(m_program);
    for (const Caster& caster : m_drawn) {
        // A caster whose box misses the texels drawn again leaves them as they are.
        if (!whole && (caster.texels.z <= texels.x || caster.texels.x >= texels.z ||
                       caster.texels.w <= texels.y || caster.texels.y >= texels.w)) {
            continue;
        }
        // The list holds weak pointers, but it was gathered from the items during this same
        // Render, so the mesh is still alive.
        std::shared_ptr<const Mesh> mesh = caster.mesh.lock();
        Matrix4 mvp = m_lightViewProjection * caster.model;
        glUniformMatrix4fv(m_matrixLocation, 1, GL_FALSE, glm::value_ptr(mvp));
        const GpuMesh& gpu = GpuCache::Mesh(mesh);
        auto [first, count] = gpu.subMeshes.at(caster.subMesh);
        glBindVertexArray(gpu.vao);
        // GL takes a byte offset into the index buffer: first index 300 becomes 1200.
        glDrawElements(
            GL_TRIANGLES, count, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    }
    // The map's framebuffer, viewport and program stay set; the next pass must set its own.
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
}

// Gives one world box for each visible receiver that the changed light column meets, and none for
// those it misses. Expects a rect with area and the matrix the map was drawn with.
std::vector<Bounds> ShadowMap::RegionsOf(glm::ivec4 texels, float nearest) const {
    // A receiver samples 3 x 3 filtered taps around its point, moved along
    // its normal by the normal bias: a few texels more on each side.
    constexpr int kReach = 4;
    constexpr float kSlack = 1e-4f;
    texels = {glm::max(glm::ivec2(texels) - kReach, 0),
              glm::min(glm::ivec2(texels.z, texels.w) + kReach, kSize)};
    // The column of light through those texels, in the light's clip space.
    Vector2 lo = Vector2(texels.x, texels.y) / float(kSize) * 2.0f - 1.0f;
    Vector2 hi = Vector2(texels.z, texels.w) / float(kSize) * 2.0f - 1.0f;
    // A receiver's point is compared after the depth bias and the slope offset
    // and moved along its normal: its depth can come that much nearer.
    constexpr float kDepthSlack = 0.05f;
    // Receivers nearer to the light than the changed casters cannot be in their shadow, so the
    // column starts there. With nearest 0.2, bias 0.005, normal bias 0.03 and scale 0.04 it starts
    // at 0.2 - 0.05 - 0.01 - 0.0024 = 0.1376. The near plane at -1 is the limit.
    float from = std::max(-1.0f, nearest - kDepthSlack - 2.0f * m_bias - 2.0f * m_normalBias * m_depthScale);
    Matrix4 toWorld = glm::inverse(m_lightViewProjection);
    auto toLight = [this](Vector3 world) { return Vector3(m_lightViewProjection * Vector4(world, 1.0f)); };
    // There is no far limit here, since a shadow falls on whatever lies behind its caster.
    auto inColumn = [&](Vector3 light) {
        return light.x >= lo.x - kSlack && light.x <= hi.x + kSlack && light.y >= lo.y - kSlack &&
               light.y <= hi.y + kSlack && light.z >= from - kSlack;
    };
    std::vector<Bounds> regions;
    for (const Bounds& box : m_receivers) {
        // The corners of where the box and the column meet: the box's corners in the
        // column, its edges crossing the column's sides, the column's corners in the
        // box and its edges crossing the box's faces.
        std::optional<Bounds> meet;
        auto add = [&meet](Vector3 p) {
            meet ? meet->Encapsulate(p) : void(meet = Bounds::FromMinMax(p, p));
        };
        Vector3 corners[8];
        Corners(box, corners);
        for (const Vector3& corner : corners) {
            if (inColumn(toLight(corner))) {
                add(corner);
            }
        }
        for (int a = 0; a < 8; ++a) {
            for (int axis = 0; axis < 3; ++axis) {
                // Setting a clear bit steps to the neighbour along that axis, as from corner 1 to
                // 3 along y. Bits already set are skipped, so the 12 edges are visited once each.
                int b = a | (1 << axis);
                if (b == a) {
                    continue;
                }
                Vector3 la = toLight(corners[a]);
                Vector3 lb = toLight(corners[b]);
                for (int side = 0; side < 5; ++side) {
                    // Sides 0 and 1 are the low x and y planes, 2 and 3 the high ones, and 4 is
                    // the depth where the column starts.
                    int c = side == 4 ? 2 : side & 1;
                    float plane = side == 4 ? from : (side & 2) ? hi[c] : lo[c];
                    float d = lb[c] - la[c];
                    // An edge parallel to the plane has no single crossing, and the division would
                    // blow up.
                    if (std::abs(d) < 1e-12f) {
                        continue;
                    }
                    float t = (plane - la[c]) / d;
                    if (t >= 0.0f && t <= 1.0f && inColumn(la + (lb - la) * t)) {
                        // The projection is orthographic, so the fraction found in light space
                        // holds along the same edge in world space.
                        add(corners[a] + (corners[b] - corners[a]) * t);
                    }
                }
            }
        }
        auto inBox = [&box](Vector3 p) {
            Vector3 e = glm::abs(p - box.center) - box.extents;
            return e.x <= kSlack && e.y <= kSlack && e.z <= kSlack;
        };
        // The column's four long edges, from its starting depth to the far plane, brought back to
        // world space. They catch a column that passes through the middle of a large face, where
        // no corner or edge of the box lies inside it.
        for (int edge = 0; edge < 4; ++edge) {
            Vector2 at((edge & 1) ? hi.x : lo.x, (edge & 2) ? hi.y : lo.y);
            Vector3 start = Vector3(toWorld * Vector4(at, from, 1.0f));
            Vector3 end = Vector3(toWorld * Vector4(at, 1.0f, 1.0f));
            for (const Vector3& corner : {start, end}) {
                if (inBox(corner)) {
                    add(corner);
                }
            }
            for (int axis = 0; axis < 3; ++axis) {
                for (float face : {box.Min()[axis], box.Max()[axis]}) {
                    float d = end[axis] - start[axis];
                    if (std::abs(d) < 1e-12f) {
                        continue;
                    }
                    float t = (face - start[axis]) / d;
                    if (t < 0.0f || t > 1.0f) {
                        continue;
                    }
                    Vector3 p = start + (end - start) * t;
                    // The crossing lies on the face's plane, but may still be beside the face
                    // itself.
                    if (inBox(p)) {
                        add(p);
                    }
                }
            }
        }
        if (meet) {
            regions.push_back(*meet);
        }
    }
    return regions;
}

// Updates the map for one frame and fills m_change: `all` when any receiver may look different,
// otherwise the regions around moved casters. A null light or one without shadows turns the map
// off.
void ShadowMap::Render(const std::vector<DrawItem>& items, const std::vector<bool>& visible,
                       const Camera& camera, const Light* light) {
    bool wasOn = m_on;
    m_on = false;
    m_casters = 0;
    m_change = {};
    if (!light || light->shadows == LightShadows::None || !Fit(items, visible, camera, *light)) {
        // Switching off changes the picture once; a map that was already off changes nothing. The
        // drawn list and matrix are kept, so its texels can still be reused when shadows return.
        m_change.all = wasOn;
        m_drawnOn = false;
        return;
    }
    m_on = true;
    CollectCasters(items, m_scratch);
    m_casters = static_cast<int>(m_scratch.size());
    // Values that alter how receivers look without altering the depths: a change here sets `all`
    // but does not by itself redraw the map.
    Vector4 look(m_strength, m_bias, m_normalBias, m_soft ? 1.0f : 0.0f);
    float nearest = 0;
    std::optional<glm::ivec4> changed = ChangedTexels(m_scratch, nearest);
    // On a software rasteriser the map is the frame's largest pass; most frames
    // move a caster or two, or none.
    m_change.all = !changed || look != m_drawnLook || !m_drawnOn;
    // Must come after the comparison and before DrawCasters, which reads m_drawn. The old list's
    // storage serves the next frame.
    std::swap(m_drawn, m_scratch);
    m_drawnViewProjection = m_lightViewProjection;
    m_drawnLook = look;
    m_drawnOn = true;
    if (!changed) {
        // Without a usable old map everything is drawn, and no regions are needed because `all` is
        // set.
        DrawCasters({0, 0, kSize, kSize});
    } else if (changed->x < changed->z && changed->y < changed->w) {
        DrawCasters(*changed);
        m_change.regions = RegionsOf(*changed, nearest);
    }
}

// The program must be in use, as glUniform calls act on the current one. The shadow texture unit
// is left active.
void ShadowMap::SetUniforms(GpuProgram& program) const {
    glActiveTexture(GL_TEXTURE0 + ShaderPrelude::kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, m_depth);
    glUniformMatrix4fv(program.Location("folio_ShadowMatrix"), 1, GL_FALSE, glm::value_ptr(m_shadowMatrix));
    // The third value tells the shader whether the map is on; when it is 0, the other values may
    // be left over from an earlier frame.
    Vector4 params{m_strength, 1.0f / kSize, m_on ? 1.0f : 0.0f, m_bias};
    glUniform4fv(program.Location("folio_ShadowParams"), 1, glm::value_ptr(params));
    glUniform1f(program.Location("folio_ShadowNormalBias"), m_normalBias);
    glUniform1f(program.Location("folio_ShadowSoft"), m_soft ? 1.0f : 0.0f);
}

}  // namespace Engine
