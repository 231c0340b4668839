#pragma once

#include <memory>
#include <optional>

#include "engine/math/Plane.h"
#include "engine/render/Mesh.h"

namespace Engine {

/// How a slice treats the faces it opens.
struct SliceOptions {
    /// Closes each half with the cut's outline, triangulated. Outlines come
    /// only from closed surfaces: an open sheet is cut without caps.
    bool cap = true;
    /// Puts the cut faces in a sub-mesh of their own, numbered after the
    /// mesh's own sub-meshes, so that they can be drawn with a material of
    /// their own; otherwise they join sub-mesh 0.
    bool capSubMesh = true;
};

/// The two halves of a sliced mesh.
struct MeshSlices {
    std::shared_ptr<Mesh> positive;  ///< on the side the plane's normal points to
    std::shared_ptr<Mesh> negative;
};

/// Cuts meshes in two along a plane.
///
/// Triangles that cross the plane are split and their attributes (normals,
/// tangents, both texture coordinates, colours) interpolated along the cut;
/// skin weights are not kept. A vertex lying on the plane counts as being on
/// the positive side. Each cap is triangulated from the cut's outlines, holes
/// included (slicing a ring gives a cap with a hole); its vertices face out of
/// their half and get texture coordinates that map the cap's extent on the
/// plane to [0, 1]. A closed mesh gives two closed halves.
class MeshSlicer {
public:
    /// `plane` is in the mesh's own space. Nothing (no value) when the plane
    /// is degenerate or leaves the whole mesh on one side.
    static std::optional<MeshSlices> Slice(const Mesh& mesh, const Plane& plane,
                                           const SliceOptions& options = {});
};

}  // namespace Engine
