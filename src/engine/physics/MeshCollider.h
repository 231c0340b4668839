#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace Engine {

/// A collider shaped like a mesh.
///
/// `sharedMesh` may be replaced, or the mesh it holds edited, at any time: the
/// shape is rebuilt before the next query or step that needs it. A concave
/// mesh (`convex` false) is hit by rays on its front faces only (clockwise, as
/// drawn) and reports the hit triangle and its texture coordinates. It is
/// taken as its convex hull when it is a trigger or moves with a body that is
/// not kinematic, because concave shapes can neither enclose nor tumble.
class MeshCollider : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;

    static void Describe(TypeBuilder<MeshCollider>& type);

protected:
    Bounds LocalBounds() const override;
};

}  // namespace Engine
