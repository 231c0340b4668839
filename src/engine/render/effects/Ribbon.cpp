/*
 * Builds a strip mesh with two vertices per point, pushed apart at right angles to both the line
 * and the view. Widths and colours are looked up by point index without a check, so both lists
 * need an entry for each point.
 */
#include "engine/render/effects/Ribbon.h"

namespace Engine {

void Ribbon::Build(Mesh& mesh, Vector3 viewer) const {
    mesh.Clear();
    std::size_t n = points.size();
    if (n < 2) {
        return;
    }
    // A loop repeats its first point, so the closing end can have its own texture coordinate.
    std::size_t count = loop ? n + 1 : n;
    auto point = [&](std::size_t i) { return points[i % n]; };
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    std::vector<Color> vertexColors;
    std::vector<float> along(count, 0.0f);
    for (std::size_t i = 1; i < count; ++i) {
        along[i] = along[i - 1] + glm::distance(point(i - 1), point(i));
    }
    float total = along.back() > 0 ? along.back() : 1.0f;
    for (std::size_t i = 0; i < count; ++i) {
        Vector3 p = point(i);
        // An open end uses its one neighbour. In a loop both copies of the first point see the
        // same neighbours, so the seam closes.
        Vector3 before = i > 0 ? point(i - 1) : (loop ? point(n - 1) : p);
        Vector3 after = i + 1 < count ? point(i + 1) : (loop ? point(1) : p);
        Vector3 tangent = Math::Normalize(after - before);
        Vector3 side = Math::Normalize(glm::cross(tangent, viewer - p));
        float half = widths[i % n] * 0.5f;
        positions.push_back(p - side * half);
        positions.push_back(p + side * half);
        // For segments of length 1 and 3, Tile gives 0, 1, 4 and Stretch 0, 0.25, 1.
        float u = textureMode == LineTextureMode::Tile ? along[i] : along[i] / total;
        uv.push_back({u, 0.0f});
        uv.push_back({u, 1.0f});
        vertexColors.push_back(colors[i % n]);
        vertexColors.push_back(colors[i % n]);
    }
    std::vector<std::uint32_t> triangles;
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
        // Vertices a and a + 1 are the two sides at point i, a + 2 and a + 3 those at the next.
        std::uint32_t a = i * 2;
        triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    mesh.SetPositions(std::move(positions));
    mesh.SetUV(std::move(uv));
    mesh.SetColors(std::move(vertexColors));
    mesh.SetTriangles(std::move(triangles));
}

}  // namespace Engine
