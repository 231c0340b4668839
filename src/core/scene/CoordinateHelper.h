#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace Oru {

/// Layout generators: positions on a circle and rings of grid cells. Angles
/// are in degrees. Main thread only.
class CoordinateHelper {
public:
    /// `formationCnt` points evenly spaced on a circle of radius
    /// `formationOffset`: in the x-y plane when `is2D`, else in the x-z plane.
    /// The array is also kept in `tempPositions`.
    static const std::vector<Engine::Vector3>& GetFormationPositions(Engine::Vector3 formationCenter,
                                                                     float formationOffset, int formationCnt,
                                                                     bool is2D);
    /// The point at `angle` degrees on a circle in the x-y plane.
    static Engine::Vector3 GetPosInCircle(Engine::Vector3 centerPos, float radius, float angle);
    /// The index-th cell of the square rings around cell (0, 0), scaled by the
    /// spacings: 0 is the centre, ring k holds indices (2k-1)² to (2k+1)²-1 and
    /// runs from (-k+1, -k) along the bottom, up the right, along the top and
    /// down the left to (-k, -k).
    static Engine::Vector2 CalculateAroundPosition(int index, float xspace, float yspace);

    static inline std::vector<Engine::Vector3> tempPositions;
};

}  // namespace Oru
