/*
 * Draws each camera by collecting draw items, rendering shadows, sorting the items and issuing
 * them with as few GL state changes as it can. RenderFrame does this for the active cameras by
 * rising depth and then draws the overlays; RenderCamera does it for a single camera on demand.
 * One full-screen camera per frame may go through a kept picture of its opaque draws, where only
 * changed pixels are drawn again. A single State holds the registered objects, the scratch lists
 * and the record of what is bound. SetScreen comes before drawing, and Shutdown while the GL
 * context is still current.
 */
#include "engine/render/camera/RenderSystem.h"

#include <algorithm>
#include <map>
#include <variant>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/base/Fault.h"
#include "engine/render/DrawItem.h"
#include "engine/render/camera/Camera.h"
#include "engine/render/camera/Light.h"
#include "engine/render/camera/RenderTexture.h"
#include "engine/render/camera/ShadowMap.h"
#include "engine/render/gl/GpuCache.h"
#include "engine/render/gl/ShaderPrelude.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace Engine {

void MarkVisible(Renderer& renderer, bool visible);

namespace RenderSystem {
namespace {

constexpr int kBlendingQueue = 2500;  ///< queues above it blend and sort far to near

/// What one camera pass needs of its view.
struct View {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Vector3 position{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    // Set for the overlay pass: Sort then gives each draw distance 0, so equal order and queue
    // keep the order of collection.
    bool overlay = false;
};

/// A draw with its sort keys.
struct Sorted {
    int sortingOrder;
    int queue;
    float distance;
    // Points into State::items, which must stay unchanged from Sort until the last draw of the
    // pass.
    std::size_t index;
};

/// Rects in target pixels: x0, y0, x1, y1 (exclusive).
using PixelBox = glm::ivec4;

// The upper edges are exclusive, so a box whose edges meet holds no pixel; PixelBox(0) is the
// empty start value for unions.
bool Empty(const PixelBox& box) {
    return box.x >= box.z || box.y >= box.w;
}

// An empty box adds nothing. Otherwise joining PixelBox(0) with (100, 100, 120, 130) would stretch
// the result to the origin.
PixelBox Union(const PixelBox& a, const PixelBox& b) {
    return Empty(a) ? b
           : Empty(b)
               ? a
               : PixelBox(glm::min(a.x, b.x), glm::min(a.y, b.y), glm::max(a.z, b.z), glm::max(a.w, b.w));
}

// Boxes that only share an edge do not overlap: (0, 0, 10, 10) and (10, 0, 20, 10) have no pixel
// in common.
bool Overlap(const PixelBox& a, const PixelBox& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// Compares control blocks instead of addresses, so a new object at a dead one's address is not
// taken for it. An expired or empty pointer matches nothing, not even another empty one.
template <class T>
bool SameOwner(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b) {
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

/// One opaque draw as it went into the kept picture.
struct KeptDraw {
    // Weak, so that the record of a past frame does not keep meshes, materials or textures alive.
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t meshVersion = 0;
    int subMesh = 0;
    std::weak_ptr<const Material> material;
    std::uint64_t materialVersion = 0;
    std::vector<std::pair<std::weak_ptr<const Texture>, std::uint64_t>> textures;
    bool live = false;  ///< drawn anew each frame: its shader reads the time, or it shows a render texture
    Matrix4 model{1.0f};
    std::optional<glm::ivec4> clip;
    bool receiveShadows = true;
    PixelBox pixels{0};  ///< where it can land
};

/// What the kept picture was seen with.
struct KeptLook {
    Matrix4 view{1.0f};
    Matrix4 projection{1.0f};
    Color background{0.0f};
    Vector3 lightDirection{0.0f};
    Color lightColor{0.0f};
    Color ambient{0.0f};
    // Compares each field exactly, so the slightest camera or light change counts as a new look
    // and the picture is drawn whole. A field added to the struct joins the comparison by itself.
    bool operator==(const KeptLook&) const = default;
};

/// The colour and depth of the opaque draws of the screen's first camera.
struct Kept {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    glm::ivec2 size{0};
    // False until a first picture is drawn, and again after SetScreen; DrawKept then draws
    // everything.
    bool valid = false;
    // Compared by address only and not read through, so it may outlive its camera.
    const Camera* camera = nullptr;
    KeptLook look;
    std::vector<KeptDraw> draws;
    // Gathers this frame's draws for comparison with `draws`, then the two are swapped.
    std::vector<KeptDraw> scratch;
};

/// The screen cameras measure while no window is open: the design size.
constexpr glm::ivec2 kNoWindowScreen{750, 1334};

struct State {
    GLuint screenFramebuffer = 0;
    glm::ivec2 screenSize = kNoWindowScreen;
    int screenSamples = 0;
    Kept kept;
    // There is one kept picture, so one camera per frame may use it; RenderFrame clears this.
    bool keptThisFrame = false;
    /// While the kept picture is mended: where draws may land (x, y, width, height).
    std::optional<glm::ivec4> region;
    // The three lists hold plain pointers they do not own. An object must be removed before it
    // dies.
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    // Whether Prepare has run for the present context; Shutdown clears it.
    bool ready = false;
    ShadowMap shadows;
    Statistics counters;
    // Scratch, kept to spare allocations.
    std::vector<DrawItem> items;
    // Runs parallel to `items`: false marks an item kept for the shadow pass but not drawn in
    // view.
    std::vector<bool> visible;
    std::vector<Sorted> order;
    // What is bound, so that equal neighbours cost nothing.
    const GpuProgram* program = nullptr;
    // Plain pointer used for comparison. Each pass starts with ResetBindings, so an address from
    // an earlier pass is not compared.
    const Material* material = nullptr;
    std::uint64_t materialVersion = 0;
    // Empty means unknown, which makes the next ApplyRenderState set everything.
    std::optional<RenderState> renderState;
    bool frontClockwise = true;
    std::map<const Shader*, std::weak_ptr<const Shader>> broken;  ///< reported once as not compiling
};

// Built on first use, so components can register at any time without depending on the order of
// static initialisation.
State& Get() {
    static State state;
    return state;
}

// Needs a current context and does its work once for it. The attribute values below belong to the
// context rather than to a vertex array, so setting them once serves every mesh.
void Prepare(State& s) {
    if (s.ready) {
        return;
    }
    s.ready = true;
    // Values of the attributes a mesh leaves out.
    glVertexAttrib3f(kNormalSlot, 0.0f, 0.0f, -1.0f);
    glVertexAttrib2f(kUVSlot, 0.0f, 0.0f);
    glVertexAttrib4f(kColorSlot, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(kTangentSlot, 1.0f, 0.0f, 0.0f, 1.0f);
    glVertexAttrib2f(kUV2Slot, 0.0f, 0.0f);
    s.shadows.Create();
}

void ApplyRenderState(State& s, const RenderState& state) {
    // Only the four fields that map to GL state are compared; shaders that differ in queue or
    // shadow casting alone need no change here.
    if (s.renderState && s.renderState->blend == state.blend && s.renderState->cull == state.cull &&
        s.renderState->depthTest == state.depthTest && s.renderState->depthWrite == state.depthWrite) {
        return;
    }
    s.renderState = state;
    switch (state.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha gets its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.5 +
            // 0.5 * 0.5 = 0.75, where the colour factors would leave 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            // The colour already carries its alpha, so the source is not scaled again.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
    if (state.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    glDepthFunc(state.depthTest == DepthTest::Less        ? GL_LESS
                : state.depthTest == DepthTest::LessEqual ? GL_LEQUAL
                                                          : GL_ALWAYS);
    // The mask holds back glClear as well, which is why Clear turns it on first.
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
}

// Uniform values are stored in each program, so Draw calls this whenever the program changes, and
// at least once per program and pass because ResetBindings forgets the program. The program must
// already be in use.
void SetFrameUniforms(GpuProgram& program, const View& view, const Light* light, const ShadowMap& shadows) {
    Matrix4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(program.Location("folio_View"), 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(program.Location("folio_Projection"), 1, GL_FALSE, glm::value_ptr(view.projection));
    glUniformMatrix4fv(program.Location("folio_ViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program.Location("folio_CameraPosition"), 1, glm::value_ptr(view.position));
    glUniform1f(program.Location("folio_Time"), static_cast<float>(Time::GameTime()));
    // Without a light the light colour is black and the ambient white, so a shader that multiplies
    // by the ambient shows its plain colours. Overlays are drawn this way.
    Vector3 direction = light ? light->Direction() : Vector3(0.0f, -1.0f, 0.0f);
    Color color = light ? light->color * light->intensity : Color(0.0f);
    Color ambient = light ? light->ambient : Color(1.0f);
    glUniform3fv(program.Location("folio_LightDirection"), 1, glm::value_ptr(direction));
    glUniform4fv(program.Location("folio_LightColor"), 1, glm::value_ptr(color));
    glUniform4fv(program.Location("folio_Ambient"), 1, glm::value_ptr(ambient));
    shadows.SetUniforms(program);
}

// The program must be in use and the material must have a shader. The program's `properties` and
// `transforms` run parallel to the shader's property list, so all three are read with the same
// index.
void BindMaterial(State& s, GpuProgram& program, const Material& material) {
    const Shader& shader = *material.GetShader();
    // Each texture property takes the next unit in list order, starting above the units kept for
    // other uses.
    int unit = ShaderPrelude::kFirstMaterialUnit;
    for (std::size_t i = 0; i < shader.properties.size(); ++i) {
        const ShaderProperty& property = shader.properties[i];
        GLint location = program.properties[i];
        switch (property.kind) {
            case ShaderProperty::Kind::Float:
                glUniform1f(location, material.GetFloat(property.name));
                break;
            // Colours and vectors are both four floats, so one getter and one upload serve them.
            case ShaderProperty::Kind::Color:
            case ShaderProperty::Kind::Vector:
                glUniform4fv(location, 1, glm::value_ptr(material.GetColor(property.name)));
                break;
            case ShaderProperty::Kind::Texture: {
                glActiveTexture(GL_TEXTURE0 + unit++);
                std::shared_ptr<Texture> texture = material.GetTexture(property.name);
                // A material without this texture falls back to the property's default, so no
                // binding from an earlier material shows through.
                glBindTexture(GL_TEXTURE_2D, texture ? GpuCache::Texture(texture)
                                                     : GpuCache::Fallback(property.defaultTexture));
                Vector4 transform = material.GetTextureTransform(property.name);
                glUniform4fv(program.transforms[i], 1, glm::value_ptr(transform));
                break;
            }
        }
    }
    s.material = &material;
    // Remembered with the pointer, so an edit to the same material between two draws makes Draw
    // bind it again.
    s.materialVersion = material.Version();
}

/// Binds the item's program; false when its shader does not compile (reported once).
GpuProgram* UseProgram(State& s, const std::shared_ptr<const Shader>& shader) {
    // The map is keyed by address, which a new shader may reuse after the broken one dies. The
    // weak pointer tells them apart: the same shader is refused at once, another one drops the
    // entry and is compiled.
    if (auto it = s.broken.find(shader.get()); it != s.broken.end()) {
        if (it->second.lock() == shader) {
            return nullptr;
        }
        s.broken.erase(it);
    }
    try {
        return &GpuCache::Program(shader);
    } catch (const std::exception& e) {
        // Noted as broken so that later draws return early and the report is not repeated each
        // frame. Shutdown clears the map, which gives the shader another try.
        s.broken[shader.get()] = shader;
        Fault::Report("renderer", e.what());
        return nullptr;
    }
}

// Issues one draw, changing program, material and fixed state only where they differ from the last
// one. The item must have a material; Sort has already left out those without. An item without
// shader or mesh, or with a submesh past the end, is skipped.
void Draw(State& s, const DrawItem& item, const View& view, const Light* light) {
    const std::shared_ptr<Shader>& shader = item.material->GetShader();
    if (!shader || !item.mesh || item.subMesh >= item.mesh->SubMeshCount()) {
        return;
    }
    GpuProgram* program = UseProgram(s, shader);
    if (!program) {
        return;
    }
    if (program != s.program) {
        glUseProgram(program->id);
        s.program = program;
        // The new program holds its own uniform values, so the material has to be bound again even
        // if it is the same one.
        s.material = nullptr;
        ++s.counters.programChanges;
        SetFrameUniforms(*program, view, light, s.shadows);
    }
    if (s.material != item.material.get() || s.materialVersion != item.material->Version()) {
        BindMaterial(s, *program, *item.material);
    }
    ApplyRenderState(s, shader->state);
    // A mirroring transform turns clockwise triangles around.
    bool clockwise = glm::determinant(glm::mat3(item.model)) >= 0;
    // A scale of (-1, 1, 1) has determinant -1 and switches to GL_CCW, so culling still removes
    // the faces that point away.
    if (clockwise != s.frontClockwise) {
        glFrontFace(clockwise ? GL_CW : GL_CCW);
        s.frontClockwise = clockwise;
    }
    glUniformMatrix4fv(program->model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals upright under uneven scale: with scale (2, 1, 1) the
    // normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to its stretched surface.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform1f(program->receiveShadows, item.receiveShadows ? 1.0f : 0.0f);
    std::optional<glm::ivec4> scissor = item.clip;
    // While mending, the draw's own clip is cut down to the region. Clip (10, 10, 50, 50) and
    // region (40, 0, 100, 30) meet in (40, 10, 20, 20).
    if (s.region) {
        const glm::ivec4& r = *s.region;
        glm::ivec4 c = scissor.value_or(r);
        glm::ivec2 from = glm::max(glm::ivec2(c.x, c.y), glm::ivec2(r.x, r.y));
        glm::ivec2 to = glm::min(glm::ivec2(c.x + c.z, c.y + c.w), glm::ivec2(r.x + r.z, r.y + r.w));
        // Where the two do not meet the size would be negative, which glScissor rejects as an
        // error; zero lets no pixel through.
        scissor = glm::ivec4(from, glm::max(to - from, 0));
    }
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor->x, scissor->y, scissor->z, scissor->w);
    } else {
        // Turned off explicitly, since the previous draw may have left its clip on.
        glDisable(GL_SCISSOR_TEST);
    }
    const GpuMesh& mesh = GpuCache::Mesh(item.mesh);
    auto [first, count] = mesh.subMeshes.at(item.subMesh);
    glBindVertexArray(mesh.vao);
    // With an index buffer bound, the last argument is an offset in bytes: a submesh starting at
    // index 6 begins at byte 24.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    ++s.counters.drawCalls;
}

/// Sorts the visible items: sorting order, queue, then distance; stable on ties.
void Sort(State& s, const View& view) {
    s.order.clear();
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const DrawItem& item = s.items[i];
        // Items out of view stay in the list for the shadow pass and are left out only here.
        if (!s.visible[i] || !item.material) {
            continue;
        }
        // A negative queue on the item means that the material decides.
        int queue = item.renderQueue >= 0 ? item.renderQueue : item.material->RenderQueue();
        // Uses the centre of the world bounds, because a mesh may lie far from its node's origin;
        // without a mesh the translation has to do.
        Vector3 at =
            item.mesh ? TransformBounds(item.mesh->GetBounds(), item.model).center : Vector3(item.model[3]);
        // Measured along the view direction, not as a straight line to the eye: a mesh 5 ahead and
        // 100 to the side has distance 5.
        float distance = view.overlay ? 0.0f : glm::dot(at - view.position, view.forward);
        s.order.push_back({item.sortingOrder, queue, distance, i});
    }
    std::stable_sort(s.order.begin(), s.order.end(), [](const Sorted& a, const Sorted& b) {
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        // Both queues are equal at this point, so both sides sort in the same direction. Blended
        // draws need what lies behind them first; opaque ones go near to far, so the depth test
        // can reject hidden pixels. Queue 2500 itself still counts as opaque.
        return a.queue > kBlendingQueue ? a.distance > b.distance : a.distance < b.distance;
    });
}

// Forgets what is bound, since other GL work between passes may have changed it. Front facing is
// set outright, so the record and GL agree from the start.
void ResetBindings(State& s) {
    s.program = nullptr;
    s.material = nullptr;
    s.renderState.reset();
    // Clockwise triangles face front.
    glFrontFace(GL_CW);
    s.frontClockwise = true;
}

/// Draws the sorted entries [first, last); with `only`, those that can land in it.
void DrawSorted(State& s, const View& view, const Light* light, std::size_t first, std::size_t last,
                const std::vector<KeptDraw>* kept = nullptr, const PixelBox* only = nullptr) {
    ResetBindings(s);
    glEnable(GL_DEPTH_TEST);
    for (std::size_t i = first; i < last; ++i) {
        // `kept` is indexed by position in the sorted order, so its first entry must describe
        // order[0]; DrawKept passes the list from 0 for this reason.
        if (only && !Overlap((*kept)[i].pixels, *only)) {
            continue;
        }
        Draw(s, s.items[s.order[i].index], view, light);
    }
    // Scissoring also limits glClear and glBlitFramebuffer, so a clip left on here would cut off
    // the next pass or the copy to the screen.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void DrawSorted(State& s, const View& view, const Light* light) {
    DrawSorted(s, view, light, 0, s.order.size());
}

void Clear(const Camera& camera, glm::ivec4 rect) {
    if (camera.clearFlags == CameraClearFlags::Nothing) {
        return;
    }
    // glClear ignores the viewport, so the scissor is what keeps it inside the camera's rect.
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glDepthMask(GL_TRUE);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (camera.clearFlags != CameraClearFlags::Depth) {
        Color c = camera.backgroundColor;
        glClearColor(c.x, c.y, c.z, c.w);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
}

/// Collects what the camera's mask holds; `visible` marks what is in its view.
void Collect(State& s, const Camera& camera) {
    // Both lists start empty and grow together; Sort and the shadow pass read them by the same
    // index.
    s.items.clear();
    s.visible.clear();
    // One bit per layer: a mask of binary 101 lets layers 0 and 2 through.
    auto inMask = [&](unsigned layer) { return (camera.cullingMask >> layer & 1u) != 0; };
    for (Renderer* renderer : s.renderers) {
        if (!renderer->IsActiveAndEnabled() || !inMask(static_cast<unsigned>(renderer->GetNode().Layer()))) {
            continue;
        }
        std::optional<Bounds> bounds = renderer->WorldBounds();
        // Without bounds a renderer can be neither culled nor placed, so it adds nothing, not even
        // a shadow.
        if (!bounds) {
            continue;
        }
        bool seen = camera.SeesBounds(*bounds);
        MarkVisible(*renderer, seen);
        // A caster outside the view is still collected, because its shadow may fall inside it.
        if (!seen && !renderer->castShadows) {
            continue;
        }
        Fault::Guard(renderer->DebugName(), [&] { renderer->Collect(camera, s.items); });
        // Fills only the entries added since the last call, so a renderer may collect none, one or
        // many items.
        s.visible.resize(s.items.size(), seen);
    }
    for (DrawSource* source : DrawSources::All()) {
        std::size_t before = s.items.size();
        Fault::Guard("draw source", [&] { source->CollectForCamera(camera, s.items); });
        for (std::size_t i = before; i < s.items.size(); ++i) {
            // Items of draw sources are checked against the mask one by one and are not culled by
            // the view.
            s.visible.push_back(inMask(s.items[i].layer));
        }
    }
}

// Follows the order of Camera::TargetSize: the camera's own texture, the active render texture,
// the screen.
GLuint TargetFramebuffer(State& s, const Camera& camera) {
    if (camera.targetTexture) {
        return camera.targetTexture->Framebuffer();
    }
    if (RenderTexture* active = RenderTexture::Active()) {
        return active->Framebuffer();
    }
    return s.screenFramebuffer;
}

/// The target pixels a world box can cover; all of them when it reaches behind the eye.
PixelBox PixelsOf(const Bounds& bounds, const Matrix4& viewProjection, glm::ivec2 size) {
    // Starts inside out, so the first corner sets both limits.
    Vector2 lo(1e30f);
    Vector2 hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign on each axis, which visits all eight corners.
        Vector3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        Vector4 clip = viewProjection * Vector4(bounds.center + bounds.extents * sign, 1.0f);
        // Dividing by a w near zero or below would throw the corner far off or mirror it, so no
        // tighter box can be trusted.
        if (clip.w <= 1e-6f) {
            return {0, 0, size.x, size.y};
        }
        // Maps -1..1 to pixels: 0 on a 750-wide target lands at 375.
        Vector2 at = (Vector2(clip) / clip.w * 0.5f + 0.5f) * Vector2(size);
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
    }
    // A pixel more on each side than the box reaches, for the rasteriser's rounding.
    lo = glm::clamp(glm::floor(lo) - 1.0f, Vector2(0.0f), Vector2(size));
    // A box beyond the edge collapses and counts as empty: 800 to 900 on a 750-wide target clamps
    // to 750 at both ends.
    hi = glm::clamp(glm::ceil(hi) + 1.0f, Vector2(0.0f), Vector2(size));
    return {glm::ivec2(lo), glm::ivec2(hi)};
}

/// Whether the camera's opaque draws may go through the kept picture: the
/// frame's first camera on a screen without multisampling that clears all of it.
bool MayKeep(State& s, const Camera& camera) {
    // DrawKept copies over the full screen, so the camera has to be one that clears all of it
    // anyway; a smaller rect or a depth-only clear would lose what earlier cameras drew.
    return !s.keptThisFrame && s.screenSamples == 0 && TargetFramebuffer(s, camera) == s.screenFramebuffer &&
           !camera.targetTexture &&
           (camera.clearFlags == CameraClearFlags::SolidColor ||
            camera.clearFlags == CameraClearFlags::Skybox) &&
           camera.PixelRect() == glm::ivec4(0, 0, s.screenSize.x, s.screenSize.y);
}

// Does nothing while the size fits. A new size frees the old buffers and resets the record, so
// `valid` is false and the camera is drawn whole.
void MakeKept(Kept& kept, glm::ivec2 size) {
    if (kept.framebuffer && kept.size == size) {
        return;
    }
    if (kept.framebuffer) {
        glDeleteFramebuffers(1, &kept.framebuffer);
        glDeleteRenderbuffers(1, &kept.color);
        glDeleteRenderbuffers(1, &kept.depth);
    }
    kept = Kept{};
    kept.size = size;
    glGenRenderbuffers(1, &kept.color);
    glBindRenderbuffer(GL_RENDERBUFFER, kept.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &kept.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, kept.depth);
    // glBlitFramebuffer copies depth only between equal depth formats, so this format is tied to
    // the screen's.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &kept.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, kept.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, kept.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, kept.depth);
}

// Needs the context that made the buffers. The record is empty afterwards, so a second call
// deletes nothing.
void FreeKept(Kept& kept) {
    if (kept.framebuffer) {
        glDeleteFramebuffers(1, &kept.framebuffer);
        glDeleteRenderbuffers(1, &kept.color);
        glDeleteRenderbuffers(1, &kept.depth);
    }
    kept = Kept{};
}

/// How the entry went into the picture.
KeptDraw Describe(const DrawItem& item, const Matrix4& viewProjection, glm::ivec2 size) {
    KeptDraw out;
    out.mesh = item.mesh;
    out.meshVersion = item.mesh ? item.mesh->Version() : 0;
    out.subMesh = item.subMesh;
    out.material = item.material;
    out.materialVersion = item.material->Version();
    out.model = item.model;
    out.clip = item.clip;
    out.receiveShadows = item.receiveShadows;
    if (const Shader* shader = item.material->GetShader().get()) {
        // A plain text search, so the name in a comment or unused branch counts too; that costs a
        // redraw but does not leave a stale picture.
        out.live = shader->vertexSource.find("folio_Time") != std::string::npos ||
                   shader->fragmentSource.find("folio_Time") != std::string::npos;
    }
    for (const auto& [name, value] : item.material->Values()) {
        // Values of other types and empty texture slots are passed over.
        if (const auto* texture = std::get_if<std::shared_ptr<Texture>>(&value); texture && *texture) {
            // A render texture makes the draw live whatever its version says.
            out.live = out.live || dynamic_cast<const RenderTexture*>(texture->get()) != nullptr;
            out.textures.emplace_back(*texture, (*texture)->Version());
        }
    }
    out.pixels = item.mesh
                     ? PixelsOf(TransformBounds(item.mesh->GetBounds(), item.model), viewProjection, size)
                     : PixelBox(0);
    return out;
}

/// The pixels of the kept picture to draw again; nullopt when it must be drawn whole.
std::optional<PixelBox> ChangedPixels(const Kept& kept, const std::vector<KeptDraw>& now,
                                      const ShadowMap::Change& shadows, const Matrix4& viewProjection,
                                      glm::ivec2 size) {
    // Entries are compared by position, so a different number of draws leaves nothing to pair up.
    if (shadows.all || now.size() != kept.draws.size()) {
        return std::nullopt;
    }
    PixelBox changed(0);
    for (std::size_t i = 0; i < now.size(); ++i) {
        const KeptDraw& a = kept.draws[i];
        const KeptDraw& b = now[i];
        // Another mesh or material at the same place means draws were swapped, added or reordered,
        // and the whole picture is drawn again.
        if (!SameOwner(a.mesh, b.mesh) || !SameOwner(a.material, b.material) || a.subMesh != b.subMesh) {
            return std::nullopt;
        }
        bool same = !b.live && a.meshVersion == b.meshVersion && a.materialVersion == b.materialVersion &&
                    a.model == b.model && a.clip == b.clip && a.receiveShadows == b.receiveShadows &&
                    a.textures.size() == b.textures.size();
        // Runs only while all else is equal, which includes the texture counts, so index t fits
        // both lists.
        for (std::size_t t = 0; same && t < a.textures.size(); ++t) {
            same = SameOwner(a.textures[t].first, b.textures[t].first) &&
                   a.textures[t].second == b.textures[t].second;
        }
        if (!same) {
            // Both places count: the old one must show what was behind it. A move from (10, 10,
            // 30, 30) to (50, 10, 70, 30) gives (10, 10, 70, 30), the gap included, since one box
            // holds all changes.
            changed = Union(changed, Union(a.pixels, b.pixels));
        }
    }
    // Surfaces in these regions look different though their own draws are unchanged.
    for (const Bounds& region : shadows.regions) {
        changed = Union(changed, PixelsOf(region, viewProjection, size));
    }
    // An empty box means that nothing changed, which is not the same as nullopt, where everything
    // is drawn.
    return changed;
}

/// Draws the camera's opaque draws through the kept picture, mending only
/// what changed, copies it to the screen and draws the rest over it.
void DrawKept(State& s, const Camera& camera, const View& view, const Light* light) {
    Kept& kept = s.kept;
    s.keptThisFrame = true;
    // The leading opaque draws; what follows them blends, or comes after a blended draw.
    std::size_t opaque = 0;
    // Sorting order comes before queue, so an opaque draw can follow a blended one. Counting stops
    // at the first blended draw to keep that order on the screen.
    while (opaque < s.order.size() && s.order[opaque].queue <= kBlendingQueue) {
        const std::shared_ptr<Shader>& shader = s.items[s.order[opaque].index].material->GetShader();
        // A blending shader in a low queue ends the run too, because mending would need what lay
        // under it.
        if (shader && shader->state.blend != BlendMode::Opaque) {
            break;
        }
        ++opaque;
    }
    Matrix4 viewProjection = view.projection * view.view;
    kept.scratch.clear();
    for (std::size_t i = 0; i < opaque; ++i) {
        kept.scratch.push_back(Describe(s.items[s.order[i].index], viewProjection, s.screenSize));
    }
    KeptLook look{view.view,     view.projection, camera.backgroundColor,
                  Vector3(0.0f), Color(0.0f),     Color(0.0f)};
    // Without a light the zeros stay, so a light going on or off shows as a new look.
    if (light) {
        look.lightDirection = light->Direction();
        look.lightColor = light->color * light->intensity;
        look.ambient = light->ambient;
    }
    MakeKept(kept, s.screenSize);
    std::optional<PixelBox> changed;
    // If any of these fails, `changed` stays empty and the whole picture is drawn.
    if (kept.valid && kept.camera == &camera && kept.look == look) {
        changed = ChangedPixels(kept, kept.scratch, s.shadows.LastChange(), viewProjection, s.screenSize);
    }
    PixelBox whole(0, 0, s.screenSize.x, s.screenSize.y);
    PixelBox drawn = changed.value_or(whole);
    glBindFramebuffer(GL_FRAMEBUFFER, kept.framebuffer);
    glViewport(0, 0, s.screenSize.x, s.screenSize.y);
    // When nothing changed, the picture is used as it stands, without a clear or a draw.
    if (!Empty(drawn)) {
        glm::ivec4 rect(drawn.x, drawn.y, drawn.z - drawn.x, drawn.w - drawn.y);
        Clear(camera, rect);
        // Limits each draw to the cleared box; outside it the picture already has its colour and
        // depth.
        if (changed) {
            s.region = rect;
        }
        // While mending, draws that cannot reach the box are skipped altogether, and those that
        // reach it are clipped by the region.
        DrawSorted(s, view, light, 0, opaque, &kept.scratch, changed ? &drawn : nullptr);
        // Cleared before the remaining draws, which may land anywhere on the screen.
        s.region.reset();
    }
    // The pixels that were not drawn again: mending 100x50 on a 750x1334 screen keeps 1000500 -
    // 5000 = 995500.
    s.counters.keptPixels =
        s.screenSize.x * s.screenSize.y - (Empty(drawn) ? 0 : (drawn.z - drawn.x) * (drawn.w - drawn.y));
    // Swapping instead of copying lets both vectors reuse their storage.
    std::swap(kept.draws, kept.scratch);
    kept.valid = true;
    kept.camera = &camera;
    kept.look = look;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.screenFramebuffer);
    // Depth is copied along with colour, so the draws that follow are still hidden behind the
    // opaque ones.
    glBlitFramebuffer(0, 0, s.screenSize.x, s.screenSize.y, 0, 0, s.screenSize.x, s.screenSize.y,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.screenFramebuffer);
    DrawSorted(s, view, light, opaque, s.order.size());
}

// The steps depend on each other: shadows need the collected items with their visibility, and
// drawing needs both the finished shadow map and the sorted order. Only RenderFrame passes
// `mayKeep`.
void DrawCamera(State& s, const Camera& camera, bool mayKeep = false) {
    Prepare(s);
    Collect(s, camera);
    View view;
    view.view = camera.WorldToCameraMatrix();
    view.projection = camera.ProjectionMatrix();
    view.position = camera.GetNode().Position();
    view.forward = camera.GetNode().Forward();
    Light* light = MainLight();
    // Runs before the target is bound and also gets the items out of view, whose shadows may reach
    // into it.
    s.shadows.Render(s.items, s.visible, camera, light);
    // Added up, since each camera makes its own shadow pass.
    s.counters.shadowCasters += s.shadows.CasterCount();
    Sort(s, view);
    if (mayKeep && MayKeep(s, camera)) {
        DrawKept(s, camera, view, light);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer(s, camera));
    glm::ivec4 rect = camera.PixelRect();
    glViewport(rect.x, rect.y, rect.z, rect.w);
    Clear(camera, rect);
    DrawSorted(s, view, light);
}

// Reuses the item lists of the camera passes, so it has to come after them.
void DrawOverlays(State& s) {
    s.items.clear();
    for (DrawSource* source : DrawSources::All()) {
        Fault::Guard("draw source", [&] { source->CollectOverlay(Vector2(s.screenSize), s.items); });
    }
    if (s.items.empty()) {
        return;
    }
    // Overlays know no layers or culling, so each item is drawn.
    s.visible.assign(s.items.size(), true);
    View view;
    view.overlay = true;
    // One unit is one pixel, with the origin at the lower left, so sources place their items in
    // screen pixels.
    view.projection = glm::orthoLH_NO(0.0f, static_cast<float>(s.screenSize.x), 0.0f,
                                      static_cast<float>(s.screenSize.y), -1000.0f, 1000.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, s.screenFramebuffer);
    glViewport(0, 0, s.screenSize.x, s.screenSize.y);
    glClear(GL_DEPTH_BUFFER_BIT);
    Sort(s, view);
    DrawSorted(s, view, nullptr);
}

/// A misuse of GL shows as an error code only; it is a fault like any other.
void ReportGlErrors() {
    // glGetError hands out one recorded error per call, so the loop runs until none is left. It is
    // asked once at the end, so an error names the frame and not the call that caused it.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Fault::Report("renderer", "OpenGL error " + std::to_string(error) + " in the frame");
    }
}

}  // namespace

// Must be called with the context current, before the first draw. Moving to another context needs
// Shutdown first, as this leaves `ready` and the cached GL objects as they are.
void SetScreen(unsigned framebuffer, glm::ivec2 size, int samples) {
    Get().screenFramebuffer = framebuffer;
    Get().screenSize = size;
    Get().screenSamples = samples;
    // Dropped even if the size is the same, since nothing is known about the new screen's content.
    Get().kept.valid = false;
    GpuCache::SetHasContext(true);
}

glm::ivec2 ScreenSize() {
    return Get().screenSize;
}

void RenderFrame() {
    State& s = Get();
    // Counted per frame; cameras drawn singly afterwards add to the same numbers.
    s.counters = {};
    s.keptThisFrame = false;
    Prepare(s);
    // Walks a sorted copy, so the registration list itself is not held during the draws.
    for (Camera* camera : Camera::AllCameras()) {
        DrawCamera(s, *camera, true);
    }
    DrawOverlays(s);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Hold no mesh or material past the frame.
    s.items.clear();
    // Comes after the items are released, so the frame's own references are gone by then.
    GpuCache::Sweep();
    ReportGlErrors();
}

// Draws past the kept picture and leaves out overlays and the sweep. It shares the item lists with
// RenderFrame, so it must not be called from within a collection.
void RenderCamera(const Camera& camera) {
    DrawCamera(Get(), camera);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Get().items.clear();
    ReportGlErrors();
}

// Refers to the live numbers, which the next RenderFrame resets.
const Statistics& Counters() {
    return Get().counters;
}

// Does not check for duplicates: a renderer added twice would be collected twice.
void Add(Renderer* renderer) {
    Get().renderers.push_back(renderer);
}

void Remove(Renderer* renderer) {
    // Takes out each copy and ignores a pointer that is not listed. It must not happen while
    // Collect walks the list.
    std::erase(Get().renderers, renderer);
}

void Add(Camera* camera) {
    // The position in the list settles ties between cameras of equal depth and the fallback in
    // Camera::main.
    Get().cameras.push_back(camera);
}

void Remove(Camera* camera) {
    std::erase(Get().cameras, camera);
}

void Add(Light* light) {
    // Earlier lights take precedence in MainLight.
    Get().lights.push_back(light);
}

void Remove(Light* light) {
    std::erase(Get().lights, light);
}

// The live list including inactive cameras, in the order they were added; adding or removing one
// invalidates iterators into it.
const std::vector<Camera*>& Cameras() {
    return Get().cameras;
}

// Null when no light is active; DrawCamera passes that on, and SetFrameUniforms then uses its
// values for an unlit scene.
Light* MainLight() {
    for (Light* light : Get().lights) {
        if (light->IsActiveAndEnabled()) {
            return light;
        }
    }
    return nullptr;
}

// GL objects are deleted first, while the context is still marked as present, and the records are
// reset after that. Registered renderers, cameras and lights stay listed, so drawing can go on
// after the next SetScreen.
void Shutdown() {
    State& s = Get();
    // The shadow map exists only if Prepare has run.
    if (s.ready) {
        s.shadows.Destroy();
    }
    if (GpuCache::HasContext()) {
        FreeKept(s.kept);
    }
    s.kept = Kept{};
    // A camera drawn on its own fills the cache without a whole frame; its
    // copies must go with the context all the same, or the next context
    // would take their names for its own.
    if (GpuCache::HasContext()) {
        GpuCache::Clear();
    }
    GpuCache::SetHasContext(false);
    // Makes Prepare set up the attribute values and shadow map again in the next context.
    s.ready = false;
    ResetBindings(s);
    s.broken.clear();
    // The screen goes with its window: cameras measure a design-sized screen
    // again, as before any window opened.
    s.screenFramebuffer = 0;
    s.screenSize = kNoWindowScreen;
}

}  // namespace RenderSystem
}  // namespace Engine
