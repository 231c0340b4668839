#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/gui/core/CameraView.h"
#include "engine/gui/core/RectTransform.h"
#include "engine/gui/graphics/VertexHelper.h"
#include "engine/render/Material.h"

namespace Engine {

class Canvas;

/// Base of everything a canvas draws: images, raw images and texts.
///
/// Fields may be written directly; the canvas notices a change at its next
/// update (it compares what the geometry was built from) and rebuilds only
/// the graphics that changed.
class Graphic : public Component {
public:
    Color color{1.0f};
    /// Drawn with this material (its texture replaced by the graphic's); null: the default UI material.
    std::shared_ptr<Material> material;
    /// Whether pointer raycasts can hit it.
    bool raycastTarget = true;

    /// The texture the geometry samples; white when it has none.
    virtual std::shared_ptr<Texture> mainTexture() const;
    const std::shared_ptr<Material>& materialForRendering() const;
    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    /// The nearest canvas at or above its node.
    Canvas* canvas() const;
    /// Makes the rectangle as large as the content's own size, when it has one.
    virtual void SetNativeSize() {}

    /// Fades a colour multiplier that sits on top of `color` (used by selectable tints).
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color tint() const { return m_tint; }

    /// Whether a screen point hits it; the rectangle test is done by the raycaster.
    virtual bool Raycast(Vector2 /*screenPoint*/, const std::optional<CameraView>& /*eventCamera*/) const {
        return true;
    }

    /// Forces the geometry to be rebuilt at the next update.
    void SetVerticesDirty() { m_builtState.clear(); }
    /// The geometry in the node's local space, rebuilt when anything it depends on changed.
    const VertexHelper& Geometry();
    /// Changes whenever the geometry is rebuilt.
    std::uint64_t GeometryVersion() const { return m_version; }
    /// Advances a running tint fade; the canvas calls it once a frame.
    void AdvanceTint(float deltaTime, float unscaledDeltaTime);

    /// A plain white texture, shared by untextured graphics.
    static const std::shared_ptr<Texture>& WhiteTexture();
    /// The default UI material: the shader "shaders/ui.shader" (texture times vertex colour, blended).
    static const std::shared_ptr<Material>& DefaultMaterial();
    static constexpr const char* kShaderPath = "shaders/ui.shader";

    static void Describe(TypeBuilder<Graphic>& type);

protected:
    /// Fills the geometry for the rectangle; the default is a quad in `color`.
    virtual void OnPopulateMesh(VertexHelper& mesh);
    /// Appends everything besides the rectangle and colour that the geometry depends on.
    virtual void AppendState(std::string& /*state*/) const {}
    /// The canvas scale, for graphics drawn at device resolution.
    float CanvasScale() const;

    template <class T>
    static void Append(std::string& state, const T& value) {
        state.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    /// An object enters the state by its address.
    template <class T>
    static void Append(std::string& state, T* object) {
        Append(state, reinterpret_cast<std::uintptr_t>(object));
    }

private:
    VertexHelper m_mesh;
    std::string m_builtState;
    std::string m_scratchState;
    std::uint64_t m_version = 0;
    Color m_tint{1.0f};
    Color m_tintFrom{1.0f};
    Color m_tintTo{1.0f};
    float m_tintElapsed = 0;
    float m_tintDuration = 0;
    bool m_tintUnscaled = true;
};

}  // namespace Engine
