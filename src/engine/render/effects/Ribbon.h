#pragma once

#include <vector>

#include "engine/render/Mesh.h"

namespace Engine {

enum class LineTextureMode { Stretch, Tile };

/// A strip through points that turns its face to a viewer: what line and
/// trail renderers draw.
struct Ribbon {
    std::vector<Vector3> points;
    std::vector<float> widths;  ///< one per point
    std::vector<Color> colors;  ///< one per point
    bool loop = false;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    /// Fills `mesh` with the strip as seen from `viewer` (in the points' space).
    void Build(Mesh& mesh, Vector3 viewer) const;
};

}  // namespace Engine
