#pragma once

#include <memory>

#include "engine/math/Ray.h"
#include "engine/paint/TexturePainter.h"
#include "engine/scene/Component.h"

namespace Engine {

class PaintableSurface;

/// Paints where a ray meets a PaintableSurface: the ray's hit on the
/// surface's mesh collider gives the texture coordinates, and the brush is
/// stamped there into the surface's texture, through `mask` when one is set.
///
/// While enabled it paints with the pointer through PaintInput. Successive
/// points of one stroke on one surface are joined, so a fast finger leaves a
/// line rather than dots. Main thread only.
class DecalPainter : public Component {
public:
    Color color{1.0f};
    std::shared_ptr<Texture> brushTexture;  ///< none: a round, soft-rimmed stamp
    float size = 0.05f;                     ///< stamp width, as a fraction of the texture's width
    float hardness = 0.5f;
    float opacity = 1;
    std::shared_ptr<Texture> mask;  ///< alpha in the painted texture's coordinates
    bool invertMask = false;
    float spacing = 0.25f;  ///< between stamps of a stroke, in stamp widths
    int layerMask = -1;     ///< the layers the ray sees
    float maxDistance = 1000;

    /// Paints at the ray's hit; `continues` joins it to the last point of the
    /// stroke. False when nothing paintable was hit or no pixel changed.
    bool PaintAlong(const Ray& ray, bool continues = false);
    /// Forgets the stroke, so that the next point starts a new one.
    void EndStroke() { m_hasLast = false; }

    Brush GetBrush() const;
    PaintMask GetMask() const { return {mask, invertMask}; }

    static void Describe(TypeBuilder<DecalPainter>& type);

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<PaintableSurface> m_lastSurface;
    Vector2 m_lastUV{0.0f};
    bool m_hasLast = false;
};

}  // namespace Engine
