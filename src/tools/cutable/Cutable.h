#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/renderers/MeshFilter.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

/// A sheet of paper cut by the finger.
///
/// The wood's mesh becomes a grid of `hVertexCount` × `vVertexCount` vertices
/// (row 0 at the top); the finger's path clears the vertices it crosses, and
/// whenever the cleared line splits the sheet the smaller side drops away as
/// the falling piece "Segment" while the larger side stays. The per-vertex
/// arrays are made once; a frame in which vertices were cleared runs the
/// region fill, the triangle rebuild and the normals once. Main thread only.
class Cutable : public Engine::Component {
public:
    static constexpr int AREA_FLAG_1 = 1;           ///< present
    static constexpr int AREA_FLAG_2 = 2;           ///< marked by the region fill
    static constexpr float kSamplesPerSpacing = 2;  ///< points of the finger's path per grid spacing

    Engine::Ref<Engine::Node> wood;
    int hVertexCount = 180;
    int vVertexCount = 180;
    float vertexSpace = 0.05f;  ///< in the wood's local units
    float thickness = 0.5f;
    int mouseRadius = 2;

    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Vector2> uvs;
    std::vector<int> areas;  ///< 0 cleared, 1 present, 2 marked
    std::vector<int> tmps;   ///< the fill's queue, then the vertices that stay
    std::vector<std::uint32_t> triangles;
    int lastCutIndex = -1;
    Engine::Ref<Engine::Node> segment;
    Engine::Vector3 meshCenter{0.0f};

    void SetCutPaper(bool value) { m_isCut = value; }
    bool IsCutPaper() const { return m_isCut; }
    /// Cuts at a world point with its height replaced by the wood's.
    void CutPaperByPoint(Engine::Vector3 point);
    /// Clears the grid vertex nearest to a world point, if it is on the grid.
    void Cut(Engine::Vector3 point);
    /// Cuts along the finger's path from `from` to `to`, ending at `to`.
    void CutAlong(Engine::Vector3 from, Engine::Vector3 to);

    void CreateMesh();
    void CreateSegment();
    /// Splits off the smaller region, if the cleared vertices divide the sheet.
    void UpdateAreas();
    /// The triangles whose corners are all present (area 1).
    const std::vector<std::uint32_t>& CalculateTriangles();
    void ResetSegmentPosition();
    void CreateCutSceneNode();
    /// Rebuilds the sheet after vertices were cleared; the frame calls it.
    void ApplyCuts();

    int PresentCount() const;

    static void Describe(Engine::TypeBuilder<Cutable>& type);

private:
    void Start() override;
    void Update() override;
    Engine::Vector3 FingerPoint() const;
    bool Present(int index) const { return areas[index] > 0; }
    void FillFrom(int first, int& count);

    Engine::Ref<Engine::MeshFilter> m_filter;
    Engine::Ref<Engine::MeshRenderer> m_renderer;
    bool m_isCut = false;
    Engine::Vector3 m_prePos{0.0f};
    bool m_isModified = false;
};
