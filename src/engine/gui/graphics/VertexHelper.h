#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace Engine {

/// One vertex of UI geometry, in its graphic's local space.
struct UIVertex {
    Vector3 position{0.0f};
    Color color{1.0f};
    Vector2 uv{0.0f};
};

/// Collects the triangles of one graphic. Quads are given lower left, upper
/// left, upper right, lower right, and become two clockwise triangles.
class VertexHelper {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    int VertexCount() const { return static_cast<int>(m_vertices.size()); }
    int AddVert(Vector3 position, Color color, Vector2 uv) {
        m_vertices.push_back({position, color, uv});
        return VertexCount() - 1;
    }
    void AddTriangle(int a, int b, int c) {
        m_indices.insert(m_indices.end(), {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                           static_cast<std::uint32_t>(c)});
    }
    /// A quad from its corners and the texture rectangle (u0, v0, u1, v1).
    void AddQuad(Vector2 min, Vector2 max, Color color, Vector4 uv) {
        int first = VertexCount();
        AddVert({min.x, min.y, 0.0f}, color, {uv.x, uv.y});
        AddVert({min.x, max.y, 0.0f}, color, {uv.x, uv.w});
        AddVert({max.x, max.y, 0.0f}, color, {uv.z, uv.w});
        AddVert({max.x, min.y, 0.0f}, color, {uv.z, uv.y});
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first + 2, first + 3, first);
    }
    const std::vector<UIVertex>& Vertices() const { return m_vertices; }
    std::vector<UIVertex>& Vertices() { return m_vertices; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
};

}  // namespace Engine
