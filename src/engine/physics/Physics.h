#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace Engine {

class Collider;
class Node;
class Rigidbody;

/// What a ray met.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<Node> node;  ///< the collider's node
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  ///< the surface's outward normal, length 1
    float distance = 0;
    /// Interpolated first texture coordinates at the point, on a concave mesh
    /// collider whose mesh has them; zero otherwise.
    Vector2 textureCoord{0.0f};
    /// Index of the hit triangle among all of the mesh's triangles (sub-meshes
    /// in order), on a concave mesh collider; -1 otherwise.
    int triangleIndex = -1;
};

/// The physics world's queries and settings. Every query first brings the
/// world up to date with the scene, so it sees nodes as they are placed now.
/// Main thread only.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr unsigned kAllLayers = ~0u;
    /// Every layer but 2, "Ignore Raycast".
    static constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);

    /// The nearest collider on the ray within `maxDistance` on the layers of
    /// `layerMask`. A ray that starts inside a box or sphere does not hit it.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             unsigned layerMask = kDefaultRaycastLayers);
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                             unsigned layerMask = kDefaultRaycastLayers) {
        return Raycast(Ray(origin, direction), maxDistance, layerMask);
    }
    /// Every collider on the ray, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              unsigned layerMask = kDefaultRaycastLayers);

    /// World units per second squared; (0, -9.81, 0) at start.
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);

    /// Bodies and triggers on layers `a` and `b` pass through each other
    /// unobserved when ignored. Every pair of layers collides at start. A body
    /// counts as being on its own node's layer; rays follow only their mask.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Brings colliders and bodies up to date with their nodes now; queries and
    /// steps do this by themselves.
    static void SyncTransforms();

    /// Describes the physics components; called once at start.
    static void RegisterTypes();
};

}  // namespace Engine
