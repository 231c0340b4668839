#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace Engine {

/// The agent the walkable surface is shaped for, and the precision of the build.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  ///< the surface keeps this far from walls
    float agentHeight = 2;     ///< the headroom a surface needs
    float agentClimb = 0.4f;   ///< the highest step walked up
    float maxSlope = 45;       ///< degrees
    float cellSize = 0.1f;     ///< across, world units
    float cellHeight = 0.05f;  ///< up, world units
};

/// Geometry the nav mesh is built from, in world space. A source that is not
/// walkable still blocks: agents walk round it but never on it.
struct NavMeshBuildSource {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 transform{1.0f};
    bool walkable = true;
};

/// Where a query met the nav mesh.
struct NavMeshHit {
    Vector3 position{0.0f};
    float distance = 0;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

/// A path over the nav mesh: its corners from the start to the end point,
/// which is the destination itself when complete, else the reachable point
/// nearest to it.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    float Length() const;
};

/// The walkable surface of the loaded level and its queries. There is one nav
/// mesh at a time; building replaces it. Main thread only.
class NavMesh {
public:
    /// Builds from given geometry. False (and no nav mesh) when nothing
    /// walkable came of it.
    static bool Build(std::span<const NavMeshBuildSource> sources, const NavMeshBuildSettings& settings = {});
    /// Builds from every enabled collider that is not a trigger in the loaded
    /// scenes: mesh colliders by their meshes, boxes as boxes, spheres as the
    /// boxes round them. Surfaces are walkable where their slope allows.
    static bool BuildFromColliders(const NavMeshBuildSettings& settings = {});
    static void Clear();
    static bool Exists();
    static const NavMeshBuildSettings& Settings();

    /// The nearest point of the nav mesh within `maxDistance` of `point`.
    static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance);
    /// A path from `from` to `to`; false when there is none (the path's status
    /// then reads PathInvalid). An unreachable `to` gives a partial path.
    static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
};

}  // namespace Engine
