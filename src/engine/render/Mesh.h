#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/LiveCounter.h"
#include "engine/render/Bounds.h"
#include "engine/resources/Resources.h"

namespace Engine {

/// Four bone indices and their weights, for a skinned vertex.
struct BoneWeight {
    glm::uvec4 bones{0};
    Vector4 weights{0.0f};
};

/// Triangle geometry kept on the CPU; the renderer uploads it when it changes.
///
/// Triangles are index triples per sub-mesh; clockwise triangles face front.
/// Every setter bumps `Version`, so code that edits vertices (deformers,
/// slicing, combining) only has to set the new arrays. Main thread only.
class Mesh : public Resource {
public:
    Mesh() = default;
    /// A deep copy with its own version; the shared form stays as it is.
    std::shared_ptr<Mesh> Clone() const;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const std::vector<Vector3>& Positions() const { return m_positions; }
    const std::vector<Vector3>& Normals() const { return m_normals; }
    const std::vector<Vector4>& Tangents() const { return m_tangents; }
    const std::vector<Vector2>& UV() const { return m_uv; }
    const std::vector<Vector2>& UV2() const { return m_uv2; }
    const std::vector<Color>& Colors() const { return m_colors; }
    const std::vector<BoneWeight>& BoneWeights() const { return m_boneWeights; }
    const std::vector<Matrix4>& BindPoses() const { return m_bindPoses; }
    int VertexCount() const { return static_cast<int>(m_positions.size()); }
    int SubMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    /// The index list of one sub-mesh.
    const std::vector<std::uint32_t>& Triangles(int subMesh = 0) const { return m_subMeshes.at(subMesh); }
    /// Every sub-mesh's indices in one list.
    std::vector<std::uint32_t> AllTriangles() const;

    void SetPositions(std::vector<Vector3> positions);
    void SetNormals(std::vector<Vector3> normals);
    void SetTangents(std::vector<Vector4> tangents);
    void SetUV(std::vector<Vector2> uv);
    void SetUV2(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    void SetBoneWeights(std::vector<BoneWeight> weights);
    void SetBindPoses(std::vector<Matrix4> poses);
    void SetSubMeshCount(int count);
    /// Throws std::out_of_range when an index is not a vertex or the count is not a multiple of 3.
    void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
    void Clear();

    const Bounds& GetBounds() const { return m_bounds; }
    void RecalculateBounds();
    /// Smooth normals from the triangles, as area-weighted averages.
    void RecalculateNormals();
    std::uint64_t Version() const { return m_version; }
    /// Tells the renderer that the vertices will change often, from the first upload on.
    void MarkDynamic() { m_dynamic = true; }
    bool IsDynamic() const { return m_dynamic; }
    /// Meshes alive, for leak checks.
    static std::size_t LiveCount() { return LiveCounter<Mesh>::Count(); }

private:
    void Touch() { ++m_version; }

    std::string m_name;
    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_normals;
    std::vector<Vector4> m_tangents;
    std::vector<Vector2> m_uv;
    std::vector<Vector2> m_uv2;
    std::vector<Color> m_colors;
    std::vector<BoneWeight> m_boneWeights;
    std::vector<Matrix4> m_bindPoses;
    std::vector<std::vector<std::uint32_t>> m_subMeshes{1};
    Bounds m_bounds;
    std::uint64_t m_version = 1;
    bool m_dynamic = false;
    LiveCounter<Mesh> m_live;
};

}  // namespace Engine
