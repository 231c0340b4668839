#include "engine/render/camera/RenderSystem.h"

#include <algorithm>
#include <map>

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
    bool overlay = false;
};

/// A draw with its sort keys.
struct Sorted {
    int sortingOrder;
    int queue;
    float distance;
    std::size_t index;
};

/// The screen cameras measure while no window is open: the design size.
constexpr glm::ivec2 kNoWindowScreen{750, 1334};

struct State {
    GLuint screenFramebuffer = 0;
    glm::ivec2 screenSize = kNoWindowScreen;
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    bool ready = false;
    ShadowMap shadows;
    Statistics counters;
    // Scratch, kept to spare allocations.
    std::vector<DrawItem> items;
    std::vector<bool> visible;
    std::vector<Sorted> order;
    // What is bound, so that equal neighbours cost nothing.
    const GpuProgram* program = nullptr;
    const Material* material = nullptr;
    std::uint64_t materialVersion = 0;
    std::optional<RenderState> renderState;
    bool frontClockwise = true;
    std::map<const Shader*, std::weak_ptr<const Shader>> broken;  ///< reported once as not compiling
};

State& Get() {
    static State state;
    return state;
}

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
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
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
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
}

void SetFrameUniforms(GpuProgram& program, const View& view, const Light* light, const ShadowMap& shadows) {
    Matrix4 viewProjection = view.projection * view.view;
    glUniformMatrix4fv(program.Location("folio_View"), 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(program.Location("folio_Projection"), 1, GL_FALSE, glm::value_ptr(view.projection));
    glUniformMatrix4fv(program.Location("folio_ViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program.Location("folio_CameraPosition"), 1, glm::value_ptr(view.position));
    glUniform1f(program.Location("folio_Time"), static_cast<float>(Time::GameTime()));
    Vector3 direction = light ? light->Direction() : Vector3(0.0f, -1.0f, 0.0f);
    Color color = light ? light->color * light->intensity : Color(0.0f);
    Color ambient = light ? light->ambient : Color(1.0f);
    glUniform3fv(program.Location("folio_LightDirection"), 1, glm::value_ptr(direction));
    glUniform4fv(program.Location("folio_LightColor"), 1, glm::value_ptr(color));
    glUniform4fv(program.Location("folio_Ambient"), 1, glm::value_ptr(ambient));
    shadows.SetUniforms(program);
}

void BindMaterial(State& s, GpuProgram& program, const Material& material) {
    const Shader& shader = *material.GetShader();
    int unit = ShaderPrelude::kFirstMaterialUnit;
    for (std::size_t i = 0; i < shader.properties.size(); ++i) {
        const ShaderProperty& property = shader.properties[i];
        GLint location = program.properties[i];
        switch (property.kind) {
            case ShaderProperty::Kind::Float:
                glUniform1f(location, material.GetFloat(property.name));
                break;
            case ShaderProperty::Kind::Color:
            case ShaderProperty::Kind::Vector:
                glUniform4fv(location, 1, glm::value_ptr(material.GetColor(property.name)));
                break;
            case ShaderProperty::Kind::Texture: {
                glActiveTexture(GL_TEXTURE0 + unit++);
                std::shared_ptr<Texture> texture = material.GetTexture(property.name);
                glBindTexture(GL_TEXTURE_2D, texture ? GpuCache::Texture(texture)
                                                     : GpuCache::Fallback(property.defaultTexture));
                Vector4 transform = material.GetTextureTransform(property.name);
                glUniform4fv(program.transforms[i], 1, glm::value_ptr(transform));
                break;
            }
        }
    }
    s.material = &material;
    s.materialVersion = material.Version();
}

/// Binds the item's program; false when its shader does not compile (reported once).
GpuProgram* UseProgram(State& s, const std::shared_ptr<const Shader>& shader) {
    if (auto it = s.broken.find(shader.get()); it != s.broken.end()) {
        if (it->second.lock() == shader) {
            return nullptr;
        }
        s.broken.erase(it);
    }
    try {
        return &GpuCache::Program(shader);
    } catch (const std::exception& e) {
        s.broken[shader.get()] = shader;
        Fault::Report("renderer", e.what());
        return nullptr;
    }
}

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
    if (clockwise != s.frontClockwise) {
        glFrontFace(clockwise ? GL_CW : GL_CCW);
        s.frontClockwise = clockwise;
    }
    glUniformMatrix4fv(program->model, 1, GL_FALSE, glm::value_ptr(item.model));
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform1f(program->receiveShadows, item.receiveShadows ? 1.0f : 0.0f);
    if (item.clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(item.clip->x, item.clip->y, item.clip->z, item.clip->w);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const GpuMesh& mesh = GpuCache::Mesh(item.mesh);
    auto [first, count] = mesh.subMeshes.at(item.subMesh);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    ++s.counters.drawCalls;
}

/// Sorts the visible items: sorting order, queue, then distance; stable on ties.
void Sort(State& s, const View& view) {
    s.order.clear();
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const DrawItem& item = s.items[i];
        if (!s.visible[i] || !item.material) {
            continue;
        }
        int queue = item.renderQueue >= 0 ? item.renderQueue : item.material->RenderQueue();
        Vector3 at =
            item.mesh ? TransformBounds(item.mesh->GetBounds(), item.model).center : Vector3(item.model[3]);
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
        return a.queue > kBlendingQueue ? a.distance > b.distance : a.distance < b.distance;
    });
}

void ResetBindings(State& s) {
    s.program = nullptr;
    s.material = nullptr;
    s.renderState.reset();
    // Clockwise triangles face front.
    glFrontFace(GL_CW);
    s.frontClockwise = true;
}

void DrawSorted(State& s, const View& view, const Light* light) {
    ResetBindings(s);
    glEnable(GL_DEPTH_TEST);
    for (const Sorted& entry : s.order) {
        Draw(s, s.items[entry.index], view, light);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void Clear(const Camera& camera, glm::ivec4 rect) {
    if (camera.clearFlags == CameraClearFlags::Nothing) {
        return;
    }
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
    s.items.clear();
    s.visible.clear();
    auto inMask = [&](unsigned layer) { return (camera.cullingMask >> layer & 1u) != 0; };
    for (Renderer* renderer : s.renderers) {
        if (!renderer->IsActiveAndEnabled() || !inMask(static_cast<unsigned>(renderer->GetNode().Layer()))) {
            continue;
        }
        std::optional<Bounds> bounds = renderer->WorldBounds();
        if (!bounds) {
            continue;
        }
        bool seen = camera.SeesBounds(*bounds);
        MarkVisible(*renderer, seen);
        if (!seen && !renderer->castShadows) {
            continue;
        }
        Fault::Guard(renderer->DebugName(), [&] { renderer->Collect(camera, s.items); });
        s.visible.resize(s.items.size(), seen);
    }
    for (DrawSource* source : DrawSources::All()) {
        std::size_t before = s.items.size();
        Fault::Guard("draw source", [&] { source->CollectForCamera(camera, s.items); });
        for (std::size_t i = before; i < s.items.size(); ++i) {
            s.visible.push_back(inMask(s.items[i].layer));
        }
    }
}

GLuint TargetFramebuffer(State& s, const Camera& camera) {
    if (camera.targetTexture) {
        return camera.targetTexture->Framebuffer();
    }
    if (RenderTexture* active = RenderTexture::Active()) {
        return active->Framebuffer();
    }
    return s.screenFramebuffer;
}

void DrawCamera(State& s, const Camera& camera) {
    Prepare(s);
    Collect(s, camera);
    View view;
    view.view = camera.WorldToCameraMatrix();
    view.projection = camera.ProjectionMatrix();
    view.position = camera.GetNode().Position();
    view.forward = camera.GetNode().Forward();
    Light* light = MainLight();
    s.shadows.Render(s.items, s.visible, camera, light);
    s.counters.shadowCasters += s.shadows.CasterCount();
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFramebuffer(s, camera));
    glm::ivec4 rect = camera.PixelRect();
    glViewport(rect.x, rect.y, rect.z, rect.w);
    Clear(camera, rect);
    Sort(s, view);
    DrawSorted(s, view, light);
}

void DrawOverlays(State& s) {
    s.items.clear();
    for (DrawSource* source : DrawSources::All()) {
        Fault::Guard("draw source", [&] { source->CollectOverlay(Vector2(s.screenSize), s.items); });
    }
    if (s.items.empty()) {
        return;
    }
    s.visible.assign(s.items.size(), true);
    View view;
    view.overlay = true;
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
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Fault::Report("renderer", "OpenGL error " + std::to_string(error) + " in the frame");
    }
}

}  // namespace

void SetScreen(unsigned framebuffer, glm::ivec2 size) {
    Get().screenFramebuffer = framebuffer;
    Get().screenSize = size;
    GpuCache::SetHasContext(true);
}

glm::ivec2 ScreenSize() {
    return Get().screenSize;
}

void RenderFrame() {
    State& s = Get();
    s.counters = {};
    Prepare(s);
    for (Camera* camera : Camera::AllCameras()) {
        DrawCamera(s, *camera);
    }
    DrawOverlays(s);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Hold no mesh or material past the frame.
    s.items.clear();
    GpuCache::Sweep();
    ReportGlErrors();
}

void RenderCamera(const Camera& camera) {
    DrawCamera(Get(), camera);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Get().items.clear();
    ReportGlErrors();
}

const Statistics& Counters() {
    return Get().counters;
}

void Add(Renderer* renderer) {
    Get().renderers.push_back(renderer);
}

void Remove(Renderer* renderer) {
    std::erase(Get().renderers, renderer);
}

void Add(Camera* camera) {
    Get().cameras.push_back(camera);
}

void Remove(Camera* camera) {
    std::erase(Get().cameras, camera);
}

void Add(Light* light) {
    Get().lights.push_back(light);
}

void Remove(Light* light) {
    std::erase(Get().lights, light);
}

const std::vector<Camera*>& Cameras() {
    return Get().cameras;
}

Light* MainLight() {
    for (Light* light : Get().lights) {
        if (light->IsActiveAndEnabled()) {
            return light;
        }
    }
    return nullptr;
}

void Shutdown() {
    State& s = Get();
    if (s.ready) {
        s.shadows.Destroy();
    }
    // A camera drawn on its own fills the cache without a whole frame; its
    // copies must go with the context all the same, or the next context
    // would take their names for its own.
    if (GpuCache::HasContext()) {
        GpuCache::Clear();
    }
    GpuCache::SetHasContext(false);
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
