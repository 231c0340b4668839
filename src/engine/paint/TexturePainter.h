#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace Engine {

/// What one stamp lays down.
struct Brush {
    Color color{1.0f};
    /// The stamp's picture: its alpha shapes the stamp and its colour tints
    /// `color`. None gives a round stamp with a soft rim.
    std::shared_ptr<const Texture> texture;
    /// The stamp's width as a fraction of the target's width.
    float size = 0.05f;
    /// Of a round stamp: the fraction of its radius painted at full strength
    /// before the rim fades.
    float hardness = 0.5f;
    float opacity = 1;
};

/// Limits where paint lands: the picture's alpha, read at the target's own
/// texture coordinates, scales the paint (so a mould's mask keeps paint
/// inside its shape). `invert` paints outside instead.
struct PaintMask {
    std::shared_ptr<const Texture> texture;
    bool invert = false;
};

/// Paints into a texture's CPU pixels. A stamp touches only the pixels under
/// it, and marks the texture for upload once. Main thread only, like textures.
class TexturePainter {
public:
    /// Stamps `brush` centred on the texture coordinates `uv`; false when no
    /// pixel changed (off the texture, or masked out).
    static bool Stamp(Texture& target, Vector2 uv, const Brush& brush, const PaintMask& mask = {});
    /// Stamps from `from` to `to` every `spacing` stamp widths (at least one
    /// pixel apart), `to` included and `from` not, so that a stroke drawn in
    /// pieces has no gaps and no doubled stamps.
    static bool Stroke(Texture& target, Vector2 from, Vector2 to, const Brush& brush,
                       const PaintMask& mask = {}, float spacing = 0.25f);
};

}  // namespace Engine
