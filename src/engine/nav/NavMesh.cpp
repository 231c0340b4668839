/*
 * Builds the walkable surface with Recast and answers position and path queries on it with Detour.
 * Colliders become build sources, Soup merges the sources into one world-space triangle list, and
 * BuildFromSoup turns that into a Detour mesh and a query object. Both live in one shared State
 * together with the settings and the polygon filter. Queries first snap their points to the
 * surface through Nearest, which needs a finished build, so they check Exists beforehand. A build
 * drops the old mesh before it starts, so a failed one leaves none.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/content/Primitives.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

// Caps both the polygons a path may cross and the corners it may have; CalculatePath sizes its
// stack arrays by it.
constexpr int kMaxPolygons = 512;
constexpr int kMaxQueryNodes = 4096;
// Detour accepts at most six vertices per polygon, so this can go down but not up.
constexpr int kVerticesPerPolygon = 6;
// Set on walkable polygons by the build and demanded by the query filter; a polygon without it is
// invisible to queries.
constexpr unsigned short kWalkFlag = 1;
/// How far around a point a query looks for the surface: across in agent
/// radii, and up and down in agent heights.
constexpr float kSearchRadii = 4;
constexpr float kSearchHeights = 1;
// Recast's usual shaping of regions and outlines, in cells.
constexpr int kMinRegionArea = 8 * 8;
// Regions smaller than this are joined to a neighbour where possible. At the default cell size of
// 0.1, 400 cells cover 4 square units.
constexpr int kMergeRegionArea = 20 * 20;
constexpr float kMaxEdgeLength = 12;  ///< world units
constexpr float kMaxSimplification = 1.3f;
constexpr float kDetailSampleCells = 6;
constexpr float kDetailMaxErrorCells = 1;

/// The one nav mesh and its query object.
struct State {
    // Detour objects come from Detour's own allocator, so they must go back through its free
    // functions and not through delete.
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    // Set together with the mesh at the end of a successful build, so a non-null query means that
    // both are there.
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    // Those of the last build, even a failed one; Nearest sizes its search box from them.
    NavMeshBuildSettings settings;
};

State& Shared() {
    static State state;
    return state;
}

/// Frees a Recast object when it goes out of scope.
template <class T, void (*Free)(T*)>
struct Owned {
    // Copying an Owned would free the same object twice, so it stays a local and is handed on by
    // reference through operator*.
    T* p;
    ~Owned() { Free(p); }
    T& operator*() const { return *p; }
};

/// The triangles of every source in one soup, with an area per triangle.
struct Soup {
    // Flat arrays in the layout Recast takes: three floats per vertex, three indices per triangle
    // and one area byte per triangle. The areas must stay in step with the triangles.
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;

    // Appends one source, moved into world space. A source that is not walkable still adds its
    // triangles, so it takes up room in the voxel grid, but they keep the null area.
    void Add(const NavMeshBuildSource& source, float maxSlope) {
        if (!source.mesh) {
            return;
        }
        // Mesh indices start at 0 for each source, so they are shifted by the vertices already
        // here: after a source of 24 vertices, index 0 of the next becomes 24.
        int base = static_cast<int>(vertices.size() / 3);
        for (Vector3 p : source.mesh->Positions()) {
            Vector3 w(source.transform * Vector4(p, 1.0f));
            vertices.insert(vertices.end(), {w.x, w.y, w.z});
        }
        // A mirroring transform, such as a scale of (-1, 1, 1), turns the winding round and would
        // make floors look like ceilings. Swapping the last two indices, 0 1 2 into 0 2 1, turns
        // it back.
        bool mirrored = glm::determinant(glm::mat3(source.transform)) < 0;
        std::vector<std::uint32_t> all = source.mesh->AllTriangles();
        std::size_t first = triangles.size() / 3;
        for (std::size_t i = 0; i + 2 < all.size(); i += 3) {
            // Recast takes (b - a) x (c - a) pointing up as a floor, as do clockwise front faces here.
            triangles.insert(triangles.end(), {base + static_cast<int>(all[i]),
                                               base + static_cast<int>(all[mirrored ? i + 2 : i + 1]),
                                               base + static_cast<int>(all[mirrored ? i + 1 : i + 2])});
        }
        std::size_t count = triangles.size() / 3 - first;
        // New triangles start as not walkable; the marking below raises just those flat enough.
        areas.resize(first + count, RC_NULL_AREA);
        if (source.walkable) {
            rcContext context(false);
            // Gets the whole vertex array, because the indices are already shifted, but just this
            // source's triangles and areas, so that earlier sources keep their marks.
            rcMarkWalkableTriangles(&context, maxSlope, vertices.data(),
                                    static_cast<int>(vertices.size() / 3), triangles.data() + 3 * first,
                                    static_cast<int>(count), areas.data() + first);
        }
    }
};

// Runs the pipeline from voxels over regions and outlines to polygons, then packs the result for
// Detour. The shared state receives the new mesh and query at the very end, so an early return
// leaves it without a mesh and not with half of one.
bool BuildFromSoup(const Soup& soup, const NavMeshBuildSettings& s) {
    State& state = Shared();
    state.mesh.reset();
    state.query.reset();
    state.settings = s;
    if (soup.triangles.empty()) {
        return false;
    }
    rcContext context(false);
    rcConfig config{};
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    config.walkableSlopeAngle = s.maxSlope;
    // Recast wants these in whole cells. Height and radius round up and the climb rounds down, so
    // rounding never grants the agent more than it can do. The defaults give 2 / 0.05 = 40 cells
    // of headroom, 0.4 / 0.05 = 8 of climb and 0.5 / 0.1 = 5 of radius.
    config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    config.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    config.maxSimplificationError = kMaxSimplification;
    config.minRegionArea = kMinRegionArea;
    config.mergeRegionArea = kMergeRegionArea;
    config.maxVertsPerPoly = kVerticesPerPolygon;
    // Unlike the sizes above, these two are in world units: 6 * 0.1 = 0.6 between samples and 1 *
    // 0.05 = 0.05 of height error by default.
    config.detailSampleDist = kDetailSampleCells * s.cellSize;
    config.detailSampleMaxError = kDetailMaxErrorCells * s.cellHeight;
    const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
    const int triangleCount = static_cast<int>(soup.triangles.size() / 3);
    rcCalcBounds(soup.vertices.data(), vertexCount, config.bmin, config.bmax);
    // The grid spans the bounds of all geometry, so cost grows quickly with precision: 50 units at
    // a cell size of 0.1 make 500 cells, and halving the cell size quadruples the number of
    // columns.
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                             config.cs, config.ch) ||
        !rcRasterizeTriangles(&context, soup.vertices.data(), vertexCount, soup.triangles.data(),
                              soup.areas.data(), triangleCount, *solid, config.walkableClimb)) {
        return false;
    }
    // This filter can only make spans walkable, such as kerbs within the climb, while the next two
    // only take that away. Run after them, it could bring back spans they had ruled out.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact{rcAllocCompactHeightfield()};
    Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    Owned<rcPolyMesh, rcFreePolyMesh> polygons{rcAllocPolyMesh()};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    // Each step reads what the one before it wrote, and the first failure ends the chain. Eroding
    // by the agent's radius has to precede the regions: paths are later planned for a point, and
    // this margin is what keeps the agent's body off the walls.
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea) ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours) ||
        !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons) ||
        !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detail)) {
        return false;
    }
    if (polygons.p->npolys == 0) {
        return false;
    }
    for (int i = 0; i < polygons.p->npolys; ++i) {
        // Recast leaves the flags for the caller to fill in; without this the query filter would
        // match no polygon.
        polygons.p->flags[i] = polygons.p->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    // The parameters borrow the Recast arrays, and dtCreateNavMeshData copies them into its own
    // block, so the Owned objects may free them on return. The agent sizes are in world units
    // here, not in cells.
    dtNavMeshCreateParams params{};
    params.verts = polygons.p->verts;
    params.vertCount = polygons.p->nverts;
    params.polys = polygons.p->polys;
    params.polyAreas = polygons.p->areas;
    params.polyFlags = polygons.p->flags;
    params.polyCount = polygons.p->npolys;
    params.nvp = polygons.p->nvp;
    params.detailMeshes = detail.p->meshes;
    params.detailVerts = detail.p->verts;
    params.detailVertsCount = detail.p->nverts;
    params.detailTris = detail.p->tris;
    params.detailTriCount = detail.p->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, polygons.p->bmin);
    rcVcopy(params.bmax, polygons.p->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return false;
    }
    std::unique_ptr<dtNavMesh, State::MeshDeleter> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh takes over the data block once init succeeds; after a
    // failure it is still ours to free.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, State::QueryDeleter> query(dtAllocNavMeshQuery());
    if (dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) {
        return false;
    }
    state.mesh = std::move(mesh);
    state.query = std::move(query);
    state.filter.setIncludeFlags(kWalkFlag);
    state.filter.setExcludeFlags(0);
    return true;
}

/// The polygon nearest to a point, and the point on it.
dtPolyRef Nearest(Vector3 point, Vector3& onMesh) {
    State& state = Shared();
    const NavMeshBuildSettings& s = state.settings;
    // Half extents, measured from the point to each side: by default 4 * 0.5 = 2 units across and
    // 1 * 2 = 2 units up and down.
    float extents[3] = {kSearchRadii * s.agentRadius, kSearchHeights * s.agentHeight,
                        kSearchRadii * s.agentRadius};
    dtPolyRef ref = 0;
    float nearest[3];
    state.query->findNearestPoly(&point.x, extents, &state.filter, &ref, nearest);
    // A ref of 0 means that no walkable polygon was near; `onMesh` is then left unset and callers
    // must not read it.
    if (ref) {
        onMesh = {nearest[0], nearest[1], nearest[2]};
    }
    return ref;
}

}  // namespace

// Sums the straight pieces between corners: (0, 0, 0), (3, 0, 0), (3, 0, 4) gives 3 + 4 = 7. No
// corner or a single one gives 0.
float NavMeshPath::Length() const {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::length(corners[i] - corners[i - 1]);
    }
    return length;
}

bool NavMesh::Build(std::span<const NavMeshBuildSource> sources, const NavMeshBuildSettings& settings) {
    Soup soup;
    for (const auto& source : sources) {
        soup.Add(source, settings.maxSlope);
    }
    return BuildFromSoup(soup, settings);
}

// Turns colliders into sources and hands them to Build. All are marked walkable, so slope alone
// decides where agents may stand.
bool NavMesh::BuildFromColliders(const NavMeshBuildSettings& settings) {
    std::vector<NavMeshBuildSource> sources;
    for (Collider* collider : FindComponents<Collider>()) {
        if (collider->isTrigger) {
            continue;
        }
        const Matrix4& placement = collider->GetNode().LocalToWorld();
        if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
            sources.push_back({mesh->sharedMesh, placement, true});
        } else if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
            // Built in the node's local space, so that the box turns and scales with its node.
            sources.push_back({Primitives::SolidBox(box->center, box->size), placement, true});
        } else {
            Bounds bounds = collider->GetBounds();
            // The bounds are taken as world space already, hence the identity transform.
            sources.push_back({Primitives::SolidBox(bounds.center, bounds.Size()), Matrix4(1.0f), true});
        }
    }
    return Build(sources, settings);
}

// The settings stay, so Settings still answers with those of the last build.
void NavMesh::Clear() {
    Shared().query.reset();
    Shared().mesh.reset();
}

bool NavMesh::Exists() {
    return Shared().query != nullptr;
}

const NavMeshBuildSettings& NavMesh::Settings() {
    return Shared().settings;
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) {
    if (!Exists()) {
        return false;
    }
    Vector3 onMesh;
    // The distance is read only after Nearest has found something. A large `maxDistance` does not
    // widen the search, which stays within the box Nearest uses.
    if (!Nearest(point, onMesh) || glm::length(onMesh - point) > maxDistance) {
        return false;
    }
    hit = {onMesh, glm::length(onMesh - point)};
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    // Cleared first, so that each early return below leaves an empty path marked invalid, whatever
    // the caller passed in.
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    if (!Exists()) {
        return false;
    }
    State& state = Shared();
    Vector3 start;
    Vector3 end;
    dtPolyRef startRef = Nearest(from, start);
    dtPolyRef endRef = Nearest(to, end);
    if (!startRef || !endRef) {
        return false;
    }
    dtPolyRef polygons[kMaxPolygons];
    int count = 0;
    // Finds the chain of polygons from start to end. When the end cannot be reached, the chain
    // leads to the polygon that came closest to it.
    state.query->findPath(startRef, endRef, &start.x, &end.x, &state.filter, polygons, &count, kMaxPolygons);
    if (count == 0) {
        return false;
    }
    // A chain cut off at kMaxPolygons does not end in the target's polygon either, so it too
    // counts as partial.
    bool complete = polygons[count - 1] == endRef;
    if (polygons[count - 1] != endRef) {
        // The end is out of reach: head for the reachable point nearest to it.
        state.query->closestPointOnPoly(polygons[count - 1], &end.x, &end.x, nullptr);
    }
    float corners[kMaxPolygons * 3];
    int cornerCount = 0;
    // Pulls the path taut through the polygon chain, leaving corners just where it has to bend,
    // plus the start and end points.
    state.query->findStraightPath(&start.x, &end.x, polygons, count, corners, nullptr, nullptr, &cornerCount,
                                  kMaxPolygons);
    for (int i = 0; i < cornerCount; ++i) {
        path.corners.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
    }
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return !path.corners.empty();
}

}  // namespace Engine
