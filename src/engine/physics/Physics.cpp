/*
 * Answers ray queries against the physics world and forwards its settings. Raycast and RaycastAll
 * both go through Cast, which syncs the world with the scene, has Bullet trace a finite segment
 * into a RayCollector, then sorts the findings and turns them into RaycastHits. The collector
 * filters by layer and does its own tests for concave triangles and for rays that start inside a
 * shape. Distances rely on the ray's direction having length 1.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/rope/Rope.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {
namespace {

/// How far past the world's bounds an unlimited ray is followed.
constexpr float kRayMargin = 1.0f;

/// Gathers the nearest hit of each collider on a ray, or only the nearest of all.
struct RayCollector : btCollisionWorld::RayResultCallback {
    struct Found {
        ColliderEntry* entry;
        float fraction;
        Vector3 normal;
        int triangle;
    };

    // `length` must be that of the segment given to rayTest, because hit fractions are shares of
    // it.
    RayCollector(const Ray& ray, float length, unsigned mask, bool nearestOnly)
        : ray(ray), length(length), mask(mask), nearestOnly(nearestOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        ColliderEntry* entry = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // The mask alone decides, in place of Bullet's own group filter. With the default mask,
        // layer 2 shifts a zero bit down and is skipped. Masking with 31 keeps the shift within
        // the width of the mask.
        return entry && (mask >> (entry->layer & 31) & 1u) && !StartsInside(*entry);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        ColliderEntry* entry = ColliderOf(result.m_collisionObject);
        int triangle = -1;
        Vector3 normal =
            FromBullet(normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_collisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal);
        float fraction = result.m_hitFraction;
        if (entry->triangles) {  // a concave mesh
            triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            if (triangle < 0 || !FrontFace(*entry, triangle, normal, fraction)) {
                // Returning the unchanged fraction lets the ray go on to whatever lies behind.
                return m_closestHitFraction;  // back faces are not hit, as they are not drawn
            }
        }
        // A collider can be reported more than once, for instance by several triangles of a mesh;
        // only its nearest hit is kept.
        auto same =
            std::find_if(found.begin(), found.end(), [entry](const Found& f) { return f.entry == entry; });
        if (same == found.end()) {
            found.push_back({entry, fraction, Math::Normalize(normal), triangle});
        } else if (fraction < same->fraction) {
            *same = {entry, fraction, Math::Normalize(normal), triangle};
        }
        m_collisionObject = result.m_collisionObject;
        if (nearestOnly) {
            // Shortening the ray makes Bullet pass over what lies farther away. When gathering all
            // hits the fraction stays as it was, so farther colliders are still reported.
            m_closestHitFraction = std::min(m_closestHitFraction, result.m_hitFraction);
        }
        return m_closestHitFraction;
    }

    /// Rays that start inside a box or a sphere pass out of it unseen.
    bool StartsInside(const ColliderEntry& entry) const {
        if (entry.key.kind == kBox) {
            Vector3 local = FromBullet(entry.object->getWorldTransform().invXform(ToBullet(ray.origin)));
            // Bullet's transform carries no scale, so it is applied here: size 2 at scale -3 gives
            // a half extent of 3. The comparison below is strict, so a ray starting on a face can
            // still hit, and a flat box has no inside.
            Vector3 half = glm::abs(entry.key.size * entry.key.scale) * 0.5f;
            return glm::all(glm::lessThan(glm::abs(local), half));
        }
        if (entry.key.kind == kSphere) {
            Vector3 center = FromBullet(entry.object->getWorldTransform().getOrigin());
            float radius = entry.key.radius * MaxAbs(entry.key.scale);
            return glm::length(ray.origin - center) < radius;
        }
        // Other shapes get no inside test and are left to Bullet.
        return false;
    }

    /// The triangle's corners in world space, as the collider was placed.
    void Corners(const ColliderEntry& entry, int triangle, Vector3 (&corners)[3]) const {
        const TriangleData& data = *entry.triangles;
        for (int i = 0; i < 3; ++i) {
            // Triangle 2 uses indices 6 to 8, and vertex 5 starts at float 15.
            const float* p = &data.positions[3 * data.indices[3 * triangle + i]];
            corners[i] = Vector3(entry.placedFrom * Vector4(p[0], p[1], p[2], 1.0f));
        }
    }

    /// Whether the ray meets the triangle's front; gives its face normal and
    /// the exact fraction along the ray.
    bool FrontFace(const ColliderEntry& entry, int triangle, Vector3& normal, float& fraction) const {
        Vector3 c[3];
        Corners(entry, triangle, c);
        // The corner order decides which way this normal points; its length does not matter, as it
        // cancels out below and the caller normalizes the result.
        Vector3 face = glm::cross(c[1] - c[0], c[2] - c[0]);
        if (glm::determinant(glm::mat3(entry.placedFrom)) < 0) {
            face = -face;  // a mirrored node is drawn with its winding turned, so its front stays in front
        }
        float facing = glm::dot(face, ray.direction);
        // The front is met only when the ray runs against the normal. Zero means the ray is
        // edge-on or the triangle has no area, and must not reach the division.
        if (facing >= 0) {
            return false;
        }
        normal = face;
        // Distance to the triangle's plane. From the origin along +z to a corner at z 4 with face
        // (0, 0, -2), it is -8 / -2 = 4, which on a ray of length 10 is fraction 0.4.
        float distance = glm::dot(c[0] - ray.origin, face) / facing;
        fraction = distance / length;
        return true;
    }

    Ray ray;
    float length;
    unsigned mask;
    bool nearestOnly;
    std::vector<Found> found;
};

Vector2 TextureCoordAt(const ColliderEntry& entry, int triangle, Vector3 point) {
    const TriangleData& data = *entry.triangles;
    if (data.uv.empty()) {
        return Vector2(0.0f);
    }
    Vector3 c[3];
    int index[3];
    for (int i = 0; i < 3; ++i) {
        index[i] = data.indices[3 * triangle + i];
        const float* p = &data.positions[3 * index[i]];
        c[i] = Vector3(entry.placedFrom * Vector4(p[0], p[1], p[2], 1.0f));
    }
    // Barycentric weights of the point in the triangle.
    Vector3 e1 = c[1] - c[0];
    Vector3 e2 = c[2] - c[0];
    Vector3 d = point - c[0];
    float d11 = glm::dot(e1, e1);
    float d12 = glm::dot(e1, e2);
    float d22 = glm::dot(e2, e2);
    float d1 = glm::dot(d, e1);
    float d2 = glm::dot(d, e2);
    float denominator = d11 * d22 - d12 * d12;
    // A triangle without area has no weights to solve for, so the first corner's coordinates
    // serve.
    if (denominator == 0) {
        return data.uv[index[0]];
    }
    // Weights of the second and third corners; the first takes the rest. For corners (0,0), (2,0),
    // (0,2) and point (1, 0.5), the denominator is 16, w1 is 8/16 = 0.5, w2 is 4/16 = 0.25 and
    // 0.25 remains.
    float w1 = (d22 * d1 - d12 * d2) / denominator;
    float w2 = (d11 * d2 - d12 * d1) / denominator;
    return data.uv[index[0]] * (1 - w1 - w2) + data.uv[index[1]] * w1 + data.uv[index[2]] * w2;
}

std::vector<RaycastHit> Cast(const Ray& given, float maxDistance, unsigned layerMask, bool nearestOnly) {
    std::vector<RaycastHit> hits;
    const Ray ray(given.origin, given.direction);  // a direction set by hand may not be of length 1
    // Written as a negation so that a NaN distance is turned away too.
    if (!(maxDistance > 0) || glm::dot(ray.direction, ray.direction) == 0) {
        return hits;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    // Must precede GetBounds, or the ray could be cut to fit bounds that no longer match the
    // scene.
    world.Sync();
    // An unlimited ray is followed just past the world's bounds, which keeps
    // Bullet's fractions precise.
    btVector3 worldMin;
    btVector3 worldMax;
    world.GetBounds(worldMin, worldMax);
    Vector3 lo = FromBullet(worldMin);
    Vector3 hi = FromBullet(worldMax);
    // Takes the farther side of the bounds on each axis, so no point of the world is beyond reach.
    // Bounds of -10 to 10 seen from (0, 0, 20) give (10, 10, 30), about 33.2 long, and 34.2 with
    // the margin.
    Vector3 farthest = glm::max(glm::abs(lo - ray.origin), glm::abs(hi - ray.origin));
    float reach = glm::length(farthest) + kRayMargin;
    float length = std::min(maxDistance, reach);
    // Happens when an unlimited ray meets a reach that is infinite or NaN; a finite maxDistance
    // keeps the length finite.
    if (!std::isfinite(length)) {
        return hits;
    }
    Vector3 to = ray.GetPoint(length);
    RayCollector collector(ray, length, layerMask, nearestOnly);
    world.Bullet().rayTest(ToBullet(ray.origin), ToBullet(to), collector);

    // Findings are stored in the order Bullet reported them, which need not be by distance.
    std::sort(collector.found.begin(), collector.found.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& found : collector.found) {
        RaycastHit hit;
        hit.collider = found.entry->collider;
        hit.node = found.entry->node;
        hit.distance = found.fraction * length;
        hit.point = ray.GetPoint(hit.distance);
        hit.normal = found.normal;
        hit.triangleIndex = found.triangle;
        if (found.triangle >= 0) {
            hit.textureCoord = TextureCoordAt(*found.entry, found.triangle, hit.point);
        }
        // A concave hit's fraction is recomputed from the triangle's plane, so rounding can carry
        // it slightly past the end of the ray.
        if (hit.distance <= maxDistance) {
            hits.push_back(hit);
        }
        // Even then several colliders may have been found, if farther ones were reported before
        // the nearest.
        if (nearestOnly) {
            break;
        }
    }
    return hits;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits = Cast(ray, maxDistance, layerMask, true);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
    return Cast(ray, maxDistance, layerMask, false);
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::Get().Gravity();
}

void Physics::SetGravity(Vector3 gravity) {
    PhysicsWorld::Get().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The world stores which layers collide, this interface which are ignored, so the value is
    // inverted here and in the getter below.
    PhysicsWorld::Get().SetLayersCollide(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !PhysicsWorld::Get().LayersCollide(a, b);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().Sync();
}

void Physics::RegisterTypes() {
    // Collider and Joint are registered ahead of the types derived from them.
    Types::Register<Collider>("Collider");
    Types::Register<BoxCollider>("BoxCollider");
    Types::Register<SphereCollider>("SphereCollider");
    Types::Register<MeshCollider>("MeshCollider");
    Types::Register<Rigidbody>("Rigidbody");
    Types::Register<Rope>("Rope");
    Types::Register<Joint>("Joint");
    Types::Register<FixedJoint>("FixedJoint");
    Types::Register<HingeJoint>("HingeJoint");
    Types::Register<CharacterJoint>("CharacterJoint");
}

}  // namespace Engine
