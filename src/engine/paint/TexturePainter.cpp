/*
 * Blends brush stamps into a texture pixel by pixel on the processor. Stamp finds the pixels under
 * the brush, asks Coverage for the strength at each, scales it by opacity and mask, and mixes the
 * colour in. Stroke is a row of Stamp calls along a line.
 */
#include "engine/paint/TexturePainter.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

/// How much of the brush covers a point at `offset` (in stamp widths from its
/// centre, each axis in [-0.5, 0.5]), and the colour it lays there.
Color Coverage(const Brush& brush, Vector2 offset) {
    if (brush.texture) {
        // Moves the offset from [-0.5, 0.5] to texture coordinates in [0, 1].
        return brush.texture->Sample(offset + Vector2(0.5f));
    }
    float d = glm::length(offset) * 2;
    if (d >= 1) {
        return Color(0.0f);
    }
    // Staying below 1 keeps the divisor 1 - hard above zero. With hardness 0.5, a point at d =
    // 0.75 gets (1 - 0.75) / (1 - 0.5) = 0.5.
    float hard = std::clamp(brush.hardness, 0.0f, 0.999f);
    float strength = d <= hard ? 1.0f : (1 - d) / (1 - hard);
    return Color(1, 1, 1, strength);
}

}  // namespace

bool TexturePainter::Stamp(Texture& target, Vector2 uv, const Brush& brush, const PaintMask& mask) {
    const int width = target.Width();
    const int height = target.Height();
    float diameter = brush.size * static_cast<float>(width);
    // Written as negated comparisons so that NaN is turned away as well as zero and negative
    // values.
    if (!(diameter > 0) || !(brush.opacity > 0)) {
        return false;
    }
    float cx = uv.x * width;
    float cy = uv.y * height;
    float radius = diameter * 0.5f;
    // The box is clipped to the texture and is empty when the stamp lies wholly outside. For width
    // 200, size 0.05 and uv.x 0.5, the diameter is 10 and x runs from 95 to 105; pixel 105 has
    // offset 0.55 and is skipped below.
    int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    int x1 = std::min(width - 1, static_cast<int>(std::ceil(cx + radius)));
    int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    int y1 = std::min(height - 1, static_cast<int>(std::ceil(cy + radius)));
    bool painted = false;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Vector2 centre(x + 0.5f, y + 0.5f);
            Vector2 offset = (centre - Vector2(cx, cy)) / diameter;
            if (std::abs(offset.x) > 0.5f || std::abs(offset.y) > 0.5f) {
                continue;
            }
            Color stamp = Coverage(brush, offset);
            float alpha = stamp.w * brush.color.w * brush.opacity;
            if (mask.texture && alpha > 0) {
                float allowed = mask.texture->Sample(centre / Vector2(width, height)).w;
                alpha *= mask.invert ? 1 - allowed : allowed;
            }
            if (alpha <= 0) {
                continue;
            }
            alpha = std::min(alpha, 1.0f);
            Color below = target.GetPixel(x, y);
            Vector3 tint = Vector3(brush.color) * Vector3(stamp);
            // Paint adds to the alpha already there: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
            Color out(glm::mix(Vector3(below), tint, alpha), alpha + below.w * (1 - alpha));
            target.SetPixel(x, y, out);
            painted = true;
        }
    }
    if (painted) {
        target.Apply();
    }
    return painted;
}

bool TexturePainter::Stroke(Texture& target, Vector2 from, Vector2 to, const Brush& brush,
                            const PaintMask& mask, float spacing) {
    Vector2 pixels = (to - from) * Vector2(target.Width(), target.Height());
    float step = std::max(1.0f, spacing * brush.size * static_cast<float>(target.Width()));
    // At least one stamp, even when both ends coincide. With a step of 2.5 pixels, a 10-pixel
    // stroke gets 4 stamps, at 1/4, 2/4, 3/4 and the end.
    int count = std::max(1, static_cast<int>(std::ceil(glm::length(pixels) / step)));
    bool painted = false;
    for (int i = 1; i <= count; ++i) {
        // The |= does not short-circuit, so stamping goes on after the first success.
        painted |= Stamp(target, glm::mix(from, to, static_cast<float>(i) / count), brush, mask);
    }
    return painted;
}

}  // namespace Engine
