/*
 * Turns a ray into paint: PaintAlong casts it, looks for a surface on the node it hit and hands
 * the hit's texture coordinates to TexturePainter. The last surface and coordinates are kept
 * between calls, which lets the next point be joined to them. Being enabled or disabled enters the
 * painter in PaintInput's list or takes it out.
 */
#include "engine/paint/DecalPainter.h"

#include "engine/paint/PaintInput.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

namespace Engine {

Brush DecalPainter::GetBrush() const {
    Brush brush;
    brush.color = color;
    brush.texture = brushTexture;
    brush.size = size;
    brush.hardness = hardness;
    brush.opacity = opacity;
    return brush;
}

bool DecalPainter::PaintAlong(const Ray& ray, bool continues) {
    // A layerMask of -1 becomes an unsigned value with all bits set.
    auto hit = Physics::Raycast(ray, maxDistance, static_cast<unsigned>(layerMask));
    PaintableSurface* surface =
        hit && hit->triangleIndex >= 0 ? hit->node->GetComponent<PaintableSurface>() : nullptr;
    if (!surface || !surface->texture) {
        // A miss breaks the stroke, so paint resumes with a single stamp instead of a line drawn
        // across the gap.
        m_hasLast = false;
        return false;
    }
    bool joined = continues && m_hasLast && m_lastSurface.Get() == surface;
    Texture& texture = *surface->texture;
    bool painted =
        joined ? TexturePainter::Stroke(texture, m_lastUV, hit->textureCoord, GetBrush(), GetMask(), spacing)
               : TexturePainter::Stamp(texture, hit->textureCoord, GetBrush(), GetMask());
    // Kept even when no pixel changed, so a stroke carries on through a masked area.
    m_lastSurface = surface;
    m_lastUV = hit->textureCoord;
    m_hasLast = true;
    return painted;
}

void DecalPainter::OnEnable() {
    PaintInput::Add(*this);
}

void DecalPainter::OnDisable() {
    PaintInput::Remove(*this);
    // PaintInput::Release reaches only listed painters, so the stroke has to be ended here.
    m_hasLast = false;
}

void DecalPainter::Describe(TypeBuilder<DecalPainter>& type) {
    type.Base<Component>()
        .Field("color", &DecalPainter::color)
        .Field("brushTexture", &DecalPainter::brushTexture)
        .Field("size", &DecalPainter::size)
        .Field("hardness", &DecalPainter::hardness)
        .Field("opacity", &DecalPainter::opacity)
        .Field("mask", &DecalPainter::mask)
        .Field("invertMask", &DecalPainter::invertMask)
        .Field("spacing", &DecalPainter::spacing)
        .Field("layerMask", &DecalPainter::layerMask)
        .Field("maxDistance", &DecalPainter::maxDistance)
        .Method("EndStroke", &DecalPainter::EndStroke);
}

}  // namespace Engine
