/*
 * Bends a mesh on the CPU to follow its bones and draws the result. Pose does the work into
 * m_posed, and WorldBounds, Collect and BakeMesh call it before reading that mesh, so the first of
 * them pays and the others reuse the pose while nothing has moved. m_skin and m_posedVersion
 * record what the pose was made from.
 */
#include "engine/render/renderers/SkinnedMeshRenderer.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Node.h"

namespace Engine {

bool SkinnedMeshRenderer::Pose() const {
    if (!sharedMesh || sharedMesh->VertexCount() == 0) {
        return false;
    }
    const auto& weights = sharedMesh->BoneWeights();
    const auto& bindPoses = sharedMesh->BindPoses();
    // The posed mesh is drawn with this node's LocalToWorld, so that transform is taken out here,
    // or it would count twice.
    Matrix4 toLocal = GetNode().WorldToLocal();
    // Each bone's matrix from the mesh's bind space into this node's space.
    std::vector<Matrix4> skin(bones.size(), Matrix4(1.0f));
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // A bone that is gone keeps the identity, which leaves its vertices at their bind
        // positions.
        if (const Node* bone = bones[i].Get()) {
            Matrix4 bind = i < bindPoses.size() ? bindPoses[i] : Matrix4(1.0f);
            skin[i] = toLocal * bone->LocalToWorld() * bind;
        }
    }
    // Skinning again only when a bone or the mesh has moved since.
    if (m_posed && m_posedVersion == sharedMesh->Version() && skin == m_skin) {
        return true;
    }
    const auto& positions = sharedMesh->Positions();
    const auto& normals = sharedMesh->Normals();
    std::vector<Vector3> posedPositions(positions.size());
    std::vector<Vector3> posedNormals(normals.size());
    for (std::size_t v = 0; v < positions.size(); ++v) {
        // A weighted sum of bone matrices: weights 0.75 and 0.25 on bones that shift by 4 and 0
        // along x shift the vertex by 3. Weights are not rescaled, so the mesh must supply ones
        // that add up to 1.
        Matrix4 m(0.0f);
        float total = 0;
        if (v < weights.size()) {
            for (int k = 0; k < 4; ++k) {
                float w = weights[v].weights[k];
                unsigned bone = weights[v].bones[k];
                if (w > 0 && bone < skin.size()) {
                    m += skin[bone] * w;
                    total += w;
                }
            }
        }
        // A vertex with no usable bone stays where it is; the zero matrix would collapse it to the
        // origin.
        if (total <= 0) {
            m = Matrix4(1.0f);
        }
        posedPositions[v] = Vector3(m * Vector4(positions[v], 1.0f));
        if (v < normals.size()) {
            posedNormals[v] = Math::Normalize(Vector3(m * Vector4(normals[v], 0.0f)));
        }
    }
    // Between poses only positions and normals are replaced; a new version of the source needs a
    // new clone for the rest.
    if (!m_posed || m_posedVersion != sharedMesh->Version()) {
        m_posed = sharedMesh->Clone();
        m_posed->SetBoneWeights({});
    }
    m_posed->SetPositions(std::move(posedPositions));
    m_posed->SetNormals(std::move(posedNormals));
    m_skin = std::move(skin);
    m_posedVersion = sharedMesh->Version();
    return true;
}

// The result is a snapshot in this node's space; with nothing to pose, `into` ends up empty.
void SkinnedMeshRenderer::BakeMesh(Mesh& into) {
    if (!Pose()) {
        into.Clear();
        return;
    }
    into.Clear();
    into.SetName(m_posed->Name());
    into.SetPositions(m_posed->Positions());
    into.SetNormals(m_posed->Normals());
    into.SetUV(m_posed->UV());
    into.SetColors(m_posed->Colors());
    into.SetSubMeshCount(m_posed->SubMeshCount());
    for (int i = 0; i < m_posed->SubMeshCount(); ++i) {
        into.SetTriangles(m_posed->Triangles(i), i);
    }
}

std::optional<Bounds> SkinnedMeshRenderer::WorldBounds() const {
    if (!Pose()) {
        return std::nullopt;
    }
    return TransformBounds(m_posed->GetBounds(), GetNode().LocalToWorld());
}

void SkinnedMeshRenderer::Collect(const Camera& /*camera*/, std::vector<DrawItem>& out) {
    if (Pose()) {
        AddSubMeshes(m_posed, GetNode().LocalToWorld(), out);
    }
}

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& type) {
    type.Base<Renderer>()
        .Field("mesh", &SkinnedMeshRenderer::sharedMesh)
        .Field("bones", &SkinnedMeshRenderer::bones)
        .Field("rootBone", &SkinnedMeshRenderer::rootBone);
}

}  // namespace Engine
