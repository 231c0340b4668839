/*
 * Turns a sprite into quads or triangle fans for the four image types: simple, sliced, tiled and
 * filled. OnPopulateMesh fits the drawing rectangle and hands it to the method for the type. Sizes
 * in sprite pixels become canvas units by dividing by pixelsPerUnit(), while texture coordinates
 * come from OuterUV for the whole sprite and InnerUV for the part within its border. AppendState
 * must list what these methods read, since the base class rebuilds the mesh when that state
 * changes.
 */
#include "engine/gui/graphics/Image.h"

#include <cmath>

#include "engine/gui/core/Canvas.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

namespace {

/// More tiles than this grow the tiles instead, so a tiny sprite cannot flood the vertex buffers.
constexpr int kMaxTiles = 4096;

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return a + (b - a) * t;
}

/// Maps a point of the unit square onto the rectangle and the texture rectangle.
struct UnitMap {
    Rect area;
    Vector4 uv;
    Vector3 Position(Vector2 unit) const {
        Vector2 p = Lerp(area.min(), area.max(), unit);
        return {p.x, p.y, 0.0f};
    }
    Vector2 UV(Vector2 unit) const { return Lerp({uv.x, uv.y}, {uv.z, uv.w}, unit); }
};

/// Where a ray from `center` at `degrees` leaves the box from 0 to `box`.
Vector2 Boundary(Vector2 center, float degrees, Vector2 box) {
    float radians = glm::radians(degrees);
    Vector2 d{std::cos(radians), std::sin(radians)};
    // The nearer of the two edges ahead ends the ray. From (0.5, 0.5) at 0 degrees in a 1 by 1
    // box, x gives t = 0.5 and y is skipped as nearly parallel, so the result is (1, 0.5). The
    // clamp removes rounding beyond the edge.
    float t = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] > 1e-6f) {
            t = std::min(t, (box[axis] - center[axis]) / d[axis]);
        } else if (d[axis] < -1e-6f) {
            t = std::min(t, -center[axis] / d[axis]);
        }
    }
    return glm::clamp(center + d * t, Vector2(0.0f), box);
}

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
    float r = std::fmod(degrees, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

/// The part of the unit square swept about `center` from `start` by `sweep` degrees (negative:
/// clockwise). Angles are measured with the square stretched by `stretch`, so that each half of a
/// half-turn fill is swept as a square of its own.
void AddSector(VertexHelper& mesh, const UnitMap& map, Color color, Vector2 center, float start, float sweep,
               Vector2 stretch) {
    if (std::abs(sweep) < 1e-4f) {
        return;
    }
    bool clockwise = sweep < 0;
    float span = std::abs(sweep);
    Vector2 hub = center * stretch;
    // Outline points, each with its angle from the start of the sweep: both ends and the corners
    // passed between them.
    std::vector<std::pair<float, Vector2>> points;
    points.emplace_back(0.0f, Boundary(hub, start, stretch));
    for (Vector2 corner : {Vector2(0, 0), Vector2(0, stretch.y), stretch, Vector2(stretch.x, 0)}) {
        Vector2 d = corner - hub;
        // A corner on the hub has no direction; this happens when a fill turns about a corner.
        if (glm::length(d) < 1e-6f) {
            continue;
        }
        float angle = glm::degrees(std::atan2(d.y, d.x));
        // How far into the sweep the corner lies. Clockwise from -90 about the middle, the
        // lower-left corner at -135 gives -90 + 135 = 45, so it belongs to fills that sweep more
        // than 45 degrees. The small margins leave out corners that coincide with an end point.
        float along = Wrap360(clockwise ? start - angle : angle - start);
        if (along > 1e-4f && along < span - 1e-4f) {
            points.emplace_back(along, corner);
        }
    }
    points.emplace_back(span, Boundary(hub, start + sweep, stretch));
    // The corners were visited in a fixed order, but the fan needs them in the order of the sweep.
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int first = mesh.AddVert(map.Position(center), color, map.UV(center));
    int previous = -1;
    for (const auto& [along, point] : points) {
        // Dividing by the stretch brings the point back to the unit square that UnitMap expects.
        Vector2 unit = point / stretch;
        int index = mesh.AddVert(map.Position(unit), color, map.UV(unit));
        if (previous >= 0) {
            // Swapping the last two vertices gives both sweep directions the same winding.
            clockwise ? mesh.AddTriangle(first, previous, index) : mesh.AddTriangle(first, index, previous);
        }
        previous = index;
    }
}

}  // namespace

std::shared_ptr<Texture> Image::mainTexture() const {
    return sprite && sprite->texture ? sprite->texture : WhiteTexture();
}

float Image::pixelsPerUnit() const {
    float reference = 100;
    if (Canvas* own = canvas()) {
        reference = own->referencePixelsPerUnit;
    }
    float spritePixels = sprite ? sprite->pixelsPerUnit : 100;
    // Sprite pixels per canvas unit: 200 against a reference of 100 gives 2, so a sprite 64 pixels
    // wide measures 32 units. A reference of zero or less counts as a ratio of 1, and the floor on
    // the multiplier keeps it from becoming zero or negative.
    float ppu = reference > 0 ? spritePixels / reference : 1.0f;
    return ppu * std::max(pixelsPerUnitMultiplier, 0.01f);
}

bool Image::hasBorder() const {
    return sprite && glm::any(glm::greaterThan(sprite->border, Vector4(0.0f)));
}

void Image::SetNativeSize() {
    auto* rect = rectTransform();
    if (!sprite || !rect) {
        return;
    }
    Vector2 size = sprite->Size() / pixelsPerUnit();
    // The anchors are brought together first, so that the size delta alone gives the size instead
    // of adding to a stretched span.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(size);
}

// Sliced and tiled images need room for their left and right borders; the other types may shrink
// to nothing.
float Image::minWidth() const {
    return (type == Type::Sliced || type == Type::Tiled) && sprite
               ? (sprite->border.x + sprite->border.z) / pixelsPerUnit()
               : 0;
}

float Image::preferredWidth() const {
    return sprite ? sprite->Size().x / pixelsPerUnit() : 0;
}

float Image::minHeight() const {
    return (type == Type::Sliced || type == Type::Tiled) && sprite
               ? (sprite->border.y + sprite->border.w) / pixelsPerUnit()
               : 0;
}

float Image::preferredHeight() const {
    return sprite ? sprite->Size().y / pixelsPerUnit() : 0;
}

// The sprite's address alone would miss edits made to the same sprite, so its rectangle, border
// and density are added too. The computed pixelsPerUnit() also covers the canvas reference and the
// multiplier. A new field that affects the mesh has to be appended here, or changing it will not
// cause a rebuild.
void Image::AppendState(std::string& state) const {
    Append(state, sprite.get());
    if (sprite) {
        Append(state, sprite->rect);
        Append(state, sprite->border);
        Append(state, sprite->pixelsPerUnit);
    }
    Append(state, type);
    Append(state, preserveAspect);
    Append(state, fillCenter);
    Append(state, fillMethod);
    Append(state, fillAmount);
    Append(state, fillClockwise);
    Append(state, fillOrigin);
    Append(state, pixelsPerUnit());
}

Rect Image::DrawingRect() const {
    Rect area = rectTransform() ? rectTransform()->rect() : Rect{};
    // Empty sizes leave the rectangle as it is and keep the aspect divisions below away from zero.
    if (!preserveAspect || !sprite || sprite->rect.z <= 0 || sprite->rect.w <= 0 || area.width <= 0 ||
        area.height <= 0) {
        return area;
    }
    float spriteAspect = sprite->rect.z / sprite->rect.w;
    float areaAspect = area.width / area.height;
    Vector2 pivot = rectTransform()->pivot();
    // A relatively wider sprite keeps the full width and loses height; otherwise the width
    // shrinks. A square sprite in a 200 by 100 area becomes 100 wide, and with pivot 0.5 it moves
    // right by 50. The pivot decides how the spare room is shared out.
    if (spriteAspect > areaAspect) {
        float height = area.width / spriteAspect;
        area.y += (area.height - height) * pivot.y;
        area.height = height;
    } else {
        float width = area.height * spriteAspect;
        area.x += (area.width - width) * pivot.x;
        area.width = width;
    }
    return area;
}

Vector4 Image::OuterUV() const {
    return sprite ? sprite->UVRect() : Vector4(0.0f, 0.0f, 1.0f, 1.0f);
}

Vector4 Image::InnerUV() const {
    if (!sprite || !sprite->texture) {
        return OuterUV();
    }
    float w = static_cast<float>(sprite->texture->Width());
    float h = static_cast<float>(sprite->texture->Height());
    const Vector4& r = sprite->rect;
    const Vector4& b = sprite->border;
    // With x 32, width 64 and side borders of 8 in a texture 256 wide, u runs from 40/256 to
    // 88/256.
    return {(r.x + b.x) / w, (r.y + b.y) / h, (r.x + r.z - b.z) / w, (r.y + r.w - b.w) / h};
}

Vector4 Image::BorderInUnits(const Rect& area) const {
    Vector4 border = sprite ? sprite->border / pixelsPerUnit() : Vector4(0.0f);
    // Borders that do not fit shrink in proportion.
    float horizontal = border.x + border.z;
    // Both sides use the sum taken beforehand and so shrink by the same factor. Borders of 30 and
    // 10 in a width of 20 become 15 and 5, which leaves no middle.
    if (horizontal > area.width && horizontal > 0) {
        border.x *= area.width / horizontal;
        border.z *= area.width / horizontal;
    }
    float vertical = border.y + border.w;
    if (vertical > area.height && vertical > 0) {
        border.y *= area.height / vertical;
        border.w *= area.height / vertical;
    }
    return border;
}

void Image::OnPopulateMesh(VertexHelper& mesh) {
    Rect area = DrawingRect();
    switch (type) {
        case Type::Sliced:
            // A sprite without a border has nothing to slice and is drawn as a single quad below.
            if (hasBorder()) {
                PopulateSliced(mesh, area);
                return;
            }
            break;
        case Type::Tiled:
            PopulateTiled(mesh, area);
            return;
        case Type::Filled:
            PopulateFilled(mesh, area);
            return;
        case Type::Simple:
            break;
    }
    mesh.AddQuad(area.min(), area.max(), color, OuterUV());
}

void Image::PopulateSliced(VertexHelper& mesh, const Rect& area) const {
    Vector4 border = BorderInUnits(area);
    Vector4 outer = OuterUV();
    Vector4 inner = InnerUV();
    // Four grid lines per axis, in position and in texture, bound nine cells. Corners keep their
    // size, edges stretch along one axis and the middle along both.
    float xs[4] = {area.x, area.x + border.x, area.xMax() - border.z, area.xMax()};
    float ys[4] = {area.y, area.y + border.y, area.yMax() - border.w, area.yMax()};
    float us[4] = {outer.x, inner.x, inner.z, outer.z};
    float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Cells without width or height are skipped, such as the left column when the left
            // border is 0.
            if ((i == 1 && j == 1 && !fillCenter) || xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) {
                continue;
            }
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, color, {us[i], vs[j], us[i + 1], vs[j + 1]});
        }
    }
}

void Image::PopulateTiled(VertexHelper& mesh, const Rect& area) const {
    Vector4 border = hasBorder() ? BorderInUnits(area) : Vector4(0.0f);
    Vector4 inner = hasBorder() ? InnerUV() : OuterUV();
    if (hasBorder()) {
        // Edges and corners as a sliced image; the middle is tiled below.
        Vector4 outer = OuterUV();
        float xs[4] = {area.x, area.x + border.x, area.xMax() - border.z, area.xMax()};
        float ys[4] = {area.y, area.y + border.y, area.yMax() - border.w, area.yMax()};
        float us[4] = {outer.x, inner.x, inner.z, outer.z};
        float vs[4] = {outer.y, inner.y, inner.w, outer.w};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if ((i == 1 && j == 1) || xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) {
                    continue;
                }
                mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, color,
                             {us[i], vs[j], us[i + 1], vs[j + 1]});
            }
        }
        if (!fillCenter) {
            return;
        }
    }
    Rect middle{area.x + border.x, area.y + border.y, area.width - border.x - border.z,
                area.height - border.y - border.w};
    // One tile is the sprite without its border, in canvas units. Without a sprite the whole
    // middle is a single tile.
    Vector2 tile = sprite ? (sprite->Size() - Vector2(sprite->border.x + sprite->border.z,
                                                      sprite->border.y + sprite->border.w)) /
                                pixelsPerUnit()
                          : middle.size();
    if (middle.width <= 0 || middle.height <= 0 || tile.x <= 0 || tile.y <= 0) {
        return;
    }
    float count = std::ceil(middle.width / tile.x) * std::ceil(middle.height / tile.y);
    if (count > kMaxTiles) {
        // Scaling both sides by the root of the excess reduces the count by about that excess. A
        // 1000 by 1000 middle with tiles of 5 would need 40000; the factor 3.125 makes the tiles
        // 15.625 wide, which gives 64 * 64 = 4096.
        tile *= std::sqrt(count / kMaxTiles);
    }
    // The margin keeps rounding in the repeated additions from adding a sliver of a tile at the
    // far edge.
    for (float y = middle.y; y < middle.yMax() - 1e-4f; y += tile.y) {
        for (float x = middle.x; x < middle.xMax() - 1e-4f; x += tile.x) {
            Vector2 hi = glm::min(Vector2(x, y) + tile, middle.max());
            // Tiles at the far edges are cut, and their texture with them: across 25 units with
            // tiles of 10, the third covers 5 and shows half of its texture.
            Vector2 part = (hi - Vector2(x, y)) / tile;
            Vector4 uv{inner.x, inner.y, inner.x + (inner.z - inner.x) * part.x,
                       inner.y + (inner.w - inner.y) * part.y};
            mesh.AddQuad({x, y}, hi, color, uv);
        }
    }
}

void Image::PopulateFilled(VertexHelper& mesh, const Rect& area) const {
    float amount = Math::Clamp01(fillAmount);
    if (amount <= 0) {
        return;
    }
    Vector4 uv = OuterUV();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vector2 lo = area.min();
        Vector2 hi = area.max();
        Vector2 uvLo{uv.x, uv.y};
        Vector2 uvHi{uv.z, uv.w};
        // Position and texture are cut by the same fraction, so the picture is uncovered and not
        // squeezed. From 0 to 100 with amount 0.25, origin 1 draws 75 to 100 with the last quarter
        // of the texture; any other origin draws 0 to 25 with the first.
        if (fillOrigin == 1) {
            lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * amount;
            uvLo[axis] = uvHi[axis] - (uvHi[axis] - uvLo[axis]) * amount;
        } else {
            hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * amount;
            uvHi[axis] = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * amount;
        }
        mesh.AddQuad(lo, hi, color, {uvLo.x, uvLo.y, uvHi.x, uvHi.y});
        return;
    }
    struct Radial {
        Vector2 center;
        float start;  ///< where a clockwise fill begins, in degrees
    };
    // These tables are indexed by the fill origin. Quarter turns pivot on a corner, half turns on
    // the middle of an edge and full turns on the centre, with angles counted counterclockwise
    // from the right.
    static constexpr Radial kRadial90[4] = {{{0, 0}, 90}, {{0, 1}, 0}, {{1, 1}, -90}, {{1, 0}, 180}};
    static constexpr Radial kRadial180[4] = {
        {{0.5f, 0}, 180}, {{0, 0.5f}, 90}, {{0.5f, 1}, 0}, {{1, 0.5f}, -90}};
    static constexpr Radial kRadial360[4] = {
        {{0.5f, 0.5f}, -90}, {{0.5f, 0.5f}, 0}, {{0.5f, 0.5f}, 90}, {{0.5f, 0.5f}, 180}};
    float span = fillMethod == FillMethod::Radial90    ? 90.0f
                 : fillMethod == FillMethod::Radial180 ? 180.0f
                                                       : 360.0f;
    const Radial* table = fillMethod == FillMethod::Radial90    ? kRadial90
                          : fillMethod == FillMethod::Radial180 ? kRadial180
                                                                : kRadial360;
    // Keeps an origin outside 0 to 3 from reading past the table.
    int origin = std::clamp(fillOrigin, 0, 3);
    const Radial& radial = table[origin];
    // A half-turn fill sweeps each half of the rectangle as a square of its own.
    Vector2 stretch{1.0f};
    if (fillMethod == FillMethod::Radial180) {
        // Even origins pivot on the bottom or top edge, so the width is doubled: the pivot (0.5,
        // 0) becomes (1, 0) in a 2 by 1 box. A quarter of the half turn, 45 degrees, then ends
        // exactly in a corner.
        stretch = origin % 2 == 0 ? Vector2(2.0f, 1.0f) : Vector2(1.0f, 2.0f);
    }
    UnitMap map{area, uv};
    if (fillClockwise) {
        AddSector(mesh, map, color, radial.center, radial.start, -span * amount, stretch);
    } else {
        // Begins where the full clockwise fill would end, so both directions cover the same area
        // at amount 1. For a quarter turn at origin 0, clockwise runs from 90 down to 0 and this
        // one from 0 up to 90.
        AddSector(mesh, map, color, radial.center, radial.start - span, span * amount, stretch);
    }
}

void Image::Describe(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in scene files
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

}  // namespace Engine
