#pragma once

// Closed test meshes with clockwise front faces, in the engine's left-handed space.

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/geometry/Triangulator.h"
#include "engine/render/Mesh.h"

namespace MeshShapes {

using namespace Engine;

/// A unit cube about the origin with split faces (24 vertices), normals and UVs.
inline std::shared_ptr<Mesh> Cube() {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[axis] * sign;
            Vector3 a = axes[(axis + 1) % 3];
            Vector3 b = axes[(axis + 2) % 3];
            auto base = static_cast<std::uint32_t>(positions.size());
            for (auto [x, y] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                positions.push_back((n + a * float(x) + b * float(y)) * 0.5f);
                normals.push_back(n);
                uv.push_back({(x + 1) * 0.5f, (y + 1) * 0.5f});
            }
            // a x b is +n; a front face has (p1 - p0) x (p2 - p0) along its outward normal.
            if (sign > 0) {
                triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            } else {
                triangles.insert(triangles.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
            }
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(positions);
    mesh->SetNormals(normals);
    mesh->SetUV(uv);
    mesh->SetTriangles(triangles);
    return mesh;
}

/// A sphere of `rings` bands of latitude and `segments` of longitude, with a
/// ring of vertices on the equator when `rings` is even.
inline std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> triangles;
    for (int r = 0; r <= rings; ++r) {
        float polar = 3.14159265f * r / rings;
        for (int s = 0; s < segments; ++s) {
            float azimuth = 2 * 3.14159265f * s / segments;
            float ring = r == 0 || r == rings ? 0.0f : std::sin(polar);
            float height = r == 0 ? 1.0f : r == rings ? -1.0f : r * 2 == rings ? 0.0f : std::cos(polar);
            positions.push_back(radius * Vector3(ring * std::cos(azimuth), height, ring * std::sin(azimuth)));
        }
    }
    // Poles repeat one point per segment; the slicer welds them by position.
    auto at = [segments](int r, int s) { return static_cast<std::uint32_t>(r * segments + (s % segments)); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            if (r > 0) {
                triangles.insert(triangles.end(), {a, b, d});
            }
            if (r < rings - 1) {
                triangles.insert(triangles.end(), {b, c, d});
            }
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(positions);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    return mesh;
}

/// A prism: outlines in the xz plane (counter-clockwise outer ones, clockwise
/// holes, seen from above) raised from y = 0 to `height`.
inline std::shared_ptr<Mesh> Prism(const std::vector<std::vector<Vector2>>& outlines, float height) {
    std::vector<Vector3> positions;
    std::vector<std::uint32_t> triangles;
    // In (x, z) seen from above (+y) in a left-handed space, counter-clockwise in
    // (x, z) faces down, so the filled triangles are the bottom's front faces.
    std::vector<std::uint32_t> fill = Triangulator::Fill(outlines);
    std::uint32_t count = 0;
    for (const auto& outline : outlines) {
        for (Vector2 p : outline) {
            positions.push_back({p.x, 0, p.y});
            ++count;
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        positions.push_back(positions[i] + Vector3(0, height, 0));
    }
    for (std::size_t i = 0; i + 2 < fill.size(); i += 3) {
        triangles.insert(triangles.end(), {fill[i], fill[i + 1], fill[i + 2]});
        triangles.insert(triangles.end(), {count + fill[i], count + fill[i + 2], count + fill[i + 1]});
    }
    std::uint32_t start = 0;
    for (const auto& outline : outlines) {
        auto n = static_cast<std::uint32_t>(outline.size());
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint32_t a = start + i, b = start + (i + 1) % n;
            triangles.insert(triangles.end(), {a, count + b, b, a, count + a, count + b});
        }
        start += n;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPositions(positions);
    mesh->SetTriangles(triangles);
    return mesh;
}

/// Six times the enclosed volume, summed over every sub-mesh.
inline double Volume(const Mesh& mesh) {
    double sum = 0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& t = mesh.Triangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            glm::dvec3 a = mesh.Positions()[t[i]], b = mesh.Positions()[t[i + 1]],
                       c = mesh.Positions()[t[i + 2]];
            sum += glm::dot(a, glm::cross(b, c));
        }
    }
    return sum / 6;
}

/// Edges (by welded position) that do not meet exactly one edge running the
/// other way: zero for a closed, consistently wound surface.
inline int OpenEdges(const Mesh& mesh) {
    std::map<std::tuple<float, float, float>, int> ids;
    auto id = [&ids](Vector3 p) {
        return ids.emplace(std::tuple{p.x + 0.0f, p.y + 0.0f, p.z + 0.0f}, static_cast<int>(ids.size()))
            .first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& t = mesh.Triangles(s);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            int v[3] = {id(mesh.Positions()[t[i]]), id(mesh.Positions()[t[i + 1]]),
                        id(mesh.Positions()[t[i + 2]])};
            for (int k = 0; k < 3; ++k) {
                ++edges[{v[k], v[(k + 1) % 3]}];
            }
        }
    }
    int open = 0;
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) {
            ++open;
        }
    }
    return open;
}

}  // namespace MeshShapes
