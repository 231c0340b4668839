#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace Engine {

/// Fills polygons in the plane with triangles, by ear clipping.
class Triangulator {
public:
    /// Counter-clockwise outlines are outer boundaries; clockwise ones are
    /// holes in the smallest outer boundary that holds them (a hole that no
    /// boundary holds is dropped). Gives index triples into the outlines'
    /// points numbered in order (outline 0's first), counter-clockwise, every
    /// outline edge used once. Points that lie on a line give flat triangles,
    /// so that the fill meets every edge of the outline.
    static std::vector<std::uint32_t> Fill(const std::vector<std::vector<Vector2>>& outlines);

    /// Twice the signed area: positive for a counter-clockwise outline.
    static float SignedArea(const std::vector<Vector2>& outline);
};

}  // namespace Engine
