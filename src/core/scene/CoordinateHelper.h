#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace Engine {
class Camera;
class Canvas;
class Node;
template <class T>
class TypeBuilder;
}  // namespace Engine

namespace Oru {

/// Conversions between screen, world and canvas coordinates, and layout
/// generators: positions on a circle and rings of grid cells. Angles are in
/// degrees; fields of view are vertical. Main thread only.
class CoordinateHelper {
public:
    /// The point the camera's ray through the pointer hits, when the hit
    /// node's tag is `tag`; `defaultValue` otherwise.
    static Engine::Vector3 GetClickPosInWorld(const Engine::Camera& camera, std::string_view tag,
                                              Engine::Vector3 defaultValue);
    /// Where the ray through the screen point meets the plane through the
    /// follower that faces the camera; not finite for a ray along the plane.
    static Engine::Vector3 WorldFollowMousePos(const Engine::Node& follower, const Engine::Camera& renderCam,
                                               Engine::Vector3 mousePosition);
    /// The size of the view at `distance` in front of a perspective camera.
    static void CalculateFrustum(const Engine::Camera& camera, float distance, float& width, float& height);
    /// The world point on a canvas: the screen point for an overlay canvas,
    /// else the point inside the canvas's rectangle seen through `uiCam`
    /// (zero when there is none).
    static Engine::Vector2 WorldToPanelPos(const Engine::Camera& worldCam, Engine::Vector3 targetWorldPos,
                                           const Engine::Canvas& canvas, const Engine::Camera* uiCam);
    /// Screen pixels between the world origin and (1, 0, 0).
    static float UnitsPerPixel(const Engine::Camera& cam);
    static float PixelsPerUnit(const Engine::Camera& cam);
    /// World units between neighbouring pixels at `distance`, across and up.
    static float UnitsWidthPerPixel(const Engine::Camera& cam, float distance);
    static float UnitsHeightPerPixel(const Engine::Camera& cam, float distance);
    /// Canvas units between the panel points of the world origin and (1, 0, 0).
    static float UnitsPerGUIPixel(const Engine::Camera& camWorld, const Engine::Canvas& canvas,
                                  const Engine::Camera* uiCam);
    static float GUIPixelPerUnits(const Engine::Camera& camWorld, const Engine::Canvas& canvas,
                                  const Engine::Camera* uiCam);

    /// `formationCnt` points evenly spaced on a circle of radius
    /// `formationOffset`: in the x-y plane when `is2D`, else in the x-z plane.
    /// Each call makes a new array, so an earlier result stays as it was; the
    /// latest one is also kept in `tempPositions`.
    static std::vector<Engine::Vector3> GetFormationPositions(Engine::Vector3 formationCenter,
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

    /// The operations the scripts reach.
    static void Describe(Engine::TypeBuilder<CoordinateHelper>& type);
};

}  // namespace Oru
