/*
 * Edits a mesh's vertex arrays and index lists and derives its bounds and normals. Setters take
 * over a whole array and raise the version. Positions come first: setting them refreshes the
 * bounds, and SetTriangles checks its indices against them. The other vertex arrays are stored
 * without comparing their length with the positions.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>

namespace Engine {

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>(*this);
    copy->m_version = 1;
    return copy;
}

// Sub-meshes index the same vertex arrays, so the lists join without any offset.
std::vector<std::uint32_t> Mesh::AllTriangles() const {
    std::vector<std::uint32_t> all;
    for (const auto& list : m_subMeshes) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

void Mesh::SetPositions(std::vector<Vector3> positions) {
    m_positions = std::move(positions);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    m_normals = std::move(normals);
    Touch();
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    m_tangents = std::move(tangents);
    Touch();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    m_uv = std::move(uv);
    Touch();
}

void Mesh::SetUV2(std::vector<Vector2> uv) {
    m_uv2 = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    m_colors = std::move(colors);
    Touch();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    m_boneWeights = std::move(weights);
    Touch();
}

void Mesh::SetBindPoses(std::vector<Matrix4> poses) {
    m_bindPoses = std::move(poses);
    Touch();
}

// Keeps at least one sub-mesh, so a count of 0 becomes 1. Shrinking drops the last lists, growing
// adds empty ones.
void Mesh::SetSubMeshCount(int count) {
    m_subMeshes.resize(std::max(1, count));
    Touch();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
    if (indices.size() % 3 != 0) {
        throw std::out_of_range("triangle indices come in threes");
    }
    // Checked before anything is stored, so a bad index leaves the mesh unchanged.
    for (std::uint32_t index : indices) {
        if (index >= m_positions.size()) {
            throw std::out_of_range("triangle index " + std::to_string(index) + " is not a vertex");
        }
    }
    // Setting sub-mesh 2 of a mesh that has one grows the list to three and leaves sub-mesh 1
    // empty. A negative number skips this and makes at() throw.
    if (subMesh >= static_cast<int>(m_subMeshes.size())) {
        m_subMeshes.resize(subMesh + 1);
    }
    m_subMeshes.at(subMesh) = std::move(indices);
    Touch();
}

// Keeps the name and continues the version count: 7 becomes 8, whereas a fresh mesh's 1 could
// equal a version already seen.
void Mesh::Clear() {
    std::string name = std::move(m_name);
    std::uint64_t version = m_version;
    *this = Mesh();
    m_name = std::move(name);
    m_version = version + 1;
}

// An empty mesh gets a zero-sized box at the origin. The version is left alone.
void Mesh::RecalculateBounds() {
    if (m_positions.empty()) {
        m_bounds = {};
        return;
    }
    Vector3 min = m_positions.front();
    Vector3 max = min;
    for (const Vector3& p : m_positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    m_bounds = Bounds::FromMinMax(min, max);
}

// Needs indices that are still within the positions. The cross product is as long as twice the
// triangle's area, so adding it unnormalised does the weighting: right triangles with legs of 2
// and 1 contribute lengths 4 and 1.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_positions.size(), Vector3(0.0f));
    for (const auto& list : m_subMeshes) {
        for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
            Vector3 a = m_positions[list[i]];
            Vector3 b = m_positions[list[i + 1]];
            Vector3 c = m_positions[list[i + 2]];
            // Clockwise front faces in a left-handed space: (b - a) x (c - a) points out.
            Vector3 n = glm::cross(b - a, c - a);
            normals[list[i]] += n;
            normals[list[i + 1]] += n;
            normals[list[i + 2]] += n;
        }
    }
    for (Vector3& n : normals) {
        n = Math::Normalize(n);
    }
    m_normals = std::move(normals);
    Touch();
}

}  // namespace Engine
