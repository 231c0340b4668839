/*
 * Generates simple meshes in code, with no asset files. Most shapes fill a local Builder, which
 * collects parallel vertex arrays and an index list, then hands them over to a new Mesh in Build.
 * Flat faces get their winding from the order of their two half-side vectors, while curved shapes
 * let Outward choose it by testing against the origin, so they must be built around the origin.
 * The solid box bypasses the builder and carries positions and triangles only.
 */
#include "engine/render/content/Primitives.h"

#include <numbers>

namespace Engine::Primitives {
namespace {

/// Vertex arrays being filled.
struct Builder {
    // Positions, normals and uv stay the same length because Add pushes to all three; an index in
    // triangles refers to the same slot in each.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;

    std::uint32_t Add(Vector3 position, Vector3 normal, Vector2 texture) {
        positions.push_back(position);
        normals.push_back(normal);
        uv.push_back(texture);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    /// A square of half-sides `u` and `v` around `center`; cross(v, u) is its facing.
    void Face(Vector3 center, Vector3 u, Vector3 v) {
        // Swapping u and v flips the face. Quad passes u = +x and v = +y, so cross(v, u) points to
        // -z.
        Vector3 normal = glm::normalize(glm::cross(v, u));
        std::uint32_t a = Add(center - u - v, normal, {0, 0});
        Add(center - u + v, normal, {0, 1});
        Add(center + u + v, normal, {1, 1});
        Add(center + u - v, normal, {1, 0});
        triangles.insert(triangles.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    }
    /// A triangle of a convex shape around the origin, turned to face out
    /// (clockwise seen from outside).
    void Outward(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vector3 pa = positions[a];
        Vector3 facing = glm::cross(positions[b] - pa, positions[c] - pa);
        // The sum of the corners is three times the centroid, so its sign against the facing tells
        // whether the triangle looks away from the origin.
        if (glm::dot(facing, pa + positions[b] + positions[c]) < 0) {
            std::swap(b, c);
        }
        triangles.insert(triangles.end(), {a, b, c});
    }
    // Moves the arrays out, so a Builder is good for one mesh.
    std::shared_ptr<Mesh> Build(std::string name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(std::move(name));
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }
};

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

std::shared_ptr<Mesh> Cube() {
    Builder b;
    constexpr float h = 0.5f;
    // Faces share no vertices, which gives 24 in all and keeps each normal flat at the edges.
    b.Face({0, h, 0}, {h, 0, 0}, {0, 0, h});
    b.Face({0, -h, 0}, {h, 0, 0}, {0, 0, -h});
    b.Face({h, 0, 0}, {0, 0, h}, {0, h, 0});
    b.Face({-h, 0, 0}, {0, 0, -h}, {0, h, 0});
    b.Face({0, 0, h}, {-h, 0, 0}, {0, h, 0});
    b.Face({0, 0, -h}, {h, 0, 0}, {0, h, 0});
    return b.Build("Cube");
}

std::shared_ptr<Mesh> Plane() {
    Builder b;
    b.Face({0, 0, 0}, {5, 0, 0}, {0, 0, 5});
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Quad() {
    Builder b;
    b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return b.Build("Quad");
}

std::shared_ptr<Mesh> Sphere(int rings, int segments) {
    Builder b;
    for (int i = 0; i <= rings; ++i) {
        float theta = kPi * i / rings;
        // The last column repeats the first one's positions with u = 1 instead of 0, so the
        // texture does not run backwards across the seam.
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * kPi * j / segments;
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            b.Add(n * 0.5f, n, {static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / rings});
        }
    }
    // Each row holds segments + 1 vertices: with 4 segments, at(1, 2) is 7.
    auto at = [segments](int i, int j) { return static_cast<std::uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // All vertices of the first and last rows lie at a pole, so the triangle with two
            // corners there has no area and is left out.
            if (i > 0) {
                b.Outward(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            }
            if (i < rings - 1) {
                b.Outward(at(i, j), at(i + 1, j + 1), at(i + 1, j));
            }
        }
    }
    return b.Build("Sphere");
}

std::shared_ptr<Mesh> Cylinder(int segments) {
    Builder b;
    for (int j = 0; j <= segments; ++j) {
        float phi = 2 * kPi * j / segments;
        Vector3 n{std::cos(phi), 0, std::sin(phi)};
        float u = static_cast<float>(j) / segments;
        b.Add(n * 0.5f + Vector3(0, -1, 0), n, {u, 0});
        b.Add(n * 0.5f + Vector3(0, 1, 0), n, {u, 1});
    }
    // Vertices come in bottom and top pairs, so column j starts at 2j and the next column at 2j +
    // 2.
    for (int j = 0; j < segments; ++j) {
        auto k = static_cast<std::uint32_t>(j * 2);
        b.Outward(k, k + 1, k + 3);
        b.Outward(k, k + 3, k + 2);
    }
    for (float y : {-1.0f, 1.0f}) {
        Vector3 normal{0, y, 0};
        // Caps add their own vertices because their normals differ from the side's. The normal (0,
        // y, 0) is also the cap's centre point.
        std::uint32_t center = b.Add(normal, normal, {0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * kPi * j / segments;
            Vector2 ring{std::cos(phi), std::sin(phi)};
            b.Add(Vector3(ring.x * 0.5f, y, ring.y * 0.5f), normal, ring * 0.5f + 0.5f);
        }
        for (int j = 0; j < segments; ++j) {
            b.Outward(center, center + 1 + j, center + 2 + j);
        }
    }
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> SolidBox(Vector3 center, Vector3 size) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index pick the +x, +y and +z side: corner 5 is (+, -, +).
        Vector3 sign(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        // A negative size would mirror the corners and turn the fixed winding inside out, hence
        // the absolute value.
        corners.push_back(center + sign * glm::abs(size));
    }
    mesh->SetPositions(std::move(corners));
    // Each face as two clockwise triangles seen from outside.
    mesh->SetTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                        2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
    return mesh;
}

// Matching is exact and case-sensitive, each hit builds a new mesh, and an unknown name gives
// null.
std::shared_ptr<Mesh> ByName(std::string_view name) {
    if (name == "cube") {
        return Cube();
    }
    if (name == "plane") {
        return Plane();
    }
    if (name == "quad") {
        return Quad();
    }
    if (name == "sphere") {
        return Sphere();
    }
    if (name == "cylinder") {
        return Cylinder();
    }
    return nullptr;
}

}  // namespace Engine::Primitives
