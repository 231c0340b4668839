/*
 * Splits a mesh by the signed distance of each vertex to a plane. Slice hands whole triangles to
 * one of two Half builders and cuts crossing ones into a tip and a quad, while Outline records the
 * directed segment each crossing leaves on the plane. AddCaps then chains the segments into loops,
 * triangulates them and adds the surface to both halves with opposite facing. The halves and the
 * outline share the distances and welded position numbers by reference, so these must be complete
 * before the triangles are walked and must outlive the builders.
 */
#include "engine/geometry/MeshSlicer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "engine/geometry/Triangulator.h"

namespace Engine {
namespace {

/// Points this close to the plane, relative to the mesh's size, lie on it.
constexpr float kOnPlaneTolerance = 1e-6f;

// Gives an edge the same key from either direction: (7, 3) and (3, 7) both put 3 in the high half
// and 7 in the low half.
std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) {
        std::swap(a, b);
    }
    return static_cast<std::uint64_t>(a) << 32 | b;
}

/// Numbers the distinct positions of a mesh, so that vertices split for
/// their normals or texture coordinates count as one point of the surface.
std::vector<std::uint32_t> WeldPositions(const std::vector<Vector3>& positions) {
    // Hashes the raw bits of the floats, so positions that compare equal must also have equal
    // bits.
    struct Hash {
        std::size_t operator()(const Vector3& v) const {
            std::uint32_t bits[3];
            std::memcpy(bits, &v, sizeof bits);
            return (bits[0] * 73856093u) ^ (bits[1] * 19349663u) ^ (bits[2] * 83492791u);
        }
    };
    std::unordered_map<Vector3, std::uint32_t, Hash> ids;
    ids.reserve(positions.size());
    std::vector<std::uint32_t> weld(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Adding zero turns -0 into +0; the two compare equal but have different bits and would
        // hash apart. A repeated position keeps its first number, so positions A, B, A give 0, 1,
        // 0.
        weld[i] =
            ids.emplace(positions[i] + Vector3(0.0f), static_cast<std::uint32_t>(ids.size())).first->second;
    }
    return weld;
}

float MaxExtent(const Mesh& mesh) {
    Vector3 size = mesh.GetBounds().Size();
    return std::max({size.x, size.y, size.z});
}

/// One half as it is assembled.
class Half {
public:
    Half(const Mesh& source, const std::vector<float>& distances, const std::vector<std::uint32_t>& weld)
        : m_source(source), m_distances(distances), m_weld(weld) {
        m_subMeshes.resize(source.SubMeshCount());
        m_vertexMap.assign(source.Positions().size(), kNone);
    }

    /// The half's copy of source vertex `v`.
    std::uint32_t Vertex(std::uint32_t v) {
        // Vertices are copied on first use, so a half holds just those its triangles need,
        // renumbered from 0. A fraction of 0 between a vertex and itself gives its own position.
        if (m_vertexMap[v] == kNone) {
            m_vertexMap[v] = Push(v, v, 0);
        }
        return m_vertexMap[v];
    }

    /// The half's vertex where the edge ab meets the plane.
    std::uint32_t Cut(std::uint32_t a, std::uint32_t b) {
        // An endpoint on the plane is itself the cut point; reusing it avoids a second vertex at
        // the same place.
        if (m_distances[a] == 0) {
            return Vertex(a);
        }
        if (m_distances[b] == 0) {
            return Vertex(b);
        }
        // Keyed by source vertices, not welded ones: triangles sharing both vertices share the cut
        // vertex, while those across a seam in normals or texture coordinates get separate ones
        // with their own attributes.
        auto [it, added] = m_cutMap.emplace(PairKey(a, b), 0);
        if (added) {
            if (m_weld[a] > m_weld[b]) {
                std::swap(a, b);  // the very same point from either triangle of the edge
            }
            // The fraction comes from the signed distances: 3 at a and -1 at b give 3 / (3 + 1) =
            // 0.75. The signs differ here, so the divisor is not zero.
            it->second = Push(a, b, m_distances[a] / (m_distances[a] - m_distances[b]));
        }
        return it->second;
    }

    // Drops triangles with a repeated corner, which arise when a cut falls exactly on a vertex and
    // Cut returns that vertex.
    void Triangle(int subMesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (a != b && b != c && c != a) {
            m_subMeshes[subMesh].insert(m_subMeshes[subMesh].end(), {a, b, c});
        }
    }

    /// Adds the cap: points on the plane with their cap coordinates, and
    /// triangles over them as index triples into `points`.
    void Cap(const std::vector<Vector3>& points, const std::vector<Vector2>& uv, Vector3 outward,
             Vector3 tangent, const std::vector<std::uint32_t>& triangles, bool flip, int subMesh) {
        // Cap vertices are new ones even where they coincide with cut vertices, because the cap
        // needs its own flat normal and texture coordinates along the rim.
        auto base = static_cast<std::uint32_t>(m_positions.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            m_positions.push_back(points[i]);
            m_normals.push_back(outward);
            m_tangents.push_back(Vector4(tangent, 1.0f));
            m_uv.push_back(uv[i]);
            m_uv2.push_back(uv[i]);
            m_colors.push_back(Color(1.0f));
        }
        if (subMesh >= static_cast<int>(m_subMeshes.size())) {
            m_subMeshes.resize(subMesh + 1);
        }
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            std::uint32_t a = base + triangles[i];
            std::uint32_t b = base + triangles[i + 1];
            std::uint32_t c = base + triangles[i + 2];
            // Swapping the last two corners reverses the winding, so one triangulation can serve
            // both halves.
            m_subMeshes[subMesh].insert(m_subMeshes[subMesh].end(), {a, flip ? c : b, flip ? b : c});
        }
    }

    bool Empty() const {
        for (const auto& list : m_subMeshes) {
            if (!list.empty()) {
                return false;
            }
        }
        return true;
    }

    // Moves the assembled arrays out, so it can be called once per half. An attribute is passed on
    // when the source had it for each vertex; the fallbacks stored for a missing one are dropped.
    std::shared_ptr<Mesh> Build(int subMeshCount) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(m_source.Name());
        std::size_t count = m_source.Positions().size();
        mesh->SetPositions(std::move(m_positions));
        if (m_source.Normals().size() == count) {
            mesh->SetNormals(std::move(m_normals));
        }
        if (m_source.Tangents().size() == count) {
            mesh->SetTangents(std::move(m_tangents));
        }
        if (m_source.UV().size() == count) {
            mesh->SetUV(std::move(m_uv));
        }
        if (m_source.UV2().size() == count) {
            mesh->SetUV2(std::move(m_uv2));
        }
        if (m_source.Colors().size() == count) {
            mesh->SetColors(std::move(m_colors));
        }
        // Both halves are padded to the same number of sub-meshes, some perhaps empty, so that a
        // sub-mesh index means the same in each half as in the source.
        m_subMeshes.resize(std::max<std::size_t>(subMeshCount, m_subMeshes.size()));
        mesh->SetSubMeshCount(static_cast<int>(m_subMeshes.size()));
        for (std::size_t s = 0; s < m_subMeshes.size(); ++s) {
            mesh->SetTriangles(std::move(m_subMeshes[s]), static_cast<int>(s));
        }
        return mesh;
    }

private:
    /// Appends the vertex a fraction t of the way from a to b.
    std::uint32_t Push(std::uint32_t a, std::uint32_t b, float t) {
        const Mesh& s = m_source;
        std::size_t count = s.Positions().size();
        // Tested before each lookup below, since a missing attribute's array must not be indexed.
        // Something is pushed in either case, which keeps the arrays in step with the positions.
        auto own = [count](const auto& values) { return values.size() == count; };
        m_positions.push_back(glm::mix(s.Positions()[a], s.Positions()[b], t));
        m_normals.push_back(own(s.Normals()) ? Math::Normalize(glm::mix(s.Normals()[a], s.Normals()[b], t))
                                             : Vector3(0.0f));
        m_tangents.push_back(own(s.Tangents()) ? glm::mix(s.Tangents()[a], s.Tangents()[b], t)
                                               : Vector4(0.0f));
        m_uv.push_back(own(s.UV()) ? glm::mix(s.UV()[a], s.UV()[b], t) : Vector2(0.0f));
        m_uv2.push_back(own(s.UV2()) ? glm::mix(s.UV2()[a], s.UV2()[b], t) : Vector2(0.0f));
        m_colors.push_back(own(s.Colors()) ? glm::mix(s.Colors()[a], s.Colors()[b], t) : Color(1.0f));
        return static_cast<std::uint32_t>(m_positions.size() - 1);
    }

    const Mesh& m_source;
    const std::vector<float>& m_distances;
    const std::vector<std::uint32_t>& m_weld;
    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Vector4> m_tangents;
    std::vector<Vector2> m_uv;
    std::vector<Vector2> m_uv2;
    std::vector<Color> m_colors;
    std::vector<std::vector<std::uint32_t>> m_subMeshes;
    static constexpr std::uint32_t kNone = ~0u;
    std::vector<std::uint32_t> m_vertexMap;  ///< source vertex to this half's, or kNone
    // Cut vertices already made, by the PairKey of their source edge.
    std::unordered_map<std::uint64_t, std::uint32_t> m_cutMap;
};

/// The cut's outline: points on the plane, one per crossed surface edge, and
/// the directed segments between them, oriented as the negative half's cap
/// must run to close that half.
class Outline {
public:
    Outline(const Mesh& mesh, const std::vector<float>& distances, const std::vector<std::uint32_t>& weld)
        : m_mesh(mesh), m_distances(distances), m_weld(weld) {}

    // Points are keyed by welded numbers, so triangles on both sides of a seam meet in one point
    // and the outline stays connected. A vertex on the plane uses its number twice as the key;
    // this cannot clash with a crossed edge, whose two ends have different positions.
    std::uint32_t Point(std::uint32_t a, std::uint32_t b) {
        std::uint64_t key;
        Vector3 p;
        if (m_distances[a] == 0 || m_distances[b] == 0) {
            std::uint32_t on = m_distances[a] == 0 ? a : b;
            key = PairKey(m_weld[on], m_weld[on]);
            p = m_mesh.Positions()[on];
        } else {
            key = PairKey(m_weld[a], m_weld[b]);
            // The same order and fraction as in Half::Cut, so that the cap's rim lands exactly on
            // the cut vertices of the halves.
            if (m_weld[a] > m_weld[b]) {
                std::swap(a, b);
            }
            float t = m_distances[a] / (m_distances[a] - m_distances[b]);
            p = glm::mix(m_mesh.Positions()[a], m_mesh.Positions()[b], t);
        }
        auto [it, added] = m_ids.emplace(key, static_cast<std::uint32_t>(m_points.size()));
        if (added) {
            m_points.push_back(p);
        }
        return it->second;
    }

    // A triangle that touches the plane at one corner yields the same point twice and adds no
    // segment. Each point keeps the first successor recorded for it.
    void Segment(std::uint32_t from, std::uint32_t to) {
        if (from != to) {
            m_next.emplace(from, to);
        }
    }

    /// The closed loops; open chains (from open surfaces) are left out.
    std::vector<std::vector<std::uint32_t>> Loops() const {
        std::vector<std::vector<std::uint32_t>> loops;
        std::unordered_map<std::uint32_t, bool> used;
        for (const auto& [start, unused] : m_next) {
            if (used[start]) {
                continue;
            }
            std::vector<std::uint32_t> loop;
            std::uint32_t at = start;
            bool closed = false;
            // Follows successors until a point was already visited or has none. Segments 0 to 1, 1
            // to 2 and 2 to 0 close at the start; a chain that ends, or that runs into points used
            // by an earlier walk, leaves closed false.
            while (!used[at]) {
                used[at] = true;
                loop.push_back(at);
                auto next = m_next.find(at);
                if (next == m_next.end()) {
                    break;
                }
                at = next->second;
                closed = at == start;
            }
            // Two points enclose no area. Such a pair arises where two triangles below the plane
            // meet in an edge lying on it and record it in opposite directions.
            if (closed && loop.size() >= 3) {
                loops.push_back(std::move(loop));
            }
        }
        return loops;
    }

    const std::vector<Vector3>& Points() const { return m_points; }

private:
    const Mesh& m_mesh;
    const std::vector<float>& m_distances;
    const std::vector<std::uint32_t>& m_weld;
    std::vector<Vector3> m_points;
    std::unordered_map<std::uint64_t, std::uint32_t> m_ids;
    std::unordered_map<std::uint32_t, std::uint32_t> m_next;
};

void AddCaps(const Outline& outline, const Plane& plane, const SliceOptions& options, int capSubMesh,
             Half& positive, Half& negative) {
    std::vector<std::vector<std::uint32_t>> loops = outline.Loops();
    if (loops.empty()) {
        return;
    }
    // A basis on the plane with u x v = normal, so that counter-clockwise in
    // (u, v) faces along the normal.
    Vector3 n = plane.normal;
    // The helper must not be nearly parallel to the normal, or the cross product would shrink
    // towards zero and could not be normalized.
    Vector3 helper = std::abs(n.y) < 0.9f ? Math::kUp : Math::kRight;
    Vector3 u = glm::normalize(glm::cross(helper, n));
    Vector3 v = glm::cross(n, u);
    std::vector<Vector3> points;
    std::vector<Vector2> flat;
    std::vector<std::vector<Vector2>> outlines;
    for (const auto& loop : loops) {
        auto& out = outlines.emplace_back();
        for (std::uint32_t id : loop) {
            Vector3 p = outline.Points()[id];
            // points and flat are filled in step, loop after loop, and the triangle indices count
            // through that joined order: with loops of 4 and 3 points, index 5 is the second point
            // of the second loop.
            points.push_back(p);
            out.push_back({glm::dot(p, u), glm::dot(p, v)});
            flat.push_back(out.back());
        }
    }
    std::vector<std::uint32_t> triangles = Triangulator::Fill(outlines);
    Vector2 min = flat.front();
    Vector2 max = min;
    for (Vector2 p : flat) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The lower bound keeps the division below from dividing by zero.
    Vector2 size = glm::max(max - min, Vector2(Math::kEpsilon));
    std::vector<Vector2> uvNegative;
    std::vector<Vector2> uvPositive;
    for (Vector2 p : flat) {
        // With x running from 2 to 6, a point at 3 gets 0.25 on the negative half and 0.75 on the
        // positive one.
        Vector2 uv = (p - min) / size;
        uvNegative.push_back(uv);
        uvPositive.push_back({1.0f - uv.x, uv.y});  // seen from its own outside, not mirrored
    }
    int subMesh = options.capSubMesh ? capSubMesh : 0;
    // The negative half lies behind the plane, so its cap faces along the normal and the positive
    // half's faces against it. Negating u together with n leaves their cross product at v, so both
    // caps can use a tangent w of 1.
    negative.Cap(points, uvNegative, n, u, triangles, false, subMesh);
    positive.Cap(points, uvPositive, -n, -u, triangles, true, subMesh);
}

}  // namespace

std::optional<MeshSlices> MeshSlicer::Slice(const Mesh& mesh, const Plane& plane,
                                            const SliceOptions& options) {
    if (plane.IsDegenerate() || mesh.VertexCount() == 0) {
        return std::nullopt;
    }
    const auto& positions = mesh.Positions();
    // Grows with the mesh but does not fall below the base tolerance: an extent of 9 gives
    // 0.00001.
    float tolerance = kOnPlaneTolerance * (1.0f + MaxExtent(mesh));
    std::vector<float> distances(positions.size());
    bool above = false;
    bool below = false;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        float d = plane.GetDistanceToPoint(positions[i]);
        // Near distances become exactly 0, because Cut and Point compare with 0 to recognise a
        // vertex on the plane. This also keeps slivers from forming beside such vertices.
        distances[i] = std::abs(d) <= tolerance ? 0.0f : d;
        above |= distances[i] > 0;
        below |= distances[i] < 0;
    }
    // A mesh that merely touches the plane has no vertex strictly on one of the sides and ends
    // here.
    if (!above || !below) {
        return std::nullopt;
    }

    std::vector<std::uint32_t> weld = WeldPositions(positions);
    Half positive(mesh, distances, weld);
    Half negative(mesh, distances, weld);
    Outline outline(mesh, distances, weld);
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& list = mesh.Triangles(s);
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            std::array<std::uint32_t, 3> t{list[i], list[i + 1], list[i + 2]};
            // Zero counts as up, so where an edge lies on the plane between a triangle above and
            // one below, just the lower triangle is treated as crossing and the edge enters the
            // outline once.
            std::array<bool, 3> up{distances[t[0]] >= 0, distances[t[1]] >= 0, distances[t[2]] >= 0};
            if (up[0] == up[1] && up[1] == up[2]) {
                Half& half = up[0] ? positive : negative;
                half.Triangle(s, half.Vertex(t[0]), half.Vertex(t[1]), half.Vertex(t[2]));
                continue;
            }
            // Turn the triangle, keeping its winding, so that corner 0 is alone on its side.
            int lone = up[0] != up[1] && up[0] != up[2] ? 0 : up[1] != up[0] && up[1] != up[2] ? 1 : 2;
            // For sides up, up, down the lone corner is 2, so a, b, c are corners 2, 0, 1: a
            // rotation, which keeps the winding.
            std::uint32_t a = t[lone];
            std::uint32_t b = t[(lone + 1) % 3];
            std::uint32_t c = t[(lone + 2) % 3];
            Half& alone = up[lone] ? positive : negative;
            Half& pair = up[lone] ? negative : positive;
            // The lone side receives the tip a, ab, ca; the other side receives the quad ab, b, c,
            // ca as two triangles sharing the diagonal from ab to c.
            alone.Triangle(s, alone.Vertex(a), alone.Cut(a, b), alone.Cut(c, a));
            // Cut again through the other half, because each half numbers its vertices separately.
            std::uint32_t ab = pair.Cut(a, b);
            std::uint32_t ca = pair.Cut(c, a);
            pair.Triangle(s, ab, pair.Vertex(b), pair.Vertex(c));
            pair.Triangle(s, ab, pair.Vertex(c), ca);
            // Walking a, b, c the surface leaves the positive side at one
            // point and comes back at the other; the negative cap runs from
            // where it leaves to where it comes back.
            std::uint32_t pab = outline.Point(a, b);
            std::uint32_t pca = outline.Point(c, a);
            if (up[lone]) {
                outline.Segment(pab, pca);
            } else {
                outline.Segment(pca, pab);
            }
        }
    }
    // Vertices on both sides do not ensure triangles on both, as some may belong to no triangle.
    // This is checked before capping, since cap triangles would make an empty half look filled.
    if (positive.Empty() || negative.Empty()) {
        return std::nullopt;
    }
    if (options.cap) {
        AddCaps(outline, plane, options, mesh.SubMeshCount(), positive, negative);
    }
    // The cap's sub-mesh is counted even when no loop closed and it stays empty, so the count
    // depends on the options and the source alone: 2 sub-meshes become 3, with the cap at index 2.
    int subMeshes = mesh.SubMeshCount() + (options.cap && options.capSubMesh ? 1 : 0);
    return MeshSlices{positive.Build(subMeshes), negative.Build(subMeshes)};
}

}  // namespace Engine
