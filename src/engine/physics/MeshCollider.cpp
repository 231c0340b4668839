/*
 * Computes a mesh collider's local box from its vertices and registers its fields.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/reflect/TypeBuilder.h"

namespace Engine {

Bounds MeshCollider::LocalBounds() const {
    if (!sharedMesh || sharedMesh->VertexCount() == 0) {
        return {};
    }
    // Starts at the first vertex: for vertices from x 4 to 6, starting at the origin would stretch
    // the box to 0.
    Bounds bounds{sharedMesh->Positions().front(), Vector3(0.0f)};
    for (Vector3 p : sharedMesh->Positions()) {
        bounds.Encapsulate(p);
    }
    return bounds;
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    type.Base<Collider>()
        .Field("sharedMesh", &MeshCollider::sharedMesh)
        .Field("convex", &MeshCollider::convex);
}

}  // namespace Engine
