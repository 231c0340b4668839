/*
 * Gathers the vertices of many placed meshes into one set of parallel arrays and regroups their
 * triangles into one index list per material, or into a single list on request. Each instance
 * first has its vertices moved into the combined space, then its triangle indices shifted past the
 * vertices already there. At the end the arrays and lists are moved into a fresh mesh, whose
 * sub-meshes stand in the same order as the returned materials.
 */
#include "engine/geometry/MeshCombiner.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace Engine {
namespace {

/// The attribute arrays of the combined mesh while it is assembled.
struct Attributes {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Color> colors;
    bool hasNormals = false;
    bool hasTangents = false;
    bool hasUV = false;
    bool hasUV2 = false;
    bool hasColors = false;
};

// An array counts as present when it has one entry per vertex. Otherwise count fallbacks are
// added, which keeps the output as long as the positions so that one index fits all the arrays.
template <class T>
void Append(std::vector<T>& out, const std::vector<T>& in, std::size_t count, T fallback) {
    if (in.size() == count) {
        out.insert(out.end(), in.begin(), in.end());
    } else {
        out.insert(out.end(), count, fallback);
    }
}

void AppendVertices(Attributes& out, const Mesh& mesh, const Matrix4& transform) {
    const std::size_t count = mesh.Positions().size();
    glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled, the
    // surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5, 1,
    // 0), so their dot product stays 0.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A negative determinant means the transform mirrors; the sign in a tangent's w must then flip
    // too, or the bitangent derived from it would point the wrong way.
    float handedness = glm::determinant(linear) < 0 ? -1.0f : 1.0f;
    for (Vector3 p : mesh.Positions()) {
        out.positions.push_back(Vector3(transform * Vector4(p, 1.0f)));
    }
    if (mesh.Normals().size() == count) {
        for (Vector3 n : mesh.Normals()) {
            out.normals.push_back(Math::Normalize(normalMatrix * n));
        }
    } else {
        out.normals.insert(out.normals.end(), count, Vector3(0.0f));
    }
    if (mesh.Tangents().size() == count) {
        for (Vector4 t : mesh.Tangents()) {
            out.tangents.push_back(Vector4(Math::Normalize(linear * Vector3(t)), t.w * handedness));
        }
    } else {
        out.tangents.insert(out.tangents.end(), count, Vector4(0.0f));
    }
    Append(out.uv, mesh.UV(), count, Vector2(0.0f));
    Append(out.uv2, mesh.UV2(), count, Vector2(0.0f));
    Append(out.colors, mesh.Colors(), count, Color(1.0f));
    out.hasNormals |= mesh.Normals().size() == count;
    out.hasTangents |= mesh.Tangents().size() == count;
    out.hasUV |= mesh.UV().size() == count;
    out.hasUV2 |= mesh.UV2().size() == count;
    out.hasColors |= mesh.Colors().size() == count;
}

}  // namespace

CombinedMesh MeshCombiner::Combine(std::span<const CombineInstance> instances, bool mergeSubMeshes) {
    Attributes attributes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::vector<std::uint32_t>> groups;
    // Finds or opens the index list for a material; materials and groups grow together, so one
    // index serves both. The returned reference holds until another group is added, which is why
    // it is fetched anew for each sub-mesh.
    auto groupOf = [&](const std::shared_ptr<Material>& material) -> std::vector<std::uint32_t>& {
        if (mergeSubMeshes) {
            if (groups.empty()) {
                groups.emplace_back();
                materials.push_back(material);
            }
            return groups.front();
        }
        // Materials are compared by pointer, so equal settings in two objects stay apart, while
        // null materials share one group.
        auto found = std::find(materials.begin(), materials.end(), material);
        if (found != materials.end()) {
            return groups[found - materials.begin()];
        }
        materials.push_back(material);
        return groups.emplace_back();
    };
    for (const CombineInstance& instance : instances) {
        if (!instance.mesh || instance.mesh->VertexCount() == 0) {
            continue;
        }
        const Mesh& mesh = *instance.mesh;
        // Read before AppendVertices grows the positions: after a first mesh of 4 vertices, index
        // 2 of the second becomes 6.
        auto base = static_cast<std::uint32_t>(attributes.positions.size());
        AppendVertices(attributes, mesh, instance.transform);
        bool mirrored = glm::determinant(glm::mat3(instance.transform)) < 0;
        for (int s = 0; s < mesh.SubMeshCount(); ++s) {
            const auto& triangles = mesh.Triangles(s);
            if (triangles.empty()) {
                continue;
            }
            std::shared_ptr<Material> material;
            if (!instance.materials.empty()) {
                material = instance.materials[std::min<std::size_t>(s, instance.materials.size() - 1)];
            }
            auto& out = groupOf(material);
            for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
                out.push_back(base + triangles[i]);
                // Mirroring turns a triangle inside out, so its last two corners trade places: (0,
                // 1, 2) is written as (0, 2, 1).
                out.push_back(base + triangles[mirrored ? i + 2 : i + 1]);
                out.push_back(base + triangles[mirrored ? i + 1 : i + 2]);
            }
        }
    }

    CombinedMesh combined{std::make_shared<Mesh>(), std::move(materials)};
    Mesh& mesh = *combined.mesh;
    mesh.SetPositions(std::move(attributes.positions));
    // An attribute that no instance supplied is left off the result instead of being stored as
    // fallbacks.
    if (attributes.hasNormals) {
        mesh.SetNormals(std::move(attributes.normals));
    }
    if (attributes.hasTangents) {
        mesh.SetTangents(std::move(attributes.tangents));
    }
    if (attributes.hasUV) {
        mesh.SetUV(std::move(attributes.uv));
    }
    if (attributes.hasUV2) {
        mesh.SetUV2(std::move(attributes.uv2));
    }
    if (attributes.hasColors) {
        mesh.SetColors(std::move(attributes.colors));
    }
    mesh.SetSubMeshCount(static_cast<int>(groups.size()));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        mesh.SetTriangles(std::move(groups[g]), static_cast<int>(g));
    }
    return combined;
}

// Applied right to left: out of from's local space into the world, then into the local space of
// into.
Matrix4 MeshCombiner::RelativeTransform(const Node& into, const Node& from) {
    return into.WorldToLocal() * from.LocalToWorld();
}

}  // namespace Engine
