#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/geometry/MeshSlicer.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {

/// What one slice covers: the plane, in world space, and the nodes whose
/// subtrees are cut (every mesh a registered holder keeps there, mesh
/// colliders and box colliders included).
struct SliceRequest {
    Plane plane;
    std::vector<Ref<Node>> targets;
};

/// How a slice ended. When something was cut, each target stays as the
/// negative piece and a copy of it, placed beside it, is the positive one.
struct SliceResult {
    bool sliced = false;
    std::vector<Ref<Node>> positive;  ///< on the side the plane's normal points to
    std::vector<Ref<Node>> negative;
};

/// An object that a blade can cut in two.
///
/// `Slice` queues the cut; it runs in the frame's LateUpdate, after which
/// `OnSliceFinished` and the caller's callback hear the result. While a slice
/// is queued `IsSlicing` holds and further slices are refused. Each piece
/// keeps the original's components; the cut meshes get their cut faces as a
/// sub-mesh of their own when `capSubMesh` is set, which a cut mesh filter's
/// renderer draws with `capMaterial` (none: its last material). Mesh filters
/// and mesh colliders are cut; other holders of meshes can be made known with
/// RegisterMeshHolder. A box collider on a cut node
/// becomes a convex mesh collider of its half; sphere colliders stay whole on
/// both pieces. Main thread only.
class Sliceable : public Component {
public:
    bool capFaces = true;
    bool capSubMesh = true;
    std::shared_ptr<Material> capMaterial;

    using Callback = Delegate<void(const SliceResult&)>;

    /// False when a slice of this object is still running, or the plane is degenerate.
    bool Slice(const Plane& worldPlane, Callback callback = {});
    bool IsSlicing() const { return m_pending; }

    /// Builds the request; by default the object's own node and the plane.
    virtual SliceRequest PrepareData(const Plane& worldPlane);
    /// Hears the result before the caller's callback does.
    virtual void OnSliceFinished(const SliceResult& result);

    /// Lets the slicer reach the mesh another kind of component holds.
    template <class T>
    static void RegisterMeshHolder(std::shared_ptr<Mesh> T::*member) {
        AddHolder([member](Component& c) -> std::shared_ptr<Mesh>* {
            auto* typed = dynamic_cast<T*>(&c);
            return typed ? &(typed->*member) : nullptr;
        });
    }

    static void Describe(TypeBuilder<Sliceable>& type);

private:
    /// The mesh a component holds, or null when it is not of the holder's kind.
    using Holder = std::function<std::shared_ptr<Mesh>*(Component&)>;
    static void AddHolder(Holder holder);
    static std::vector<Holder>& Holders();
    /// Runs every queued slice; the frame calls it.
    static void RunQueued();
    void Run();

    bool m_pending = false;
    Plane m_plane;
    Callback m_callback;
};

}  // namespace Engine
