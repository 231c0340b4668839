#pragma once

#include "engine/gui/graphics/Graphic.h"
#include "engine/gui/layout/LayoutElement.h"
#include "engine/render/Sprite.h"

namespace Engine {

/// Draws a sprite (or plain colour without one) in its rectangle.
///
/// Simple stretches the sprite; Sliced keeps the sprite's borders at their
/// size and stretches the middle; Tiled repeats it; Filled shows the part
/// `fillAmount` of it, cut straight from `fillOrigin` or swept round a corner,
/// an edge's middle or the centre. Radial origins: Radial90 lower left, upper
/// left, upper right, lower right; Radial180 and Radial360 bottom, left (180)
/// or right (360), top, then the other side.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    /// Fill origins of the straight fills.
    enum OriginHorizontal { kLeft = 0, kRight = 1 };
    enum OriginVertical { kBottom = 0, kTop = 1 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    bool fillClockwise = true;
    int fillOrigin = 0;
    float pixelsPerUnitMultiplier = 1;

    std::shared_ptr<Texture> mainTexture() const override;
    /// Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    bool hasBorder() const;
    /// Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize() override;

    float minWidth() const override;
    float preferredWidth() const override;
    float minHeight() const override;
    float preferredHeight() const override;

    static void Describe(TypeBuilder<Image>& type);

protected:
    void OnPopulateMesh(VertexHelper& mesh) override;
    void AppendState(std::string& state) const override;

private:
    Rect DrawingRect() const;
    Vector4 OuterUV() const;
    Vector4 InnerUV() const;
    Vector4 BorderInUnits(const Rect& area) const;
    void PopulateSliced(VertexHelper& mesh, const Rect& area) const;
    void PopulateTiled(VertexHelper& mesh, const Rect& area) const;
    void PopulateFilled(VertexHelper& mesh, const Rect& area) const;
};

}  // namespace Engine
