#pragma once

/// Where the page of a book level lies and how big it is, in world units
/// (one unit is 10 cm of the models, scaled by kModelScale).
///
/// The reader looks from +z towards -z (the models' front is +z): the book's
/// spine and the page's binding holes are on the reader's left at +x. The
/// page is decorated flat on the desk, centred on the world origin in x and z: items are created at x = z =
/// 0, the tape clamps its pointer to x in [-0.2, 0.78] and z in [-0.7, 0.5] and then offsets it by -0.3 in x
/// and +0.1 in z, so its start points cover x in [-0.5, 0.48] and z in
/// [-0.6, 0.6]: the page below is a little wider than that on every side, so
/// every corner can be taped. The page mesh keeps the model's own size (x
/// within +-1.1, so that the fold, which runs from -1.18 to 1.18 across the
/// page's local x, covers it) under a node of local scale kModelScale.
namespace PageGeometry {

/// Model units to world units, for the book and every page mesh node.
constexpr float kModelScale = 0.45f;
/// The page model's own size.
constexpr float kMeshWidth = 2.2f;
constexpr float kMeshDepth = 2.9f;
/// Half the page's size in the world.
constexpr float kHalfWidth = kMeshWidth * kModelScale / 2;  // 0.495
constexpr float kHalfDepth = kMeshDepth * kModelScale / 2;  // 0.6525
/// The fold line's travel across the page mesh, in its local x.
constexpr float kFoldRange = 1.18f;
/// World height of the page's paper while it is decorated: just above the
/// cutting mat, far enough not to fight with it for depth. The desk model
/// stands at kDeskY with kModelScale, so that the mat's top is at y = 0.
constexpr float kDeskPageY = 0.004f;
constexpr float kDeskY = -0.02f;
/// The first item's height above the layering node, and the step between items.
constexpr float kFirstItemHeight = 0.001f;
constexpr float kItemStep = 0.0002f;
/// The first render queue the layering service hands out; the book's cover
/// closes over the items with kCoverQueue.
constexpr int kFirstItemQueue = 3005;
constexpr int kCoverQueue = 4000;
/// Pick and handle rays are at most this long: the camera stays within reach.
constexpr float kRayLength = 10;

}  // namespace PageGeometry
