#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "ui/path/RqPathMagic.h"

namespace Engine {
class MeshFilter;
class MeshRenderer;
}  // namespace Engine

/// Sweeps a solid along the path of an RqPathMagic: a tube of `sides` faces
/// or a box of rectangular section, optionally twisted, bulged by a radius
/// curve and closed by caps. The section is laid out round the first sample
/// and each of its points travels along the path, cut by the plane across the
/// path at every sample (a miter sweep). The mesh is rebuilt from scratch
/// after every drawn frame and handed to the mesh filter in the next one, so
/// it follows a changing path one frame late. Everything is in the node's
/// local space. Main thread only.
///
/// The vertex list holds, per section point, an edge strip of 2K - 2 vertices
/// (each of the K - 1 path segments has its own two ends): the strip of
/// point 0, then those of points 1 .. S - 1 twice each, then point 0's
/// again, so that strips 2k and 2k + 1 make face k; with caps, the last ring
/// and then the first ring follow, one vertex per section point.
class RqPathWrapper : public Engine::Component {
public:
    static constexpr int kRectangleSides = 4;
    static constexpr int kMinSides = 3;
    /// A section point per degree: more only costs memory, and a script may set any count.
    static constexpr int kMaxSides = 360;
    static constexpr int kUVByDistance = 1;
    static constexpr int kUVPerSegment = 2;

    bool isRectangle = true;
    bool cap = true;
    bool flip = false;  ///< reverses the side faces' winding and the smooth normals
    int sides = 4;
    Engine::Vector2 rectSize{1, 2};  ///< half-extents: x along the normal, y along the bitangent
    float tubeRadius = 1;
    bool centerPivot = true;  ///< false: the path runs along the bottom of the mesh
    bool smooth = false;      ///< radial normals instead of flat ones per face and segment
    bool cornerCorrection = false;
    float rotate = 0;  ///< degrees the section turns about the first tangent
    float twist = 0;   ///< degrees over the whole path
    /// Pushes the section out by its value at the path fraction; empty means flat zero.
    Engine::Curve radiusAdCurve;
    float curveMultiply = 1;
    bool onlyDisplaceTopVertex = false;
    std::shared_ptr<Engine::Material> mat;
    /// 2: per segment, corrected for skew; 1: by distance; else by vertex index.
    int UVmethod = 1;
    Engine::Vector2 UVTile{1, 1};
    Engine::Vector2 UVOffset{0, 0};
    Engine::Vector2 CapUVTile{0, 1};  ///< x: angle offset in degrees, y: scale
    std::shared_ptr<Engine::Mesh> newMesh;
    Engine::Ref<Engine::MeshRenderer> renderComp;
    Engine::Ref<Engine::MeshFilter> meshFilterComp;
    Engine::Ref<RqPathMagic> pathMagic;
    bool updateFlag = false;  ///< a built mesh waits for the filter

    /// Settles the settings and rebuilds at once.
    void ManualUpdate();
    /// Finds the missing components on the node and clamps the settings.
    void ParamConstraints();
    /// Rebuilds the mesh; settles `sides` first, as the corners of a rectangle are four.
    void UpdateMesh();
    void CalcVertex(std::vector<Engine::Vector3>& vertices);
    void CalcUV(std::vector<Engine::Vector2>& uvs, const std::vector<Engine::Vector3>& vertices);
    void CalcTriangle(std::vector<std::uint32_t>& triangles);
    void CalcNormal(std::vector<Engine::Vector3>& normals, const std::vector<Engine::Vector3>& vertices);
    void PivotAdjust(std::vector<Engine::Vector3>& vertices);

    static void Describe(Engine::TypeBuilder<RqPathWrapper>& type);

private:
    void ConstrainSides();
    /// The path's samples and frame vectors, fetched anew for each step.
    struct Frames {
        std::vector<Engine::Vector3> points;
        std::vector<Engine::Vector3> normals;
        std::vector<Engine::Vector3> tangents;
        std::vector<Engine::Vector3> bitangents;
    };
    Frames FetchFrames() const;
    std::vector<Engine::Vector3> SweepSectionPoint(const Frames& frames, int i) const;
    Engine::Vector3 Displacement(Engine::Vector3 offset, Engine::Vector3 corrected,
                                 Engine::Vector3 bitangent) const;
    void AppendCapUVs(std::vector<Engine::Vector2>& uvs) const;
    int StripLength() const;

    void OnEnable() override;
    void Update() override;
    Engine::Routine RebuildAfterDrawing();
};
