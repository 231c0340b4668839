#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"

namespace Engine {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits = PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, true);
    if (hits.empty()) {
        return std::nullopt;
    }
    return hits.front();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask) {
    return PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, false);
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::Get().Gravity();
}

void Physics::SetGravity(Vector3 gravity) {
    PhysicsWorld::Get().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::Get().SetLayersCollide(a, b, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !PhysicsWorld::Get().LayersCollide(a, b);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().Sync();
}

void Physics::RegisterTypes() {
    Types::Register<Collider>("Collider");
    Types::Register<BoxCollider>("BoxCollider");
    Types::Register<SphereCollider>("SphereCollider");
    Types::Register<MeshCollider>("MeshCollider");
    Types::Register<Rigidbody>("Rigidbody");
}

}  // namespace Engine
