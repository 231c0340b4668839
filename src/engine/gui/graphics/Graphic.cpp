/*
 * Decides when a graphic's mesh is rebuilt, runs its tint fade and supplies the shared default
 * texture and material. Geometry writes the rectangle, the colour and whatever a subclass adds in
 * AppendState into a byte string and compares it with the string of the last build. A difference
 * leads to OnPopulateMesh and a new version number. The tint is kept out of that string, so a fade
 * does not rebuild the mesh.
 */
#include "engine/gui/graphics/Graphic.h"

#include "engine/gui/core/Canvas.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {
constexpr int kWhiteSize = 4;
constexpr int kTransparentQueue = 3000;

std::shared_ptr<Shader> LoadUIShader() {
    try {
        if (auto shader = Resources::Load<Shader>(Graphic::kShaderPath)) {
            return shader;
        }
    } catch (const ResourceError&) {
        // No shader content (tools and tests): a stand-in carrying the state.
    }
    auto shader = std::make_shared<Shader>();
    shader->name = "UI/Default";
    shader->SetPath(Graphic::kShaderPath);
    shader->state.queue = kTransparentQueue;
    shader->state.blend = BlendMode::Alpha;
    shader->state.cull = CullMode::Off;
    shader->state.depthTest = DepthTest::LessEqual;
    shader->state.depthWrite = false;
    shader->state.castShadows = false;
    return shader;
}
}  // namespace

const std::shared_ptr<Texture>& Graphic::WhiteTexture() {
    static const std::shared_ptr<Texture> white = [] {
        auto texture = std::make_shared<Texture>(kWhiteSize, kWhiteSize);
        texture->SetPixels(std::vector<std::uint8_t>(kWhiteSize * kWhiteSize * 4, 255));
        texture->SetName("UI white");
        texture->mipmaps = false;
        return texture;
    }();
    return white;
}

const std::shared_ptr<Material>& Graphic::DefaultMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto made = std::make_shared<Material>(LoadUIShader());
        made->SetPath("UI default material");
        return made;
    }();
    return material;
}

std::shared_ptr<Texture> Graphic::mainTexture() const {
    return WhiteTexture();
}

const std::shared_ptr<Material>& Graphic::materialForRendering() const {
    return material ? material : DefaultMaterial();
}

Canvas* Graphic::canvas() const {
    return GetNode().GetComponentInParent<Canvas>();
}

float Graphic::CanvasScale() const {
    Canvas* own = canvas();
    Canvas* root = own ? own->rootCanvas() : nullptr;
    // The floor keeps the scale above zero; without a canvas it is 1.
    return root ? std::max(root->scaleFactor(), 0.01f) : 1.0f;
}

void Graphic::OnPopulateMesh(VertexHelper& mesh) {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    mesh.AddQuad(r.min(), r.max(), color, {0.0f, 0.0f, 1.0f, 1.0f});
}

const VertexHelper& Graphic::Geometry() {
    m_scratchState.clear();
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    Append(m_scratchState, r);
    Append(m_scratchState, color);
    AppendState(m_scratchState);
    // The scratch string holds at least the rectangle and colour, so it differs from the empty
    // string left by SetVerticesDirty. Swapping instead of copying keeps both buffers for reuse.
    if (m_scratchState != m_builtState || m_version == 0) {
        m_builtState.swap(m_scratchState);
        m_mesh.Clear();
        OnPopulateMesh(m_mesh);
        ++m_version;
    }
    return m_mesh;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) {
        target.w = m_tint.w;
    }
    // Starting from the current tint lets a new fade take over from a running one without a jump.
    m_tintFrom = m_tint;
    m_tintTo = target;
    m_tintElapsed = 0;
    m_tintDuration = duration;
    m_tintUnscaled = ignoreTimeScale;
    // Without a duration the tint is already at its target, so AdvanceTint has nothing to do.
    if (duration <= 0) {
        m_tint = target;
    }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = m_tint;
    target.w = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::AdvanceTint(float deltaTime, float unscaledDeltaTime) {
    if (m_tint == m_tintTo) {
        return;
    }
    m_tintElapsed += m_tintUnscaled ? unscaledDeltaTime : deltaTime;
    // After 0.05 s of a 0.2 s fade t is 0.25. At t = 1 the mix gives exactly the target, which
    // ends the fade through the comparison above.
    float t = m_tintDuration > 0 ? std::min(m_tintElapsed / m_tintDuration, 1.0f) : 1.0f;
    m_tint = glm::mix(m_tintFrom, m_tintTo, t);
}

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Base<Component>()
        .Field("color", &Graphic::color)
        .Field("material", &Graphic::material)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Method("SetNativeSize", &Graphic::SetNativeSize)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty);
}

}  // namespace Engine
